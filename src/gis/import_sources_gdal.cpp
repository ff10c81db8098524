#include "gis/import_sources_gdal.h"

#include <cpl_error.h>
#include <cpl_vsi.h>

#include <algorithm>

namespace {

// GDAL's last error, as the end of one of our lines.
std::string gdal_reason() {
  std::string reason = CPLGetLastErrorMsg();
  std::replace(reason.begin(), reason.end(), '\n', ' ');
  return reason.empty() ? "not a format GDAL reads" : reason;
}

std::string layer_names(const std::vector<OpenSource>& sources) {
  std::string names;
  for (const OpenSource& source : sources) {
    for (OGRLayer* layer : source.dataset->GetLayers()) {
      names += (names.empty() ? "" : ", ") + std::string(layer->GetName());
    }
  }
  return names.empty() ? "none" : names;
}

std::string field_names(OGRLayer* layer) {
  std::string names;
  OGRFeatureDefn* definition = layer->GetLayerDefn();
  for (int i = 0; i < definition->GetFieldCount(); ++i) {
    names += (i > 0 ? ", " : "") + std::string(definition->GetFieldDefn(i)->GetNameRef());
  }
  return names.empty() ? "none" : names;
}

SourceLayer& used_layer(OpenSource& source, OGRLayer* layer) {
  for (SourceLayer& used : source.layers) {
    if (used.layer == layer) return used;
  }
  source.layers.emplace_back();
  source.layers.back().layer = layer;
  return source.layers.back();
}

bool compile_filter(OGRLayer* layer, const std::string& where, const std::string& given,
                    RuleOnLayer& rule, std::string& message) {
  if (where.empty()) return true;
  rule.query = std::make_unique<OGRFeatureQuery>();
  CPLErrorReset();
  if (rule.query->Compile(layer, where.c_str()) != OGRERR_NONE) {
    message = given + ": the filter '" + where + "' is not good for layer '" + layer->GetName() +
              "': " + gdal_reason();
    return false;
  }
  return true;
}

// Attaches each entry to the layer of its name in every source. An entry of
// the options whose layer no source has is refused; so is a preset of which
// no layer is there.
bool attach_rules(const ImportOptions& options, std::vector<OpenSource>& sources,
                  std::string& message) {
  bool preset_found = false;
  for (std::size_t i = 0; i < options.layers.size() + options.labels.size(); ++i) {
    const bool is_label = i >= options.layers.size();
    const std::size_t index = is_label ? i - options.layers.size() : i;
    const std::string& layer_name =
        is_label ? options.labels[index].layer : options.layers[index].layer;
    const std::string& given = is_label ? options.labels[index].given : options.layers[index].given;
    const bool from_preset =
        is_label ? options.labels[index].from_preset : options.layers[index].from_preset;
    bool found = false;
    for (OpenSource& source : sources) {
      OGRLayer* layer = source.dataset->GetLayerByName(layer_name.c_str());
      if (layer == nullptr) continue;
      found = true;
      RuleOnLayer rule;
      rule.rule = index;
      const std::string& where =
          is_label ? options.labels[index].where : options.layers[index].where;
      if (!compile_filter(layer, where, given, rule, message)) return false;
      if (is_label) {
        const LabelRule& labels = options.labels[index];
        rule.field = layer->GetLayerDefn()->GetFieldIndex(labels.field.c_str());
        if (rule.field < 0) {
          message = given + ": no field '" + labels.field + "' in layer '" + layer->GetName() +
                    "' of " + source.name + " (fields: " + field_names(layer) + ")";
          return false;
        }
        if (!labels.class_field.empty()) {
          rule.class_field = layer->GetLayerDefn()->GetFieldIndex(labels.class_field.c_str());
        }
        used_layer(source, layer).labels.push_back(std::move(rule));
      } else {
        used_layer(source, layer).lines.push_back(std::move(rule));
      }
    }
    if (!found && !from_preset) {
      message = given + ": no layer '" + layer_name +
                "' in the sources (layers: " + layer_names(sources) + ")";
      return false;
    }
    preset_found = preset_found || (found && from_preset);
  }
  if (!options.preset.empty() && !preset_found) {
    message = "--preset " + options.preset +
              ": none of its layers is in the sources (layers: " + layer_names(sources) + ")";
    return false;
  }
  return true;
}

// Degrees as GIS data writes them: longitude first.
OGRSpatialReference wgs84() {
  OGRSpatialReference reference;
  reference.SetWellKnownGeogCS("WGS84");
  reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return reference;
}

bool is_degrees(const OGREnvelope& extent) {
  return extent.MinX >= -180.0 && extent.MaxX <= 180.0 && extent.MinY >= -90.0 &&
         extent.MaxY <= 90.0;
}

bool make_transforms(const ImportOptions& options, std::vector<OpenSource>& sources,
                     std::string& message) {
  OGRSpatialReference given;
  if (!options.source_srs.empty()) {
    CPLErrorReset();
    if (given.SetFromUserInput(options.source_srs.c_str()) != OGRERR_NONE) {
      message = "--s_srs: unknown coordinate system '" + options.source_srs + "': " + gdal_reason();
      return false;
    }
    given.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  }
  const OGRSpatialReference target = wgs84();
  for (OpenSource& source : sources) {
    for (SourceLayer& used : source.layers) {
      const OGRSpatialReference* own = used.layer->GetSpatialRef();
      std::unique_ptr<OGRSpatialReference> from;
      if (!options.source_srs.empty()) {
        from.reset(given.Clone());
      } else if (own != nullptr) {
        from.reset(own->Clone());
        from->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
      } else {
        OGREnvelope extent;
        if (used.layer->GetExtent(&extent, TRUE) == OGRERR_NONE && !is_degrees(extent)) {
          message = "layer '" + std::string(used.layer->GetName()) + "' of " + source.name +
                    " has no coordinate system and its coordinates are not degrees: give --s_srs";
          return false;
        }
        continue;  // longitude and latitude as they are
      }
      CPLErrorReset();
      used.transform.reset(OGRCreateCoordinateTransformation(from.get(), &target));
      if (!used.transform) {
        message = "layer '" + std::string(used.layer->GetName()) + "' of " + source.name +
                  ": no way from its coordinate system to WGS 84: " + gdal_reason();
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool open_import_sources(const ImportOptions& options, std::vector<OpenSource>& sources,
                         std::string& message) {
  for (const std::string& name : options.sources) {
    CPLErrorReset();
    GDALDataset* dataset = GDALDataset::Open(name.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY);
    VSIStatBufL status;
    if (dataset == nullptr && VSIStatL(name.c_str(), &status) != 0 &&
        name.find(':') == std::string::npos) {
      message = "cannot open '" + name + "': no such file or folder";
      return false;
    }
    if (dataset == nullptr) {
      const bool bzip2 = name.size() > 4 && name.compare(name.size() - 4, 4, ".bz2") == 0;
      message = "cannot open '" + name + "': " +
                (bzip2 ? "GDAL reads no bzip2-compressed files: decompress it first (bunzip2 -k)"
                       : gdal_reason());
      return false;
    }
    sources.push_back({name, GDALDatasetUniquePtr(dataset), {}});
  }
  return attach_rules(options, sources, message) && make_transforms(options, sources, message);
}

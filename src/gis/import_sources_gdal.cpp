/*
 * Opens the sources of an import and prepares them for reading. The steps build on each other: the
 * datasets are opened, the entries of the options and the preset are attached to layers by name,
 * and transforms to WGS 84 are made for just the layers that got an entry. The first failure ends
 * the work with false and one message, and sources then keeps what was done so far. The layer
 * pointers lead into the open datasets, so sources must live as long as they are used.
 */
#include "gis/import_sources_gdal.h"

#include <cpl_error.h>
#include <cpl_vsi.h>

#include <algorithm>

namespace {

// GDAL's last error, as the end of one of our lines.
std::string gdal_reason() {
  // This is the last error GDAL noted, however old, which is why callers reset the error state
  // before the call they report on. Line breaks become spaces to keep the message on one line.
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

// Finds the layer's record or adds one, so several entries for a layer share it. Adding may move
// the records, so the reference is good only until the next call.
SourceLayer& used_layer(OpenSource& source, OGRLayer* layer) {
  for (SourceLayer& used : source.layers) {
    if (used.layer == layer) return used;
  }
  source.layers.emplace_back();
  source.layers.back().layer = layer;
  return source.layers.back();
}

// An empty filter leaves rule.query null, which the reading takes as passing everything. The query
// is compiled against this layer's own fields, so each source needs its own.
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

// One entry of the options or of the preset, a --layer or a --labels one.
struct Entry {
  std::size_t index;  // in ImportOptions::layers or ::labels
  const std::string& layer;
  const std::string& where;
  const std::string& given;
  bool from_preset;
  const LabelRule* labels;  // none for a --layer entry
};

// Numbers the entries with the layers first and the labels after them: with 6 layers and 1 label,
// i = 6 gives labels[0]. The references in the result point into options, which must outlive it.
Entry entry_at(const ImportOptions& options, std::size_t i) {
  if (i < options.layers.size()) {
    const LayerRule& rule = options.layers[i];
    return {i, rule.layer, rule.where, rule.given, rule.from_preset, nullptr};
  }
  const LabelRule& rule = options.labels[i - options.layers.size()];
  return {i - options.layers.size(), rule.layer, rule.where, rule.given, rule.from_preset, &rule};
}

// The text field must exist, but a missing class field is no error: its index is then negative and
// the labels get the value 0.
bool find_label_fields(const Entry& entry, OGRLayer* layer, const OpenSource& source,
                       RuleOnLayer& rule, std::string& message) {
  OGRFeatureDefn* definition = layer->GetLayerDefn();
  rule.field = definition->GetFieldIndex(entry.labels->field.c_str());
  if (rule.field < 0) {
    message = entry.given + ": no field '" + entry.labels->field + "' in layer '" +
              layer->GetName() + "' of " + source.name + " (fields: " + field_names(layer) + ")";
    return false;
  }
  if (!entry.labels->class_field.empty()) {
    rule.class_field = definition->GetFieldIndex(entry.labels->class_field.c_str());
  }
  return true;
}

// Attaches the entry to the layer of its name in each source that has one;
// found tells whether any has.
bool attach_entry(const Entry& entry, std::vector<OpenSource>& sources, bool& found,
                  std::string& message) {
  found = false;
  for (OpenSource& source : sources) {
    OGRLayer* layer = source.dataset->GetLayerByName(entry.layer.c_str());
    if (layer == nullptr) continue;
    // Set before the filter is compiled: a bad filter is reported as such and not as a missing
    // layer.
    found = true;
    RuleOnLayer rule;
    rule.rule = entry.index;
    if (!compile_filter(layer, entry.where, entry.given, rule, message)) return false;
    if (entry.labels != nullptr && !find_label_fields(entry, layer, source, rule, message)) {
      return false;
    }
    // Comes after the checks, so a refused entry leaves no record. Rules are appended in the order
    // of the entries, which is the order in which read_feature tries them.
    SourceLayer& used = used_layer(source, layer);
    (entry.labels != nullptr ? used.labels : used.lines).push_back(std::move(rule));
  }
  return true;
}

// Attaches every entry. An entry of the options whose layer no source has is
// refused; so is a preset of which no layer is there.
bool attach_rules(const ImportOptions& options, std::vector<OpenSource>& sources,
                  std::string& message) {
  bool preset_found = false;
  for (std::size_t i = 0; i < options.layers.size() + options.labels.size(); ++i) {
    const Entry entry = entry_at(options, i);
    bool found = false;
    if (!attach_entry(entry, sources, found, message)) return false;
    // A preset may name layers the sources lack. These are passed over, and one found layer in any
    // source is enough for the check after the loop.
    if (!found && !entry.from_preset) {
      message = entry.given + ": no layer '" + entry.layer +
                "' in the sources (layers: " + layer_names(sources) + ")";
      return false;
    }
    preset_found = preset_found || (found && entry.from_preset);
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
  // Without this GDAL may keep the authority's axis order, latitude first for WGS 84, and the
  // reading would take latitudes as longitudes.
  reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return reference;
}

// Tests only the ranges, limits included, so data that reaches exactly 180 or -90 still counts as
// degrees.
bool is_degrees(const OGREnvelope& extent) {
  return extent.MinX >= -180.0 && extent.MaxX <= 180.0 && extent.MinY >= -90.0 &&
         extent.MaxY <= 90.0;
}

// The layer's transform to WGS 84, from given (--s_srs) when there is one, else
// from its own coordinate system; none for a layer without one that holds degrees.
bool make_transform(const OGRSpatialReference* given, const OGRSpatialReference& target,
                    const OpenSource& source, SourceLayer& used, std::string& message) {
  const std::string layer = "layer '" + std::string(used.layer->GetName()) + "' of " + source.name;
  // A given system wins even over one the layer has itself.
  const OGRSpatialReference* from = given != nullptr ? given : used.layer->GetSpatialRef();
  if (from == nullptr) {
    OGREnvelope extent;
    // TRUE lets GDAL scan the whole layer if it has no stored extent. When no extent can be had,
    // as for an empty layer, the coordinates are taken as degrees, and take_points still checks
    // each latitude.
    if (used.layer->GetExtent(&extent, TRUE) == OGRERR_NONE && !is_degrees(extent)) {
      message =
          layer + " has no coordinate system and its coordinates are not degrees: give --s_srs";
      return false;
    }
    return true;  // longitude and latitude as they are
  }
  // A copy, because the axis order is changed next and the layer's own system must stay as it is.
  // Both ends then put longitude or easting first.
  const std::unique_ptr<OGRSpatialReference> longitude_first(from->Clone());
  longitude_first->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  CPLErrorReset();
  used.transform.reset(OGRCreateCoordinateTransformation(longitude_first.get(), &target));
  if (!used.transform) {
    message = layer + ": no way from its coordinate system to WGS 84: " + gdal_reason();
    return false;
  }
  return true;
}

// Reads --s_srs once for all layers, so a bad value is refused before any transform is made.
bool make_transforms(const ImportOptions& options, std::vector<OpenSource>& sources,
                     std::string& message) {
  OGRSpatialReference given;
  if (!options.source_srs.empty()) {
    CPLErrorReset();
    if (given.SetFromUserInput(options.source_srs.c_str()) != OGRERR_NONE) {
      message = "--s_srs: unknown coordinate system '" + options.source_srs + "': " + gdal_reason();
      return false;
    }
  }
  const OGRSpatialReference target = wgs84();
  for (OpenSource& source : sources) {
    for (SourceLayer& used : source.layers) {
      // Passes null without --s_srs, not the empty given, so that make_transform falls back to the
      // layer's own system.
      if (!make_transform(options.source_srs.empty() ? nullptr : &given, target, source, used,
                          message)) {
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
    // Says "no such file" only when nothing of that name exists and it has no colon. A name with a
    // colon may be a connection string for a GDAL driver, so it gets GDAL's own reason instead.
    if (dataset == nullptr && VSIStatL(name.c_str(), &status) != 0 &&
        name.find(':') == std::string::npos) {
      message = "cannot open '" + name + "': no such file or folder";
      return false;
    }
    if (dataset == nullptr) {
      // Looked at only after the open has failed. The size test asks for at least one character
      // before the ending.
      const bool bzip2 = name.size() > 4 && name.compare(name.size() - 4, 4, ".bz2") == 0;
      message = "cannot open '" + name + "': " +
                (bzip2 ? "GDAL reads no bzip2-compressed files: decompress it first (bunzip2 -k)"
                       : gdal_reason());
      return false;
    }
    // From here the entry owns the dataset and closes it when sources is cleared or destroyed.
    sources.push_back({name, GDALDatasetUniquePtr(dataset), {}});
  }
  // The rules go first because they create the layer records that make_transforms walks through.
  return attach_rules(options, sources, message) && make_transforms(options, sources, message);
}

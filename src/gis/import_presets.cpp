#include "gis/import_presets.h"

#include <array>

namespace {

struct PresetLayer {
  const char* layer;
  uint8_t feature_code;
  const char* where;
};
struct PresetLabels {
  const char* layer;
  const char* field;
  const char* where;
  const char* class_field;
};

// OpenStreetMap as GDAL's OSM driver gives it (its default osmconf.ini): ways
// in "lines", closed areas and relations in "multipolygons", nodes in "points".
// Administrative boundaries count up to admin_level 4 (countries, states and
// provinces); on lines the driver keeps those tags in other_tags.
constexpr std::array<PresetLayer, 6> kOsmLayers = {{
    {"lines", 10, "highway IS NOT NULL"},
    {"lines", 6, "railway IS NOT NULL"},
    {"lines", 3, "waterway IS NOT NULL"},
    {"lines", 0,
     "other_tags LIKE '%\"boundary\"=>\"administrative\"%' AND "
     "(other_tags LIKE '%\"admin_level\"=>\"2\"%' OR other_tags LIKE '%\"admin_level\"=>\"3\"%' "
     "OR other_tags LIKE '%\"admin_level\"=>\"4\"%')"},
    {"multipolygons", 3, "\"natural\" = 'water'"},
    {"multipolygons", 0, "boundary = 'administrative' AND admin_level IN ('1', '2', '3', '4')"},
}};
constexpr std::array<PresetLabels, 1> kOsmLabels = {{
    {"points", "name", "place IS NOT NULL AND name IS NOT NULL", "place"},
}};

// The Digital Chart of the World's own coverages, as GDAL's OGDI driver names
// their feature classes (FEATURE@COVERAGE(*)_TYPE): roads, railroads,
// drainage, political and ocean boundaries, populated place outlines,
// hypsography (contours), and the gazetteer's names as labels.
constexpr std::array<PresetLayer, 6> kVpfLayers = {{
    {"rdline@rd(*)_line", 10, ""},
    {"rrline@rr(*)_line", 6, ""},
    {"dnline@dn(*)_line", 3, ""},
    {"poline@po(*)_line", 0, ""},
    {"pparea@pp(*)_area", 12, ""},
    {"hyline@hy(*)_line", 7, ""},
}};
constexpr std::array<PresetLabels, 1> kVpfLabels = {{
    {"gazette@gz(*)_point", "name", "", ""},
}};

template <std::size_t L, std::size_t N>
void add_rules(std::string_view preset, const std::array<PresetLayer, L>& layers,
               const std::array<PresetLabels, N>& labels, ImportOptions& options) {
  const std::string given = "--preset " + std::string(preset);
  for (const PresetLayer& layer : layers) {
    options.layers.push_back({layer.layer, layer.feature_code, layer.where, given, true});
  }
  for (const PresetLabels& label : labels) {
    options.labels.push_back(
        {label.layer, label.field, label.where, label.class_field, given, true});
  }
}

}  // namespace

bool add_preset(std::string_view name, ImportOptions& options) {
  if (name == "osm") {
    add_rules(name, kOsmLayers, kOsmLabels, options);
  } else if (name == "vpf") {
    add_rules(name, kVpfLayers, kVpfLabels, options);
  } else {
    return false;
  }
  return true;
}

#pragma once
// The command line of dcw2dmf import:
//   dcw2dmf import [-o DIR] [--preset NAME] [--layer LAYER=FEATURE[:WHERE]]...
//                  [--labels LAYER=FIELD]... [--s_srs SRS] [-q] SOURCE...
// and the presets, the mappings of well-known data to the feature rows.
#include <cstdint>
#include <string>
#include <vector>

// Features of the layer that pass the filter (all of them when where is
// empty) become polylines of the feature code.
struct LayerRule {
  std::string layer;
  uint8_t feature_code = 0;
  std::string where;  // an OGR attribute filter
  std::string given;  // as the option or the preset names it, for messages
  bool from_preset = false;
};

// Point features of the layer that pass the filter become labels with the
// field's text. The label value is the place class when class_field names a
// field with OpenStreetMap's place values (city 4, town 3, village 2, hamlet
// 1), else 0.
struct LabelRule {
  std::string layer;
  std::string field;
  std::string where;
  std::string class_field;
  std::string given;
  bool from_preset = false;
};

struct ImportOptions {
  std::string output_folder;      // empty: the current folder
  std::string preset;             // empty: none
  std::vector<LayerRule> layers;  // the options' in the order given, then the preset's
  std::vector<LabelRule> labels;
  std::string source_srs;  // empty: each layer's own
  bool quiet = false;
  bool help = false;
  std::vector<std::string> sources;
};

struct ParsedImport {
  bool ok = false;
  std::string message;  // when not ok: the line without "dcw2dmf: "
  ImportOptions options;
};

ParsedImport parse_import_options(const std::vector<std::string>& arguments);

// The presets' names, for the help and the messages: "osm, vpf".
std::string preset_names();

// The help of dcw2dmf import.
std::string import_help_text();

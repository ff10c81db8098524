/*
 * Turns the words of an import command line into options or one error message. The loop's index
 * lives in the shared ImportParse, so an option that takes its value from the following word moves
 * the same index on. A step that returns false ends the walk, with the message already set. The
 * --layer and --labels rules gather apart and enter the options after the last word, before a
 * preset adds its own. Help succeeds without a source or a rule, but a bad word still fails the
 * parse.
 */
#include "gis/import_options.h"

#include <string_view>

#include "batch/batch_options.h"
#include "gis/import_presets.h"
#include "ui/feature_screen.h"

namespace {

// arguments is a reference and the string_views cut from it point into the same strings, so the
// caller's vector must outlive the parse. at is the word being read.
struct ImportParse {
  ParsedImport result;
  const std::vector<std::string>& arguments;
  std::size_t at = 0;
  std::vector<LayerRule> layers;
  std::vector<LabelRule> labels;
};

// Keeps the first message when called again, and returns false so that a caller can fail in one
// return statement.
bool fail(ImportParse& parse, std::string message) {
  if (parse.result.message.empty()) parse.result.message = "import: " + std::move(message);
  return false;
}

// Splits at the first '=' and then at the first ':' after it, so the filter may hold both signs
// itself: "roads=RD:kind = 'a:b'" gives layer roads, feature RD and the filter "kind = 'a:b'".
bool set_layer(ImportParse& parse, std::string_view text) {
  const std::string given = "--layer " + std::string(text);
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    return fail(parse, "--layer needs LAYER=FEATURE[:WHERE], not '" + std::string(text) + "'");
  }
  const std::string_view rest = text.substr(equals + 1);
  // Without a colon this is npos, and the substr below then takes all of rest as the feature.
  const std::size_t colon = rest.find(':');
  const std::string_view feature = rest.substr(0, colon);
  const int row = row_of(feature);
  if (row < 0) {
    return fail(parse, "unknown feature row '" + std::string(feature) +
                           "' in --layer (rows: RD, PP, PO, RR, ST, TO)");
  }
  const auto code =
      static_cast<uint8_t>(default_feature_rows()[static_cast<std::size_t>(row)].feature_code);
  const std::string where =
      colon == std::string_view::npos ? "" : std::string(rest.substr(colon + 1));
  parse.layers.push_back({std::string(text.substr(0, equals)), code, where, given, false});
  return true;
}

// Both sides of the first '=' must have text. The two empty strings stored below are the filter
// and the class field, which this option cannot give.
bool set_labels(ImportParse& parse, std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0 || equals + 1 == text.size()) {
    return fail(parse, "--labels needs LAYER=FIELD, not '" + std::string(text) + "'");
  }
  parse.labels.push_back({std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)),
                          "", "", "--labels " + std::string(text), false});
  return true;
}

// layer and labels come before the check for an empty value because they word their own errors.
// The last branch takes whatever name is left, which is s_srs: a name added to takes_value needs
// its own branch here, or its value lands in source_srs.
bool set_value(ImportParse& parse, std::string_view name, std::string_view value) {
  ImportOptions& options = parse.result.options;
  if (name == "layer") return set_layer(parse, value);
  if (name == "labels") return set_labels(parse, value);
  if (value.empty()) return fail(parse, "the value of --" + std::string(name) + " is empty");
  if (name == "output") {
    options.output_folder = value;
  } else if (name == "preset") {
    if (!options.preset.empty()) return fail(parse, "--preset is given twice");
    options.preset = value;
  } else {
    options.source_srs = value;
  }
  return true;
}

bool takes_value(std::string_view name) {
  return name == "output" || name == "preset" || name == "layer" || name == "labels" ||
         name == "s_srs";
}

// Takes the next word whatever it looks like, so "-o -q" makes "-q" the folder. at stays on the
// value, and the loop in parse_import_options then steps past it.
bool next_value(ImportParse& parse, std::string_view shown, std::string_view& value) {
  if (parse.at + 1 >= parse.arguments.size()) {
    return fail(parse, "option '" + std::string(shown) + "' needs a value");
  }
  value = parse.arguments[++parse.at];
  return true;
}

// Returns false without a message for another name, so the caller checks the name first.
bool set_flag(ImportParse& parse, std::string_view name) {
  if (name == "quiet") {
    parse.result.options.quiet = true;
  } else if (name == "help") {
    parse.result.options.help = true;
  } else {
    return false;
  }
  return true;
}

// --name VALUE, --name=VALUE, and GDAL's own spelling with one dash (-s_srs).
bool parse_long_option(ImportParse& parse, std::string_view argument, std::size_t dashes) {
  // Only the first '=' ends the name: "--layer=roads=RD" has it at 7, which gives the name "layer"
  // and the value "roads=RD".
  const std::size_t equals = argument.find('=');
  const std::string_view name = argument.substr(
      dashes, equals == std::string_view::npos ? std::string_view::npos : equals - dashes);
  const std::string shown = std::string(dashes, '-') + std::string(name);
  if (takes_value(name)) {
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (!next_value(parse, shown, value)) {
      return false;
    }
    return set_value(parse, name, value);
  }
  if (name == "quiet" || name == "help") {
    if (equals != std::string_view::npos)
      return fail(parse, "option '" + shown + "' takes no value");
    return set_flag(parse, name);
  }
  return fail(parse, "unknown option '" + shown + "'");
}

// Letters may be joined, and o ends the group because the rest is its value: "-qoout" is quiet
// with the folder "out", while "-qo" takes the next word.
bool parse_short_options(ImportParse& parse, std::string_view group) {
  for (std::size_t i = 1; i < group.size(); ++i) {
    const char letter = group[i];
    if (letter == 'q') {
      parse.result.options.quiet = true;
    } else if (letter == 'h') {
      parse.result.options.help = true;
    } else if (letter == 'o') {
      std::string_view value = group.substr(i + 1);
      if (value.empty() && !next_value(parse, "-o", value)) return false;
      return set_value(parse, "output", value);
    } else {
      return fail(parse, "unknown option '-" + std::string(1, letter) + "'");
    }
  }
  return true;
}

// An empty word and a lone "-" are too short for an option and count as sources, as does every
// word after "--".
bool parse_argument(ImportParse& parse, std::string_view argument, bool& options_ended) {
  if (options_ended || argument.size() < 2 || argument[0] != '-') {
    parse.result.options.sources.emplace_back(argument);
    return true;
  }
  if (argument == "--") {
    options_ended = true;
    return true;
  }
  if (argument[1] == '-') return parse_long_option(parse, argument, 2);
  // Must come before the short options, which would refuse the letter s. A longer name with this
  // beginning is then refused as unknown.
  if (argument.starts_with("-s_srs")) return parse_long_option(parse, argument, 1);
  return parse_short_options(parse, argument);
}

}  // namespace

std::string preset_names() {
  return "osm, vpf";
}

ParsedImport parse_import_options(const std::vector<std::string>& arguments) {
  ImportParse parse{.result = {}, .arguments = arguments, .at = 0, .layers = {}, .labels = {}};
  bool options_ended = false;
  for (; parse.at < arguments.size(); ++parse.at) {
    if (!parse_argument(parse, arguments[parse.at], options_ended)) return parse.result;
  }
  ImportOptions& options = parse.result.options;
  if (options.help) {
    parse.result.ok = true;
    return parse.result;
  }
  // The given rules go in first because add_preset appends, and a feature goes to the first rule
  // it passes: a given rule thus wins over the preset's for the same layer.
  options.layers = parse.layers;
  options.labels = parse.labels;
  if (!options.preset.empty() && !add_preset(options.preset, options)) {
    fail(parse, "unknown preset '" + options.preset + "' (presets: " + preset_names() + ")");
    return parse.result;
  }
  if (options.sources.empty()) {
    fail(parse, "no source given");
  } else if (options.layers.empty() && options.labels.empty()) {
    fail(parse, "nothing to import: give --layer, --labels or --preset");
  } else {
    parse.result.ok = true;
  }
  return parse.result;
}

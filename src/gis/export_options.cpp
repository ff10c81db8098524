// Options of export, GNU style: -f FORMAT, --format FORMAT, --format=FORMAT, and
// the same for -o and --output; "--" ends the options.
#include "gis/export_options.h"

#include <optional>
#include <string_view>

namespace {

// Changes only the letters A to Z, independent of the locale; other bytes pass through as they
// are.
std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Matches in any letter case; none for an unknown name, which the caller turns into its message.
std::optional<ExportFormat> format_named(std::string_view name) {
  const std::string lower = lower_case(name);
  if (lower == "geojson") return ExportFormat::geojson;
  if (lower == "gpkg") return ExportFormat::geopackage;
  return std::nullopt;
}

// Unmatched means the caller tries its next option; matched without a value is a usage error.
struct OptionValue {
  bool matched = false;
  std::optional<std::string> value;  // none: the value is missing
};

// -x VALUE, -xVALUE, --long VALUE or --long=VALUE at arguments[index].
OptionValue option_value(const std::vector<std::string>& arguments, std::size_t& index,
                         std::string_view short_name, std::string_view long_name) {
  const std::string& argument = arguments[index];
  if (argument == short_name || argument == long_name) {
    if (index + 1 == arguments.size()) return {true, std::nullopt};
    // Moving index on makes the caller's loop skip the value, which is taken even when it starts
    // with "-".
    return {true, arguments[++index]};
  }
  if (argument.starts_with(std::string(long_name) + "=")) {
    // "--output=" gives an empty value, not a missing one.
    return {true, argument.substr(long_name.size() + 1)};
  }
  if (argument.size() > 2 && argument.starts_with(short_name)) {
    // Relies on a short name of two characters: "-fgpkg" gives "gpkg".
    return {true, argument.substr(2)};
  }
  return {false, std::nullopt};
}

}  // namespace

ParsedExport parse_export_options(const std::vector<std::string>& arguments) {
  ParsedExport parsed;
  std::optional<ExportFormat> format;
  bool options_ended = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    // A lone "-" is an operand, as is everything after "--".
    if (options_ended || argument == "-" || !argument.starts_with('-')) {
      parsed.options.operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    // Returns at once, so later arguments go unchecked, but a wrong one before it has already been
    // refused.
    if (argument == "-h" || argument == "--help") {
      parsed.help = true;
      return parsed;
    }
    const std::string option = argument.substr(0, argument.find('='));
    if (const OptionValue f = option_value(arguments, index, "-f", "--format"); f.matched) {
      if (!f.value) return {false, {}, "option '" + option + "' needs a value"};
      // A repeated option replaces the earlier value, though each format named must be a known
      // one.
      format = format_named(*f.value);
      if (!format) return {false, {}, "format '" + *f.value + "' is not GeoJSON or GPKG"};
      continue;
    }
    if (const OptionValue o = option_value(arguments, index, "-o", "--output"); o.matched) {
      if (!o.value) return {false, {}, "option '" + option + "' needs a value"};
      parsed.options.output = *o.value;
      continue;
    }
    return {false, {}, "unknown option '" + argument + "'"};
  }
  // Checked after the loop, since options and operands may come in any order.
  if (parsed.options.operands.empty()) {
    return {false, {}, "export: no target map file or folder given"};
  }
  // Also refuses an output given as empty text.
  if (parsed.options.output.empty()) return {false, {}, "export: no output given (-o OUTPUT)"};
  // A format given by option wins over the output's extension: without one, "Roads.GPKG" becomes a
  // GeoPackage and "roads.json", like any other ending, GeoJSON.
  parsed.options.format = format ? *format
                          : lower_case(parsed.options.output).ends_with(".gpkg")
                              ? ExportFormat::geopackage
                              : ExportFormat::geojson;
  return parsed;
}

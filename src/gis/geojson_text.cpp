// The GeoJSON text of the exported maps, written by the program itself (no GDAL),
// so that every build has it.
#include "gis/geojson_text.h"

#include <charconv>
#include <cstdio>

namespace {

// Seven decimals: a hundredth of the raw unit (1/36000 degree).
void append_coordinate(std::string& out, double value) {
  // A coordinate in degrees takes at most 12 characters: sign, three digits, the point and seven
  // decimals, as in -179.1234567.
  char digits[32];
  const std::to_chars_result result =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 7);
  // Trailing zeros go first, then a bare point: 45.5000000 becomes 45.5 and 100.0000000 becomes
  // 100. The point stops the loop, so zeros of the whole part stay.
  std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
  while (text.ends_with('0')) text.remove_suffix(1);
  if (text.ends_with('.')) text.remove_suffix(1);
  // A tiny negative value such as -0.00000001 rounds to -0.0000000, which the trimming leaves as
  // "-0".
  if (text == "-0") text = "0";
  out += text;
}

void append_position(std::string& out, const GeoPoint& point) {
  out += '[';
  append_coordinate(out, point.longitude);
  out += ',';
  append_coordinate(out, point.latitude);
  out += ']';
}

// Escapes what JSON forbids inside a string: quote, backslash and control bytes. Bytes from 0x80
// up are parts of UTF-8 characters and pass unchanged; the unsigned cast below keeps them from
// comparing as negative, and so as control bytes.
void append_string(std::string& out, std::string_view text) {
  out += '"';
  for (const char byte : text) {
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += byte;
    } else if (static_cast<unsigned char>(byte) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(byte));
      out += escape;
    } else {
      out += byte;
    }
  }
  out += '"';
}

// Leaves the properties object open after "file", so further properties start with a comma and the
// geometry text must begin with the brace that closes it. The flag first puts commas between
// features across all four layers, with none after the last.
void begin_feature(std::string& out, bool& first, std::string_view layer, std::string_view file) {
  out += first ? "\n" : ",\n";
  first = false;
  out += R"({"type":"Feature","properties":{"layer":)";
  append_string(out, layer);
  out += R"(,"file":)";
  append_string(out, file);
}

// The name goes out unescaped, so it must be plain text; only the value is escaped.
void append_text_property(std::string& out, std::string_view name, std::string_view value) {
  out += ",\"";
  out += name;
  out += "\":";
  append_string(out, value);
}

void append_number_property(std::string& out, std::string_view name, int32_t value) {
  out += ",\"";
  out += name;
  out += "\":";
  out += std::to_string(value);
}

// The first brace closes the properties, the last two the geometry and the feature, so nothing can
// be appended to the feature afterwards.
void append_point_geometry(std::string& out, const GeoPoint& point) {
  out += R"(},"geometry":{"type":"Point","coordinates":)";
  append_position(out, point);
  out += "}}";
}

void append_positions(std::string& out, const auto& points) {
  out += '[';
  bool first = true;
  for (const GeoPoint& point : points) {
    if (!first) out += ',';
    first = false;
    append_position(out, point);
  }
  out += ']';
}

}  // namespace

std::string geojson_text(const ExportedMaps& maps) {
  std::string out = R"({"type":"FeatureCollection","features":[)";
  bool first = true;
  for (const ExportedLine& line : maps.lines) {
    begin_feature(out, first, "lines", line.file);
    append_number_property(out, "colour", line.colour);
    append_number_property(out, "vector", line.vector_number);
    out += R"(},"geometry":{"type":"LineString","coordinates":)";
    append_positions(out, line.points);
    out += "}}";
  }
  for (const ExportedLabel& label : maps.labels) {
    begin_feature(out, first, "labels", label.file);
    append_number_property(out, "number", label.number);
    append_text_property(out, "text", label.text);
    append_point_geometry(out, label.point);
  }
  for (const ExportedTrailing& trailing : maps.trailing) {
    begin_feature(out, first, "trailing", trailing.file);
    append_text_property(out, "name", trailing.name);
    append_point_geometry(out, trailing.point);
  }
  for (const ExportedCell& cell : maps.cells) {
    begin_feature(out, first, "cells", cell.file);
    append_text_property(out, "row", cell.row);
    append_text_property(out, "column", cell.column);
    // A Polygon holds a list of rings, one level deeper than a LineString; the outline is its
    // single ring.
    out += R"(},"geometry":{"type":"Polygon","coordinates":[)";
    append_positions(out, cell.outline);
    out += "]}}";
  }
  out += "\n]}\n";
  return out;
}

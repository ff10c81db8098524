/*
 * Writes what was read from one tile as lines for a reader or as one JSON object. Both forms take
 * the header's text fields and edges from the same two tables, so a field added there shows up in
 * both, in the same order. The grid is a part of its own at the end, present only when the caller
 * has planned one. Everything is returned as text; nothing is printed here.
 */
#include "batch/info_report.h"

#include <array>
#include <string_view>

#include "batch/shown_text.h"
#include "format/decimal_text.h"

namespace {

// A header text field without the NUL bytes that pad it at its end.
template <std::size_t N>
std::string_view field_text(const std::array<char, N>& field) {
  // Only the NUL bytes at the end are dropped: "AB" and two NULs give 2 characters, while a NUL
  // between other characters stays. A field of NULs alone gives an empty text.
  std::size_t length = N;
  while (length > 0 && field[length - 1] == '\0') --length;
  return std::string_view(field.data(), length);
}

// The name serves as the JSON key as it stands, and with " edge" added as the label of the text
// form.
struct EdgeField {
  const char* name;
  double degrees;
};

std::array<EdgeField, 4> edges_of(const SourceMapHeader& h) {
  return {{{"west", longitude_degrees(h.west_edge)},
           {"south", latitude_degrees(h.south_edge)},
           {"east", longitude_degrees(h.east_edge)},
           {"north", latitude_degrees(h.north_edge)}}};
}

// The text is a view into the header's own array, so the header must outlive the table made from
// it.
struct TextField {
  const char* name;
  std::string_view text;
};

std::array<TextField, 5> text_fields_of(const SourceMapHeader& h) {
  return {{{"map_type", field_text(h.map_type)},
           {"map_version", field_text(h.map_version)},
           {"file_name", field_text(h.file_name)},
           {"map_name", field_text(h.map_name)},
           {"map_maker", field_text(h.map_maker)}}};
}

// Values line up at column 22: "file size:" has 10 characters and is filled up to 20, after an
// indent of 2. A label that reaches 20 with its colon still gets one space before its value.
std::string padded(std::string label) {
  label += ':';
  label.resize(std::max<std::size_t>(label.size() + 1, 20), ' ');
  return "  " + label;
}

// The tables hold JSON keys, so map_type becomes "map type" for the text form.
std::string label_of(std::string_view field_name) {
  std::string label(field_name);
  for (char& c : label) {
    if (c == '_') c = ' ';
  }
  return label;
}

// The stored count is added only where it differs from the low one, so an ordinary tile shows a
// single number.
std::string label_count_text(const SourceMapHeader& h) {
  std::string text = std::to_string(h.label_count_low) + " (L)";
  if (h.label_count != h.label_count_low) text += ", stored as " + std::to_string(h.label_count);
  return text;
}

// The grid has one entry in columns for each planned row, so its size is the number of rows:
// entries 3 and 4 with 7 cells read "2 rows, 7 cells". File names are left out when there are no
// cells, and a row that could not be planned gets a line of its own.
std::string grid_text(const TileGrid& grid) {
  std::string text = padded("grid at " + decimal_text(grid.radius) + " nm") +
                     std::to_string(grid.columns.size()) + " rows, " + std::to_string(grid.cells) +
                     " cells";
  if (grid.cells > 0) text += ", " + grid.first_file + " to " + grid.last_file;
  text += "\n" + padded("columns per row");
  for (std::size_t i = 0; i < grid.columns.size(); ++i) {
    text += (i == 0 ? "" : " ") + std::to_string(grid.columns[i]);
  }
  text += "\n";
  if (!grid.unplanned.empty()) {
    text += padded("next row") + "cannot be planned: " + grid.unplanned + "\n";
  }
  return text;
}

// The keys for the file names and the unplanned row are left out, not set to null, when there is
// nothing to say, so a reader of the JSON must allow for their absence.
std::string json_grid(const TileGrid& grid) {
  std::string text = "{\"radius\":" + decimal_text(grid.radius) +
                     ",\"rows\":" + std::to_string(grid.columns.size()) + ",\"columns\":[";
  for (std::size_t i = 0; i < grid.columns.size(); ++i) {
    text += (i == 0 ? "" : ",") + std::to_string(grid.columns[i]);
  }
  text += "],\"cells\":" + std::to_string(grid.cells);
  if (grid.cells > 0) {
    text += ",\"first_file\":" + json_string(grid.first_file) +
            ",\"last_file\":" + json_string(grid.last_file);
  }
  if (!grid.unplanned.empty()) text += ",\"unplanned_row\":" + json_string(grid.unplanned);
  return text + "}";
}

}  // namespace

std::string odd_summary(const TileInfo& info) {
  std::string summary;
  for (const std::string& odd : info.odd) summary += (summary.empty() ? "" : "; ") + odd;
  return summary;
}

std::string info_text(const TileInfo& info) {
  const SourceMapHeader& h = info.header;
  std::string text = quoted_text(info.path) + "\n";
  text += padded("file size") + std::to_string(info.file_size) + " bytes\n";
  for (const TextField& field : text_fields_of(h)) {
    text += padded(label_of(field.name)) + quoted_text(field.text) + "\n";
  }
  for (const EdgeField& edge : edges_of(h)) {
    text += padded(std::string(edge.name) + " edge") + decimal_text(edge.degrees) + "\n";
  }
  text += padded("point records") + std::to_string(h.point_count) + " (P)\n";
  text += padded("label records") + label_count_text(h) + "\n";
  text += padded("trailing records") + std::to_string(info.trailing) + "\n";
  // With nothing odd there is still one line, so the label is there for every tile; otherwise each
  // finding has its own line.
  if (info.odd.empty()) text += padded("odd") + "nothing\n";
  for (const std::string& odd : info.odd) text += padded("odd") + odd + "\n";
  if (info.grid) text += grid_text(*info.grid);
  return text;
}

std::string info_json(const TileInfo& info) {
  const SourceMapHeader& h = info.header;
  // The object opens with the tile's path, so every later member can begin with its own comma.
  std::string text =
      "{\"tile\":" + json_string(info.path) + ",\"file_size\":" + std::to_string(info.file_size);
  for (const TextField& field : text_fields_of(h)) {
    text += ",\"" + std::string(field.name) + "\":" + json_string(field.text);
  }
  for (const EdgeField& edge : edges_of(h)) {
    text += ",\"" + std::string(edge.name) + "\":" + decimal_text(edge.degrees);
  }
  // label_count is the low count, the one marked (L) in the text form, and label_count_stored is
  // given even where the two agree.
  text += ",\"point_count\":" + std::to_string(h.point_count) +
          ",\"label_count\":" + std::to_string(h.label_count_low) +
          ",\"label_count_stored\":" + std::to_string(h.label_count) +
          ",\"trailing_count\":" + std::to_string(info.trailing) + ",\"odd\":[";
  for (std::size_t i = 0; i < info.odd.size(); ++i) {
    text += (i == 0 ? "" : ",") + json_string(info.odd[i]);
  }
  text += "]";
  if (info.grid) text += ",\"grid\":" + json_grid(*info.grid);
  // The line end closes the record, so the objects of several tiles printed in turn stand one to a
  // line.
  return text + "}\n";
}

/*
 * Takes one picked map from its file name to its finished conversion, with a key wait before and
 * after. The base name is cut from the entry text, the map is opened and its header read, and the
 * header is shown field by field on a cleared screen. The same reader and header then go on to
 * convert_cells, which walks the cells.
 */
#include "driver/per_file_run.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "format/free_format.h"
#include "platform/dos_path.h"
#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"

namespace {

// Degrees of a raw edge, rounded to a single before it is subtracted from 90 or 180.
float edge_degrees(int32_t raw) {
  // The real divisor keeps the fraction: a raw 1818000 becomes 50.5, where an integer division
  // would give 50.
  return static_cast<float>(raw / 36000.0);
}

void write_text_field(Console& console, std::string_view label, std::string_view bytes) {
  console_write_piece(console, label);
  console_write_piece(console, bytes);
  console_line_break(console);
}

void write_count(Console& console, std::string_view label, const std::string& value) {
  console_write_piece(console, label);
  console_write_piece(console, value);
  console_line_break(console);
}

void write_position(Console& console, std::string_view label, float latitude, float longitude,
                    std::string_view west_mark) {
  console_write_piece(console, label);
  console_write_piece(console, format_free(latitude));
  console_write_piece(console, "N ");
  console_write_piece(console, format_free(longitude));
  console_write_piece(console, west_mark);
  console_line_break(console);
}

template <std::size_t N>
std::string_view field_bytes(const std::array<char, N>& field) {
  return {field.data(), N};
}

void show_header_summary(Console& console, const SourceMapHeader& header) {
  console_clear(console);
  console_set_colour(console, 7);
  console_set_text_mode(console, 25);
  console_line_break(console);
  write_text_field(console, "Map type ", field_bytes(header.map_type));
  write_text_field(console, "Map version ", field_bytes(header.map_version));
  write_text_field(console, "File name ", field_bytes(header.file_name));
  write_text_field(console, "Map name ", field_bytes(header.map_name));
  write_text_field(console, "Map maker ", field_bytes(header.map_maker));
  write_count(console, "Total numer of points in map ", format_free(header.point_count));
  // The cast picks the int16 overload of format_free and reads the sixteen bits as signed, so the
  // pattern of 40000 is shown as -25536.
  write_count(console, "Number of labels with map ",
              format_free(static_cast<int16_t>(header.label_count_low)));

  // Widened to double so that each sum and subtraction is rounded to single only once, at the end.
  // North and south edges of 40 and 50 degrees give 50N, 40N and a centre of 45N.
  const double north = edge_degrees(header.north_edge);
  const double south = edge_degrees(header.south_edge);
  const double west = edge_degrees(header.west_edge);
  const double east = edge_degrees(header.east_edge);
  write_position(console, "NW corner ", static_cast<float>(90.0 - north),
                 static_cast<float>(180.0 - west), "W");
  write_position(console, "SE corner ", static_cast<float>(90.0 - south),
                 static_cast<float>(180.0 - east), "W");
  write_position(console, "Map center ", static_cast<float>(90.0 - (north + south) / 2.0),
                 static_cast<float>(180.0 - (east + west) / 2.0), "W ");
}

}  // namespace

std::string base_name_of(const std::string& entry_text) {
  std::string name = entry_text.substr(0, entry_text.find('.'));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // substr throws for a start beyond the end, hence the length test; "12 ROADS .MAP" yields
  // "ROADS", and exactly three characters yield an empty name.
  return name.size() < 3 ? std::string() : name.substr(3);
}

void convert_source_map(Console& console, const std::string& map_folder, const PickedEntry& entry,
                        const ConversionSettings& settings, PolylineState& polyline_state,
                        const CalendarClock& clock) {
  console_line_break(console);
  const std::string base_name = base_name_of(entry.entry_text);
  // convert_cells closes this reader when the grid is done, so no close follows here; the header
  // is read first because the summary and the conversion both use it.
  SourceMapReader reader = open_source_map(map_file_path(map_folder, entry.file_name));
  const SourceMapHeader header = read_header(reader);
  show_header_summary(console, header);
  console_write_line(console, "Hit any key to continue");
  poll_key(console);

  convert_cells(console, reader, header, settings, base_name, entry.entry_text, polyline_state,
                clock);

  console_line_break(console);
  console_write_line(console, "Hit any key for next DCW file");
  poll_key(console);
}

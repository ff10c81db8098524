#include "overview/tile_overview.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "format/decimal_text.h"
#include "grid/grid_planner.h"
#include "overview/overview_margins.h"
#include "overview/picture_drawing.h"
#include "overview/png_picture.h"
#include "platform/dos_path.h"
#include "platform/fatal_error.h"
#include "source_map/point_records.h"
#include "source_map/record_counts.h"
#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"
#include "ui/feature_screen.h"

namespace {

constexpr int kPictureHeight = 2000;
constexpr int64_t kTileSize = 180000;  // 5 degrees in raw units
constexpr int64_t kRawPerDegree = 36000;

constexpr uint8_t kBorderColour = 8;     // dark grey
constexpr uint8_t kGraticuleColour = 7;  // light grey, dotted
constexpr uint8_t kNameColour = 15;      // white
constexpr uint8_t kLabelColour = 15;     // white, as on the preview
constexpr uint8_t kTrailingColour = 5;   // magenta, as on the preview

// Raw coordinates to pixels: the tile's north-west corner at (0, 0), its height
// over the picture's height, longitude shrunk by the cosine of the middle latitude.
struct PictureFrame {
  double west = 0, north = 0;
  double scale_x = 0, scale_y = 0;  // pixels per raw unit
};

PixelPoint to_pixels(const PictureFrame& frame, int32_t raw_x, int32_t raw_y) {
  return {(raw_x - frame.west) * frame.scale_x, (raw_y - frame.north) * frame.scale_y};
}

// The frame and the black picture it is drawn on.
Picture frame_picture(const SourceMapHeader& header, PictureFrame& frame) {
  const double middle_latitude = 90.0 - (header.north_edge + kTileSize / 2.0) / 36000.0;
  const double shrink = std::fabs(std::cos(middle_latitude * std::numbers::pi / 180.0));
  const int width = 1 + static_cast<int>(std::lround((kPictureHeight - 1) * shrink));
  frame.west = header.west_edge;
  frame.north = header.north_edge;
  frame.scale_y = (kPictureHeight - 1) / static_cast<double>(kTileSize);
  frame.scale_x = frame.scale_y * shrink;
  return make_picture(width, kPictureHeight);
}

// The cells of the grid one by one, row by row from the north. A row or cell
// whose bounds lie beyond the raw coordinates ("Overflow" from the planner, as
// near a pole) ends the walk: the rows after it lie further out still.
struct GridWalk {
  int32_t north_edge = 0, west_edge = 0;
  float radius = 0;
  const std::string& base_name;
  int rows = 0, row_number = 0, column = 0;
  GridRow row{};
  bool ended = false;
};

GridWalk start_grid_walk(const SourceMapHeader& header, float radius,
                         const std::string& base_name) {
  GridWalk walk{header.north_edge, header.west_edge, radius, base_name};
  try {
    walk.rows = row_count(radius);
  } catch (const FatalError&) {
    walk.ended = true;
  }
  return walk;
}

bool next_cell(GridWalk& walk, GridCell& cell) {
  try {
    while (!walk.ended) {
      if (walk.row_number > 0 && walk.column < walk.row.column_count) {
        ++walk.column;
        cell = plan_cell(walk.row, walk.west_edge, walk.radius, walk.base_name,
                         static_cast<int16_t>(walk.column));
        return true;
      }
      if (walk.row_number >= walk.rows) break;
      ++walk.row_number;
      walk.row = plan_row(walk.north_edge, walk.radius, static_cast<int16_t>(walk.row_number));
      walk.column = 0;
    }
  } catch (const FatalError&) {
  }
  walk.ended = true;
  return false;
}

// A cell's rectangle in whole pixels, as its borders are drawn.
struct PixelBox {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
};

PixelBox cell_box(const PictureFrame& frame, const GridCell& cell) {
  const PixelPoint north_west = to_pixels(frame, cell.left, cell.top);
  const PixelPoint south_east = to_pixels(frame, cell.right, cell.bottom);
  return {std::llround(north_west.x), std::llround(north_west.y), std::llround(south_east.x),
          std::llround(south_east.y)};
}

void draw_cell_border(Picture& picture, const PictureFrame& frame, const GridCell& cell) {
  const PixelPoint nw = to_pixels(frame, cell.left, cell.top);
  const PixelPoint se = to_pixels(frame, cell.right, cell.bottom);
  const PixelPoint ne{se.x, nw.y}, sw{nw.x, se.y};
  draw_line(picture, nw, ne, kBorderColour);
  draw_line(picture, ne, se, kBorderColour);
  draw_line(picture, se, sw, kBorderColour);
  draw_line(picture, sw, nw, kBorderColour);
}

// The text on a black box 2 pixels wider all round, centred in the part of the
// cell inside its borders that the picture shows; false when it does not fit.
bool write_in_box(Picture& picture, PixelBox box, std::string_view text) {
  const int64_t left = std::max<int64_t>(box.left + 1, 0);
  const int64_t right = std::min<int64_t>(box.right - 1, picture.width - 1);
  const int64_t top = std::max<int64_t>(box.top + 1, 0);
  const int64_t bottom = std::min<int64_t>(box.bottom - 1, picture.height - 1);
  const int64_t text_width = 8 * static_cast<int64_t>(text.size());
  if (right - left + 1 < text_width + 4 || bottom - top + 1 < 12) return false;
  const int x = static_cast<int>(left + (right - left + 1 - text_width) / 2);
  const int y = static_cast<int>(top + (bottom - top + 1 - 8) / 2);
  fill_rectangle(picture, x - 2, y - 2, x + static_cast<int>(text_width) + 1, y + 9, 0);
  draw_text(picture, x, y, text, kNameColour);
  return true;
}

// The target file name, or where that does not fit its row and column letters.
void write_cell_name(Picture& picture, const PictureFrame& frame, const GridCell& cell) {
  const PixelBox box = cell_box(frame, cell);
  const std::string& name = cell.target_file_name;
  if (write_in_box(picture, box, name)) return;
  const size_t letters = name.size() - 4 - 2;  // before ".dmf"
  write_in_box(picture, box, std::string_view(name).substr(letters, 2));
}

// A label or trailing record begins, like a point record, with a flag byte and
// its raw point.
PointRecord read_place(SourceMapReader& reader, int64_t offset) {
  PointRecord record;
  read_point_record(reader, offset, record);
  return record;
}

// The polylines of the converted features: a start record, then the feature
// record with the feature code in the low four bits of its flag, then the
// continuation records, each joined to the one before.
void draw_point_records(Picture& picture, const PictureFrame& frame, SourceMapReader& reader,
                        int64_t count, const ColourTable& colours) {
  int16_t colour = 0;
  PixelPoint pen;
  for (int64_t index = 0; index < count; ++index) {
    const PointRecord record = read_place(reader, kFirstPointRecord + index * kPointRecordSize);
    PixelPoint point = to_pixels(frame, record.x, record.y);
    if (record.flag == kStartFlag) {
      if (++index == count) return;
      const PointRecord feature = read_place(reader, kFirstPointRecord + index * kPointRecordSize);
      colour = colours[feature.flag & 0x0F];
      pen = point;
      point = to_pixels(frame, feature.x, feature.y);
    }
    if (colour != 0) draw_line(picture, pen, point, static_cast<uint8_t>(colour & 15));
    pen = point;
  }
}

void draw_place_dots(Picture& picture, const PictureFrame& frame, SourceMapReader& reader,
                     int64_t start, int64_t count, uint8_t colour) {
  for (int64_t index = 0; index < count; ++index) {
    const PointRecord place = read_place(reader, start + index * kPlaceRecordSize);
    const PixelPoint point = to_pixels(frame, place.x, place.y);
    if (!(std::fabs(point.x) < 1e9 && std::fabs(point.y) < 1e9)) continue;
    const auto x = static_cast<int>(std::lround(point.x));
    const auto y = static_cast<int>(std::lround(point.y));
    fill_rectangle(picture, x - 1, y - 1, x + 1, y + 1, colour);
  }
}

// The labels after the point records, then the trailing places up to the file's end.
void draw_places(Picture& picture, const PictureFrame& frame, SourceMapReader& reader,
                 const SourceMapHeader& header) {
  const int64_t size = reader.file_size;
  draw_place_dots(picture, frame, reader, first_label_record(header), labels_held(header, size),
                  kLabelColour);
  draw_place_dots(picture, frame, reader, first_trailing_record(header, size),
                  trailing_held(header, size), kTrailingColour);
}

// The whole degrees of latitude and longitude over the tile, each a dotted line
// in light grey (one pixel lit in three), under everything else.
void draw_graticule(Picture& picture, const PictureFrame& frame, const SourceMapHeader& header) {
  const auto first_whole = [](int64_t raw) {
    const int64_t rest = ((raw % kRawPerDegree) + kRawPerDegree) % kRawPerDegree;
    return rest == 0 ? raw : raw + kRawPerDegree - rest;
  };
  const int64_t north = header.north_edge, west = header.west_edge;
  for (int64_t y = first_whole(north); y <= north + kTileSize; y += kRawPerDegree) {
    const int64_t row = std::llround((y - frame.north) * frame.scale_y);
    for (int x = 0; x < picture.width; x += 3)
      fill_rectangle(picture, x, static_cast<int>(row), x, static_cast<int>(row), kGraticuleColour);
  }
  for (int64_t x = first_whole(west); x <= west + kTileSize; x += kRawPerDegree) {
    const int64_t column = std::llround((x - frame.west) * frame.scale_x);
    if (column < 0 || column >= picture.width) continue;
    for (int y = 0; y < picture.height; y += 3)
      fill_rectangle(picture, static_cast<int>(column), y, static_cast<int>(column), y,
                     kGraticuleColour);
  }
}

// "45N 125W": a corner's latitude and longitude in whole or decimal degrees.
std::string corner_text(int32_t raw_latitude, int32_t raw_longitude) {
  const double latitude = 90.0 - raw_latitude / 36000.0;
  const double longitude = raw_longitude / 36000.0 - 180.0;
  const auto part = [](double degrees, const char* positive, const char* negative) {
    return decimal_text(std::fabs(degrees)) + (degrees == 0  ? ""
                                               : degrees > 0 ? positive
                                                             : negative);
  };
  return part(latitude, "N", "S") + " " + part(longitude, "E", "W");
}

// A feature row's description as the feature screen shows it, its blanks
// taken together: "RD All roads".
std::string legend_name(const std::string& description) {
  std::string name;
  for (const char c : description) {
    if (c != ' ' || (!name.empty() && name.back() != ' ')) name += c;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

OverviewText overview_text(const std::string& source_map_path, const SourceMapHeader& header,
                           const ColourTable& colours, float radius, const std::string& run_date) {
  OverviewText text;
  text.title = source_map_path.substr(folder_part_length(source_map_path)) + "   radius " +
               decimal_text(radius) + " nm   " + run_date;
  text.north_west = corner_text(header.north_edge, header.west_edge);
  text.north_east = corner_text(header.north_edge, header.east_edge);
  text.south_west = corner_text(header.south_edge, header.west_edge);
  text.south_east = corner_text(header.south_edge, header.east_edge);
  for (const FeatureRow& row : default_feature_rows()) {
    const int16_t colour = colours[static_cast<std::size_t>(row.feature_code)];
    if (colour != 0)
      text.legend.push_back(
          {static_cast<uint8_t>(colour & 15), false, legend_name(row.description)});
  }
  text.legend.push_back({kLabelColour, true, "labels"});
  text.legend.push_back({kTrailingColour, true, "trailing places"});
  return text;
}

}  // namespace

void write_tile_overview(const std::string& png_path, const std::string& source_map_path,
                         const ColourTable& colours, float radius, const std::string& base_name,
                         const std::string& run_date) {
  SourceMapReader reader = open_source_map(source_map_path);
  const SourceMapHeader header = read_header(reader);
  PictureFrame frame;
  Picture picture = frame_picture(header, frame);
  draw_graticule(picture, frame, header);

  GridCell cell;
  for (GridWalk walk = start_grid_walk(header, radius, base_name); next_cell(walk, cell);) {
    draw_cell_border(picture, frame, cell);
  }
  const int64_t points = records_held(reader.file_size, kFirstPointRecord, header.point_count,
                                      kPointRecordSize, false);
  draw_point_records(picture, frame, reader, points, colours);
  draw_places(picture, frame, reader, header);
  for (GridWalk walk = start_grid_walk(header, radius, base_name); next_cell(walk, cell);) {
    write_cell_name(picture, frame, cell);
  }
  close_source_map(reader);
  write_png_picture(png_path, add_margins(picture, overview_text(source_map_path, header, colours,
                                                                 radius, run_date)));
}

bool tile_overview_available() {
  return true;
}

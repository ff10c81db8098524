// The overview picture of a tile, read back from its PNG file: its size, the
// feature colours along whole rows and columns, the cell borders, the cell names,
// the faults of the file it is written to, and odd tiles.
#include "overview/tile_overview.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "grid/grid_planner.h"
#include "platform/fatal_error.h"
#include "target_map/source_map_bytes.h"
#include "ui/console/font.h"
#include "ui/terminal/terminal_colours.h"

namespace {

using namespace source_map_bytes;

// The fixture tile: 60 to 55 degrees North, from 10 degrees East.
constexpr int32_t kNorth = 30 * 36000;
constexpr int32_t kWest = 190 * 36000;
constexpr int kWidth = 1075;  // 1 + 1999 cos(57.5 degrees), rounded
constexpr int kHeight = 2000;
// The whole picture with the fixture's legend of four entries: the title and
// north corners above the map, the south corners and the legend below it.
constexpr int kWholeHeight = 40 + kHeight + 8 + 8 + 16 + 4 * 12 + 8;

// Pixels of the documented mapping: 1999 pixels to the tile's 5 degrees
// (180000 raw units) down, that times cos(57.5 degrees) across.
int64_t pixel_column(int32_t raw_x) {
  const double scale = 1999.0 / 180000.0 * std::cos(57.5 * std::numbers::pi / 180.0);
  return std::llround((raw_x - kWest) * scale);
}
int64_t pixel_row(int32_t raw_y) {
  return std::llround((raw_y - kNorth) * (1999.0 / 180000.0));
}

// A decoded picture with each pixel as the hexadecimal digit of its PC colour
// number ('?' for any other colour), so that rows compare as strings.
struct Decoded {
  int width = 0, height = 0;
  std::vector<std::string> rows;
};

char colour_digit(const uint8_t* rgb) {
  for (uint8_t colour = 0; colour < 16; ++colour) {
    const Rgb value = colour_rgb(colour);
    if (value.red == rgb[0] && value.green == rgb[1] && value.blue == rgb[2]) {
      return "0123456789abcdef"[colour];
    }
  }
  return '?';
}

Decoded read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    ADD_FAILURE() << "not a PNG file: " << path;
    return {};
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << "PNG file does not decode: " << image.message;
    return {};
  }
  Decoded decoded{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (int y = 0; y < decoded.height; ++y) {
    std::string row;
    for (int x = 0; x < decoded.width; ++x) {
      row.push_back(colour_digit(bytes.data() + (static_cast<size_t>(y) * decoded.width + x) * 3));
    }
    decoded.rows.push_back(row);
  }
  return decoded;
}

std::string column_of(const Decoded& picture, int x) {
  std::string column;
  for (const std::string& row : picture.rows) column.push_back(row[static_cast<size_t>(x)]);
  return column;
}

// The colour table of the fixture: feature 3 light red, feature 0 light cyan,
// feature 5 not converted.
ColourTable fixture_colours() {
  ColourTable colours{};
  colours[0] = 11;
  colours[3] = 12;
  return colours;
}

constexpr int32_t kLineRaw = 18009;    // pixel row 200
constexpr int32_t kColumnRaw = 16759;  // pixel column 100
constexpr int32_t kPlaceRawX = 50277;  // pixel column 300
constexpr int32_t kLabelRawY = 45023;  // pixel row 500
constexpr int32_t kTrailRawY = 90045;  // pixel row 1000

// A line across the whole tile along row 200 (feature 3), a line down it along
// column 100 in two steps (feature 0), the first line again as feature 5 (not
// converted, so not drawn over it), one label and one trailing place.
std::string fixture_tile(int32_t point_count_claimed = 7, int32_t label_count = 1) {
  const int32_t row_y = kNorth + kLineRaw, column_x = kWest + kColumnRaw;
  std::string points =
      polyline(3, {{kWest - 10000, row_y}, {kWest + 200000, row_y}}) +
      polyline(
          0, {{column_x, kNorth - 5000}, {column_x, kNorth + 90000}, {column_x, kNorth + 185000}}) +
      polyline(5, {{kWest - 10000, row_y}, {kWest + 200000, row_y}});
  return header({kWest, kNorth, point_count_claimed, label_count}) + points +
         label({kWest + kPlaceRawX, kNorth + kLabelRawY}, 7, "Town") +
         trailing({kWest + kPlaceRawX, kNorth + kTrailRawY}, "PLACE");
}

std::vector<GridCell> grid_cells(float radius, const std::string& base_name) {
  std::vector<GridCell> cells;
  for (int16_t r = 1; r <= row_count(radius); ++r) {
    const GridRow row = plan_row(kNorth, radius, r);
    for (int16_t c = 1; c <= row.column_count; ++c) {
      cells.push_back(plan_cell(row, kWest, radius, base_name, c));
    }
  }
  return cells;
}

// The graticule of the fixture tile: whole degrees from 60 North and 10 East,
// dotted in light grey, one pixel in three from the picture's edge.
bool on_graticule(int64_t x, int64_t y) {
  for (int degree = 0; degree <= 5; ++degree) {
    if (y == pixel_row(kNorth + degree * 36000) && x % 3 == 0) return true;
    if (x == pixel_column(kWest + degree * 36000) && y % 3 == 0) return true;
  }
  return false;
}

// A row of the map inside grid row 1 with nothing but the graticule and the
// cell borders.
std::string border_row(const std::vector<GridCell>& cells, int64_t y) {
  std::string row(kWidth, '0');
  for (int64_t x = 0; x < kWidth; ++x) {
    if (on_graticule(x, y)) row[static_cast<size_t>(x)] = '7';
  }
  for (const GridCell& cell : cells) {
    if (cell.row != 1) continue;
    for (const int64_t x : {pixel_column(cell.left), pixel_column(cell.right)}) {
      if (x < kWidth) row[static_cast<size_t>(x)] = '8';
    }
  }
  return row;
}

// Where the text stands in the picture as glyphs in the colour (white unless
// told) on black; {-1, -1} if nowhere.
std::pair<int, int> find_text(const Decoded& picture, const std::string& text, char colour = 'f') {
  std::vector<std::string> block(8);
  for (const char c : text) {
    const auto& glyph = font_glyphs()[static_cast<uint8_t>(c)];
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        block[static_cast<size_t>(y)] +=
            (glyph[static_cast<size_t>(y)] & (0x80u >> x)) ? colour : '0';
      }
    }
  }
  for (int y = 0; y + 8 <= picture.height; ++y) {
    for (size_t x = picture.rows[static_cast<size_t>(y)].find(block[0]); x != std::string::npos;
         x = picture.rows[static_cast<size_t>(y)].find(block[0], x + 1)) {
      bool all = true;
      for (int k = 1; k < 8 && all; ++k) {
        all = picture.rows[static_cast<size_t>(y + k)].compare(x, block[0].size(),
                                                               block[static_cast<size_t>(k)]) == 0;
      }
      if (all) return {static_cast<int>(x), y};
    }
  }
  return {-1, -1};
}

// The whole picture, margins included.
Decoded overview_of(const std::string& tile_bytes, float radius, const std::string& base_name) {
  write_file("TILE.MAP", tile_bytes);
  write_tile_overview("tile.png", "TILE.MAP", fixture_colours(), radius, base_name, "12-23-1997");
  return read_png("tile.png");
}

// The tile's map in the picture: 8 pixels in from the left, 40 down from the top.
constexpr int kMapLeft = 8, kMapTop = 40;
Decoded map_of(const Decoded& picture, int width = kWidth) {
  Decoded map{width, kHeight, {}};
  for (int y = 0; y < kHeight; ++y)
    map.rows.push_back(picture.rows[static_cast<size_t>(kMapTop + y)].substr(kMapLeft, width));
  return map;
}

Decoded map_overview(const std::string& tile_bytes, float radius, const std::string& base_name) {
  return map_of(overview_of(tile_bytes, radius, base_name));
}

TEST(TileOverview, DrawsTheConvertedFeaturesLabelsAndBorders) {
  ScratchFolder scratch;
  const Decoded whole = overview_of(fixture_tile(), 50.0f, "E010");
  ASSERT_GE(whole.width, kMapLeft + kWidth + 8);
  ASSERT_GE(whole.height, kMapTop + kHeight + 8);
  const Decoded picture = map_of(whole);
  const std::vector<GridCell> cells = grid_cells(50.0f, "E010");

  // Feature 3 across the whole row, crossed by feature 0; feature 5 not drawn.
  std::string line_row(kWidth, 'c');
  line_row[100] = 'b';
  EXPECT_EQ(picture.rows[200], line_row);

  // Feature 0 down the whole column through its continuation point, over the
  // row borders and the line of feature 3 drawn before it.
  const std::string line_column(kHeight, 'b');
  EXPECT_EQ(column_of(picture, 100), line_column);

  // The label: a white dot of 3 by 3 pixels at its place, between the borders.
  for (const int y : {498, 499, 500, 501}) {
    std::string label_row = border_row(cells, y);
    label_row[100] = 'b';
    if (y != 498) label_row.replace(299, 3, "fff");
    EXPECT_EQ(picture.rows[static_cast<size_t>(y)], label_row) << y;
  }

  // A whole degree south of the north edge: the graticule's dotted row under
  // the borders and the line of feature 0.
  std::string graticule_row = border_row(cells, 400);
  graticule_row[100] = 'b';
  EXPECT_EQ(picture.rows[400], graticule_row);

  // The trailing place: a magenta dot.
  EXPECT_EQ(picture.rows[1000].substr(298, 5), "05550");

  // The grid: the top edge of every row of cells is a whole row of border colour
  // (only the line of feature 0 crosses it), and the tile's west edge a whole
  // column except where the feature lines cross it.
  std::string border(kWidth, '8');
  border[100] = 'b';
  for (const GridCell& cell : cells) {
    if (cell.column != 1) continue;
    EXPECT_EQ(picture.rows[static_cast<size_t>(pixel_row(cell.top))], border);
  }
  std::string west_edge(kHeight, '8');
  west_edge[200] = 'c';
  EXPECT_EQ(column_of(picture, 0), west_edge);
}

TEST(TileOverview, WritesEachCellsNameInsideItsCell) {
  ScratchFolder scratch;
  const Decoded picture = map_overview(fixture_tile(), 50.0f, "E010");
  for (const GridCell& cell : grid_cells(50.0f, "E010")) {
    const auto [x, y] = find_text(picture, cell.target_file_name);
    SCOPED_TRACE(cell.target_file_name);
    ASSERT_GE(x, 0);
    EXPECT_GT(x, pixel_column(cell.left));
    EXPECT_LT(x + 8 * static_cast<int>(cell.target_file_name.size()),
              std::min<int64_t>(pixel_column(cell.right), kWidth));
    EXPECT_GT(y, pixel_row(cell.top));
    EXPECT_LT(y + 8, pixel_row(cell.bottom));
  }
}

TEST(TileOverview, WritesOnlyTheCellLettersWhereTheNameDoesNotFit) {
  ScratchFolder scratch;
  const Decoded picture = map_overview(fixture_tile(), 5.0f, "LONGBASENAME");
  EXPECT_EQ(find_text(picture, "LONGBASENAMEaa.dmf"), std::make_pair(-1, -1));
  const GridCell first = grid_cells(5.0f, "LONGBASENAME").front();
  const auto [x, y] = find_text(picture, "aa");
  ASSERT_GE(x, 0);
  EXPECT_LT(x + 16, pixel_column(first.right));
  EXPECT_LT(y + 8, pixel_row(first.bottom));
}

TEST(TileOverview, FilesThatCannotBeCreatedOrWritten) {
  ScratchFolder scratch;
  write_file("TILE.MAP", fixture_tile());
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"no-such-folder/tile.png", kPathFileAccessError},
      {".", kPathFileAccessError},
      {"/dev/full", kPathFileAccessError},  // a device: only a file is written
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      write_tile_overview(c.path, "TILE.MAP", fixture_colours(), 50.0f, "E010", "12-23-1997");
      ADD_FAILURE() << "no fault raised";
    } catch (const FatalError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// Tiles that claim more than they hold, or lie at or beyond the poles: the
// picture is drawn from what the file holds.
TEST(TileOverview, OddTilesGiveAPicture) {
  const struct {
    const char* name;
    std::string bytes;
    int width;
  } cases[] = {
      {"empty file", "", 88},
      {"zero header", std::string(256, '\0'), 88},
      {"counts far beyond the file", fixture_tile(0x7FFFFFFF, 0xFFFF), kWidth},
      {"negative point count", fixture_tile(-5, 3), kWidth},
      {"half a record at the end", fixture_tile() + "xyz", kWidth},
      {"south polar tile", header({0, 175 * 36000, 0, 0}), 88},
      {"east edge at the end of the raw range", header({0x7FFFFFFF - 180000, kNorth, 0, 0}),
       kWidth},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    const Decoded picture = overview_of(c.bytes, 5.0f, "E010");
    EXPECT_EQ(picture.height, kWholeHeight);
    EXPECT_GE(picture.width, kMapLeft + c.width + 8);
    EXPECT_EQ(map_of(picture, c.width).rows.size(), static_cast<size_t>(kHeight));
  }
  ScratchFolder scratch;
  std::string line_row(kWidth, 'c');
  line_row[100] = 'b';
  EXPECT_EQ(map_overview(fixture_tile(0x7FFFFFFF, 0xFFFF), 50.0f, "E010").rows[200], line_row);
}

// Above the map the title and the north corners, below it the south corners
// and the legend: the converted feature rows in their colours, as the feature
// screen names them, then the labels' and trailing places' dots.
TEST(TileOverview, TitleCornersAndLegendAroundTheMap) {
  ScratchFolder scratch;
  const Decoded picture = overview_of(fixture_tile(), 50.0f, "E010");
  EXPECT_EQ(picture.height, kWholeHeight);
  const int east_end = kMapLeft + kWidth;
  const int south = kMapTop + kHeight + 8;
  EXPECT_EQ(find_text(picture, "TILE.MAP   radius 50 nm   12-23-1997"), std::make_pair(8, 8));
  EXPECT_EQ(find_text(picture, "60N 10E", '7'), std::make_pair(kMapLeft, 24));
  EXPECT_EQ(find_text(picture, "60N 15E", '7'), std::make_pair(east_end - 56, 24));
  EXPECT_EQ(find_text(picture, "55N 10E", '7'), std::make_pair(kMapLeft, south));
  EXPECT_EQ(find_text(picture, "55N 15E", '7'), std::make_pair(east_end - 56, south));
  const int legend = south + 24;
  const struct {
    const char* name;
    std::string swatch;  // the legend row's pixels 8 to 31 at its middle
  } entries[] = {
      {"P/O Politcal/Ocean boundaries", std::string(24, 'b')},
      {"ST Rivers, Stream and lakes", std::string(24, 'c')},
      {"labels", std::string(11, '0') + "fff" + std::string(10, '0')},
      {"trailing places", std::string(11, '0') + "555" + std::string(10, '0')},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(entries[i].name);
    const int y = legend + 12 * i;
    EXPECT_EQ(find_text(picture, entries[i].name), std::make_pair(40, y));
    for (const int row : {y + 3, y + 4, y + 5})
      EXPECT_EQ(picture.rows[static_cast<size_t>(row)].substr(8, 24), entries[i].swatch);
    EXPECT_EQ(picture.rows[static_cast<size_t>(y + 2)].substr(8, 24), std::string(24, '0'));
  }
}

}  // namespace

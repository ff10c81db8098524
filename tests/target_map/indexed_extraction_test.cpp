// The indexed cell engine held against the interactive passes (extract_vectors,
// extract_labels and extract_trailing through the reader), over random tiles,
// odd ones among them, and every cell of the grid at several radii: the bytes,
// the results, the error and the state left, for the state carried from cell to
// cell and for random incoming states; advance_state_over_cell against the
// state the passes leave; and cell_leaves_own_state against the passes run from
// other states the tile starts from.
#include "target_map/indexed_extraction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "demo/demo_tiles.h"
#include "grid/grid_planner.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "target_map/pass_run.h"
#include "target_map/random_polylines.h"
#include "target_map/source_map_bytes.h"
#include "target_map/target_header.h"
#include "target_map/tile_index_data.h"
#include "ui/feature_screen.h"

namespace {

using namespace source_map_bytes;
using Point = source_map_bytes::RawPoint;

constexpr int32_t kTileSize = 180000;  // 5 degrees in raw units

struct TileArea {
  int32_t west = 0, north = 0;
};

Point random_place(std::mt19937& random, TileArea area) {
  return Point{area.west - 20000 + static_cast<int32_t>(random() % (kTileSize + 40000)),
               area.north - 20000 + static_cast<int32_t>(random() % (kTileSize + 40000))};
}

// Polylines wandering over the tile and a little beyond it, with repeated
// points, repeated second points, unconverted features and odd flag bytes.
std::string random_polylines(std::mt19937& random, TileArea area, int32_t records) {
  static const uint8_t features[] = {3, 15, 0, 5, 3, 1, 15};
  const random_polylines::Shape shape{area.west - 20000,
                                      area.north - 20000,
                                      kTileSize + 40000,
                                      kTileSize + 40000,
                                      40,
                                      features,
                                      true};
  Point last_second;
  return random_polylines::polylines(random, shape, records, last_second);
}

// Continuation records alone: records before the first start record.
std::string random_continuations(std::mt19937& random, TileArea area, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i)
    bytes += point(static_cast<uint8_t>(random() % 255), random_place(random, area));
  return bytes;
}

// Labels, some of them with 32 text bytes and no zero byte among them.
std::string random_labels(std::mt19937& random, TileArea area, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    std::string text(random() % 33, 'a');
    for (char& c : text) c = static_cast<char>('A' + random() % 26);
    bytes += label(random_place(random, area), static_cast<uint16_t>(random()), text);
  }
  return bytes;
}

std::string random_trailing(std::mt19937& random, TileArea area, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i)
    bytes += trailing(random_place(random, area), "Peak" + std::to_string(i));
  return bytes;
}

struct OddTile {
  const char* name;
  std::string bytes;
};

std::vector<OddTile> odd_tiles() {
  std::mt19937 random(20261225);
  const TileArea middle{1800000, 1080000};  // 60 N 130 W
  const TileArea polar{0, 0};               // 90 N 180 W
  const TileArea south{2000000, 6300000};   // 85 S: rows beyond the pole
  auto points = [&](TileArea area, int32_t count) { return random_polylines(random, area, count); };
  auto labels = [&](TileArea area, int count) { return random_labels(random, area, count); };
  auto trailing = [&](TileArea area, int count) { return random_trailing(random, area, count); };
  auto head = [](TileArea area, int32_t point_count, int32_t label_count) {
    return header({area.west, area.north, point_count, label_count});
  };
  std::vector<OddTile> tiles;
  tiles.push_back({"an ordinary tile", head(middle, 4000, 150) + points(middle, 4000) +
                                           labels(middle, 150) + trailing(middle, 40)});
  tiles.push_back({"records before the first start record",
                   head(middle, 3006, 20) + random_continuations(random, middle, 6) +
                       points(middle, 3000) + labels(middle, 20)});
  tiles.push_back({"only records before any start record",
                   head(middle, 500, 10) + random_continuations(random, middle, 500) +
                       labels(middle, 10) + trailing(middle, 5)});
  tiles.push_back(
      {"no point records", head(middle, 0, 60) + labels(middle, 60) + trailing(middle, 30)});
  tiles.push_back(
      {"a point count beyond the file, a last partial record",
       head(middle, 90000, 30) + points(middle, 3000) + std::string("\0p\0\x1b\x77", 5)});
  tiles.push_back({"a label count beyond the file", head(middle, 2000, 40000) +
                                                        points(middle, 2000) + labels(middle, 100) +
                                                        labels(middle, 1).substr(0, 30)});
  tiles.push_back({"a polar corner claiming more than the file holds",
                   head(polar, 200000000, 9) + points(polar, 3000) + labels(polar, 3)});
  tiles.push_back({"a polar corner ending on its last label",
                   head(polar, 2000, 20) + points(polar, 2000) + labels(polar, 20)});
  tiles.push_back({"a negative point count", head(middle, -3, 30) + labels(middle, 30)});
  tiles.push_back({"a point count that wraps the end of the point area",
                   head(middle, 429496730 + 200, 5) + points(middle, 220) + labels(middle, 5)});
  tiles.push_back(
      {"a label count with its upper bits set",
       head(middle, 1000, 0x7FFF0000 | 25) + points(middle, 1000) + labels(middle, 25)});
  tiles.push_back({"a start record last among the point records",
                   head(middle, 1001, 4) + points(middle, 1000) + point(0xFF, {1900000, 1100000}) +
                       labels(middle, 4)});
  tiles.push_back({"a file cut short in its header", head(middle, 5000, 300).substr(0, 120)});
  tiles.push_back({"a polar corner of a header alone", head(polar, 0, 0)});
  tiles.push_back({"a polar corner whose points end the file exactly",
                   head(polar, 1500, 0) + points(polar, 1500)});
  tiles.push_back({"a tile by the south pole", head(south, 3000, 30) + points(south, 3000) +
                                                   labels(south, 30) + trailing(south, 5)});
  return tiles;
}

struct Outcome {
  std::string text;
  VectorResult vectors;
  int16_t label_lines = 0;
  PolylineState state;
  std::string error;  // the fatal error's message, if any
};

Outcome interactive_cell(pass_run::PassRun& run, const GridCell& cell, PolylineState state) {
  Outcome out;
  {
    TextFile file = create_text_file("interactive.dmf");
    TextSink sink{&file, 0};
    try {
      out.vectors = extract_vectors(cell, run.reader, run.header.point_count, sink, run.colours,
                                    run.console, state);
      out.label_lines =
          extract_labels(cell, run.reader, sink, run.header.label_count_low, run.console);
      extract_trailing(cell, run.reader, sink, run.console);
    } catch (const FatalError& error) {
      out.error = error.what();
    }
  }
  out.text = read_file_bytes("interactive.dmf");
  out.state = state;
  return out;
}

Outcome indexed_cell(const TileIndex& index, const GridCell& cell, int16_t row, int16_t column,
                     PolylineState state) {
  Outcome out;
  {
    TextFile file = create_text_file("indexed.dmf");
    TextSink sink{&file, 0};
    try {
      const IndexedCellResult result = extract_cell_indexed(index, cell, row, column, sink, state);
      out.vectors = result.vectors;
      out.label_lines = result.label_line_count;
    } catch (const FatalError& error) {
      out.error = error.what();
    }
  }
  out.text = read_file_bytes("indexed.dmf");
  out.state = state;
  return out;
}

PolylineState random_state(std::mt19937& random, const GridCell& cell) {
  PolylineState state;
  state.current_colour = static_cast<int16_t>(random() % 3 == 0 ? 0 : 1 + random() % 15);
  state.in_cell = random() % 2 == 0;
  // Now and then the comparison point is a point of the cell.
  state.comparison_x = cell.left + static_cast<int32_t>(random() % 3);
  state.comparison_y = cell.top + static_cast<int32_t>(random() % 3);
  return state;
}

bool same_state(const PolylineState& a, const PolylineState& b) {
  return a.current_colour == b.current_colour && a.in_cell == b.in_cell &&
         a.comparison_x == b.comparison_x && a.comparison_y == b.comparison_y;
}

size_t first_difference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// Holds one cell's indexed run and state advance against the passes.
void expect_cell_agrees(pass_run::PassRun& run, const TileIndex& index, const GridCell& cell,
                        int16_t row, int16_t column, const PolylineState& incoming) {
  SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
  const Outcome expected = interactive_cell(run, cell, incoming);
  const Outcome got = indexed_cell(index, cell, row, column, incoming);
  ASSERT_TRUE(got.text == expected.text)
      << "first difference at byte " << first_difference(got.text, expected.text) << " of "
      << expected.text.size();
  EXPECT_EQ(got.error, expected.error);
  if (!expected.error.empty()) return;
  EXPECT_EQ(got.vectors.point_line_count, expected.vectors.point_line_count);
  EXPECT_EQ(got.vectors.vector_number, expected.vectors.vector_number);
  EXPECT_EQ(got.label_lines, expected.label_lines);
  EXPECT_TRUE(same_state(got.state, expected.state));
  PolylineState advanced = incoming;
  advance_state_over_cell(index, cell, row, column, advanced);
  EXPECT_TRUE(same_state(advanced, expected.state));
}

// Every cell of the grid at the radius, in conversion order, up to a cell that
// cannot be planned; each cell with the state carried on, or a random one; then
// cells that are not the index's (the grid moved, or numbers it does not have).
void expect_tile_agrees(const OddTile& tile, float radius, std::mt19937& random) {
  SCOPED_TRACE(std::string(tile.name) + ", radius " + std::to_string(radius));
  pass_run::PassRun run;
  run.colours[5] = 2;
  run.colours[1] = 14;
  run.open_map(tile.bytes);
  SourceMapReader reader = open_source_map("source.map");
  const SourceMapHeader header = read_header(reader);
  const TileIndex index = index_tile(reader, header, radius, run.colours);
  PolylineState carried;
  int cells = 0;
  try {
    for (int16_t row_number = 1; row_number <= row_count(radius); ++row_number) {
      const GridRow row = plan_row(header.north_edge, radius, row_number);
      for (int16_t column = 1; column <= row.column_count; ++column) {
        const GridCell cell = plan_cell(row, header.west_edge, radius, "test", column);
        const PolylineState incoming = ++cells % 3 == 0 ? random_state(random, cell) : carried;
        expect_cell_agrees(run, index, cell, row_number, column, incoming);
        if (::testing::Test::HasFatalFailure()) return;
        carried = interactive_cell(run, cell, incoming).state;
        if (cells % 7 == 0) {
          GridCell moved = cell;
          moved.left += 1000;
          moved.right += 1000;
          expect_cell_agrees(run, index, moved, row_number, column, incoming);
          expect_cell_agrees(run, index, cell, 99, column, random_state(random, cell));
        }
      }
    }
  } catch (const FatalError& error) {
    EXPECT_STREQ(error.what(), kOverflow);  // a cell that cannot be planned, near a pole
  }
}

TEST(IndexedExtraction, AgreesWithThePassesInEveryCellOfOddTiles) {
  std::mt19937 random(7);
  for (const OddTile& tile : odd_tiles()) {
    for (const float radius : {5.0f, 7.5f, 30.0f, 50.0f}) {
      expect_tile_agrees(tile, radius, random);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// The demo tiles, with the colours the feature screen starts with and with every
// feature converted: every cell's whole target map file (its header written as
// the conversion writes it), the state carried from cell to cell as in a run.
TEST(IndexedExtraction, WritesTheDemoTilesCellForCell) {
  ColourTable every_feature{};
  for (int code = 0; code < 16; ++code) every_feature[code] = static_cast<int16_t>(1 + code % 15);
  for (const DemoTileSpec& layout : demo_tile_specs()) {
    for (const ColourTable& colours : {default_colour_table(), every_feature}) {
      for (const float radius : {5.0f, 30.0f}) {
        SCOPED_TRACE(layout.file_name + ", radius " + std::to_string(radius));
        pass_run::PassRun run;
        write_demo_tile(layout, layout.file_name);
        run.colours = colours;
        run.reader = open_source_map(layout.file_name);
        run.header = read_header(run.reader);
        SourceMapReader reader = open_source_map(layout.file_name);
        const TileIndex index = index_tile(reader, read_header(reader), radius, colours);
        PolylineState interactive_state, indexed_state;
        for (int16_t row_number = 1; row_number <= row_count(radius); ++row_number) {
          const GridRow row = plan_row(run.header.north_edge, radius, row_number);
          for (int16_t column = 1; column <= row.column_count; ++column) {
            const GridCell cell = plan_cell(row, run.header.west_edge, radius, "DEMO", column);
            std::string header_lines;
            {
              TextFile file = create_text_file("header.dmf");
              TextSink sink{&file, 0};
              write_target_header(sink, cell, radius);
            }
            header_lines = read_file_bytes("header.dmf");
            const Outcome expected = interactive_cell(run, cell, interactive_state);
            const Outcome got = indexed_cell(index, cell, row_number, column, indexed_state);
            ASSERT_TRUE(header_lines + got.text == header_lines + expected.text)
                << cell.target_file_name << ": first difference at byte "
                << first_difference(got.text, expected.text);
            ASSERT_EQ(got.error, expected.error);
            EXPECT_EQ(got.vectors.point_line_count, expected.vectors.point_line_count);
            EXPECT_EQ(got.label_lines, expected.label_lines);
            interactive_state = expected.state;
            indexed_state = got.state;
            ASSERT_TRUE(same_state(indexed_state, interactive_state)) << cell.target_file_name;
          }
        }
      }
    }
  }
}

struct GridPlace {
  GridCell cell;
  int16_t row = 0, column = 0;
};

// The first cells of a tile's grid in conversion order, up to a cell that cannot
// be planned.
std::vector<GridPlace> grid_of(const SourceMapHeader& header, float radius, size_t most) {
  std::vector<GridPlace> places;
  try {
    for (int16_t row_number = 1; row_number <= row_count(radius); ++row_number) {
      const GridRow row = plan_row(header.north_edge, radius, row_number);
      for (int16_t column = 1; column <= row.column_count && places.size() < most; ++column)
        places.push_back(
            {plan_cell(row, header.west_edge, radius, "test", column), row_number, column});
    }
  } catch (const FatalError&) {
  }
  return places;
}

// The cells of the grid from the state the tile starts from, each from the state
// the one before it left.
std::vector<Outcome> tile_from(const TileIndex& index, const std::vector<GridPlace>& grid,
                               PolylineState state) {
  std::vector<Outcome> cells;
  for (const GridPlace& place : grid) {
    cells.push_back(indexed_cell(index, place.cell, place.row, place.column, state));
    state = cells.back().state;
  }
  return cells;
}

// The cell after the first one that cell_leaves_own_state names, or the cell count.
size_t first_cell_of_own_state(const TileIndex& index, const std::vector<GridPlace>& grid) {
  for (size_t i = 0; i < grid.size(); ++i) {
    if (cell_leaves_own_state(index, grid[i].cell, grid[i].row, grid[i].column)) return i + 1;
  }
  return grid.size();
}

// States the tile may start from that its first cells answer to: now and then
// a colour of nothing and a clear flag, and as comparison point the first
// continuation record's point in one of those cells, which that cell then
// leaves out when no block begun before it has moved the comparison point.
std::vector<PolylineState> telling_states(const TileIndex& index,
                                          const std::vector<GridPlace>& grid) {
  std::vector<PolylineState> states = {PolylineState{7, true, 0, 0}};
  const TileIndexData& data = *index.data;
  for (size_t i = 0; i < grid.size() && states.size() < 8; ++i) {
    const GridPlace& place = grid[i];
    if (static_cast<size_t>(place.row) > data.rows.size()) continue;
    const IndexedCell& cell =
        data.rows[static_cast<size_t>(place.row - 1)][static_cast<size_t>(place.column - 1)];
    if (cell.runs.empty()) continue;
    const RecordRun& run = cell.runs[0];
    if (is_start_record(data, run.polyline, run.first)) continue;
    const uint32_t first = run.first;
    const KeptRecord& record = data.records[first];
    states.push_back(
        PolylineState{static_cast<int16_t>(i % 2 == 0 ? 7 : 0), i % 3 == 0, record.x, record.y});
  }
  return states;
}

// From the cell after the first one whose state comes from the tile's own records,
// every cell writes the same bytes and leaves the same state whatever state the
// tile starts from, up to a cell that ends the conversion with an error; the
// cells before it are the ones that may answer to that state.
TEST(IndexedExtraction, CellsAfterOneThatLeavesItsOwnStateNeedNothingOfTheTilesStart) {
  int tiles_with_own_states = 0, tiles_whose_first_cells_answer = 0;
  for (const OddTile& tile : odd_tiles()) {
    for (const float radius : {5.0f, 30.0f}) {
      SCOPED_TRACE(std::string(tile.name) + ", radius " + std::to_string(radius));
      pass_run::PassRun run;
      run.colours[5] = 2;
      run.open_map(tile.bytes);
      SourceMapReader reader = open_source_map("source.map");
      const TileIndex index = index_tile(reader, read_header(reader), radius, run.colours);
      const std::vector<GridPlace> grid = grid_of(index.header, radius, 100);
      const size_t own_from = first_cell_of_own_state(index, grid);
      if (own_from < grid.size()) ++tiles_with_own_states;
      const std::vector<Outcome> plain = tile_from(index, grid, PolylineState{});
      bool answered = false;
      for (const PolylineState& start : telling_states(index, grid)) {
        const std::vector<Outcome> other = tile_from(index, grid, start);
        for (size_t i = 0; i < grid.size(); ++i) {
          if (!plain[i].error.empty() || !other[i].error.empty()) break;
          const bool same =
              plain[i].text == other[i].text && same_state(plain[i].state, other[i].state);
          if (i >= own_from) {
            ASSERT_TRUE(same) << "cell " << i << " of " << grid.size();
          } else if (!same) {
            answered = true;
          }
        }
      }
      if (answered) ++tiles_whose_first_cells_answer;
    }
  }
  EXPECT_GE(tiles_with_own_states, 10);
  EXPECT_GE(tiles_whose_first_cells_answer, 5);
}

// The index's memory within the bound the batch judges a tile by before reading
// it, the point lines' texts (shared by every index) and the grid's cells (a few
// hundred) aside: the odd tiles and the demo tiles that keep a thousand records
// or more, at the smallest radius, where cells hold the fewest records one
// after another, and at a large one.
// What index_bytes counts that index_bytes_needed leaves aside: the number
// texts shared by every index, and the grid's cells.
size_t aside_bytes(const TileIndexData& data) {
  size_t aside = 0;
  for (const Int16FieldTexts& texts : data.point_template->texts)
    aside += texts.words.size() * sizeof(uint64_t) + texts.lengths.size();
  for (const std::vector<IndexedCell>& row : data.rows)
    aside += row.capacity() * sizeof(IndexedCell);
  return aside;
}

TEST(IndexedExtraction, TakesNoMoreMemoryThanItsBound) {
  const ScratchFolder scratch;
  std::vector<OddTile> tiles = odd_tiles();
  const std::vector<DemoTileSpec> layouts = demo_tile_specs();
  for (const DemoTileSpec& layout : layouts) {
    write_demo_tile(layout, layout.file_name);
    tiles.push_back({layout.file_name.c_str(), read_file_bytes(layout.file_name)});
  }
  for (const OddTile& tile : tiles) {
    for (const float radius : {5.0f, 50.0f}) {
      SCOPED_TRACE(std::string(tile.name) + ", radius " + std::to_string(radius));
      pass_run::PassRun run;
      run.open_map(tile.bytes);
      SourceMapReader reader = open_source_map("source.map");
      const SourceMapHeader header = read_header(reader);
      const int64_t file_size = reader.file_size;
      const TileIndex index = index_tile(reader, header, radius, run.colours);
      if (index.data->records.size() < 1000) continue;
      EXPECT_LE(index_bytes(*index.data) - aside_bytes(*index.data),
                index_bytes_needed(header, file_size));
    }
  }
}

}  // namespace

// A road that goes back and forth between two corners of the grid's cells, each
// on the edges of several of them: every record begins a run in each of its
// cells, more entries than index_bytes_needed foresees. With that as its bound
// the index is given up (IndexOverBound) rather than taking more; without a
// bound it takes more, so the bound is what holds it.
TEST(IndexedExtraction, GivesUpAnIndexThatOutgrowsItsBound) {
  const TileArea area{1800000, 1080000};
  const float radius = 5.0f;
  const GridRow row = plan_row(area.north, radius, 1);
  const Point first{plan_cell(row, area.west, radius, "", 1).right, row.bottom};
  const Point second{plan_cell(row, area.west, radius, "", 3).right, row.bottom};
  const int32_t records = 4000;
  std::string points = polyline(3, {first, second});
  for (int32_t i = 2; i < records; ++i) points += point(0, i % 2 == 0 ? first : second);
  pass_run::PassRun run;
  run.open_map(header({area.west, area.north, records, 0}) + points);
  const auto index_of = [&](uint64_t most_bytes) {
    SourceMapReader reader = open_source_map("source.map");
    return index_tile(reader, read_header(reader), radius, run.colours, most_bytes);
  };
  SourceMapReader reader = open_source_map("source.map");
  const uint64_t needed = index_bytes_needed(read_header(reader), reader.file_size);
  const TileIndex unbounded = index_of(UINT64_MAX);
  EXPECT_GT(index_bytes(*unbounded.data) - aside_bytes(*unbounded.data), needed);
  EXPECT_THROW(index_of(needed), IndexOverBound);
  EXPECT_NO_THROW(index_of(index_bytes(*unbounded.data)));
}

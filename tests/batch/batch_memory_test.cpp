// The bound on one tile's index: a tile whose index would not fit is converted
// by the per-cell passes, one cell at a time, and every file is the one the
// indexed one-job run writes, with any number of jobs, the tiles after it
// starting from the state it leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "batch/random_tiles.h"
#include "e2e/program_fixture.h"
#include "grid/grid_planner.h"
#include "target_map/tile_index.h"

namespace {

namespace fs = std::filesystem;
using batch_fixture::batch_run;
using program_fixture::ScratchFolder;

// What the tile's index would take, as the batch judges it before reading it.
uint64_t index_need(const fs::path& tile) {
  SourceMapReader reader = open_source_map(tile.string());
  const SourceMapHeader header = read_header(reader);
  return index_bytes_needed(header, reader.file_size);
}

// The batch with the arguments (after "convert", the output folder set by the run).
batch_fixture::BatchResult run_with(const std::vector<std::string>& arguments,
                                    const fs::path& output) {
  std::vector<std::string> command = {"convert"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ParsedCommand parsed = parse_command_line(command, 1);
  EXPECT_EQ(parsed.action, CommandAction::convert) << parsed.message;
  return batch_run(parsed.options, output);
}

// Five tiles, records before the first start record among them (so that each
// cell's bytes hang on the state carried into it), the middle one just over
// the bound (streamed) and just under it (indexed), every tile streamed (0),
// with 1 and 8 jobs, whole and in part: each run's files are those of the
// one-job run without a bound.
TEST(BatchMemory, TilesOverTheBoundWriteTheFilesOfTheIndexedRun) {
  using random_tiles::TileKind;
  ScratchFolder scratch;
  const TileKind kinds[] = {TileKind::leading_records_in_first_cell, TileKind::ordinary,
                            TileKind::no_start_record_first,
                            TileKind::leading_records_in_first_cell, TileKind::counts_beyond_end};
  std::vector<std::string> tiles;
  for (uint32_t i = 0; i < 5; ++i) {
    tiles.push_back("tiles/TLA0000" + std::to_string(i + 1) + ".MAP");
    fs::create_directories("tiles");
    program_fixture::write_file(tiles.back(), random_tiles::random_tile(80 + i, kinds[i]));
  }
  const uint64_t need = index_need(tiles[2]);
  const std::vector<std::vector<std::string>> parts = {{"-r", "15"},
                                                       {"-r", "15", "--cells", "BC-dA"}};
  const std::vector<std::string> bounds = {std::to_string(need - 1), std::to_string(need), "0"};
  for (const std::vector<std::string>& part : parts) {
    std::vector<std::string> plain = part;
    plain.insert(plain.end(), tiles.begin(), tiles.end());
    const batch_fixture::BatchResult reference = run_with(plain, "reference-" + part.back());
    ASSERT_EQ(reference.status, 0) << reference.messages;
    ASSERT_GT(reference.files.size(), 3u);
    for (const std::string& bound : bounds) {
      for (const std::string jobs : {"1", "8"}) {
        SCOPED_TRACE(part.back() + " --memory " + bound + " -j " + jobs);
        std::vector<std::string> arguments = {"--memory", bound, "-j", jobs};
        arguments.insert(arguments.end(), plain.begin(), plain.end());
        const fs::path output = "out-" + bound + "-" + jobs + "-" + part.back();
        const batch_fixture::BatchResult bounded = run_with(arguments, output);
        EXPECT_EQ(bounded.status, 0) << bounded.messages;
        batch_fixture::expect_same_files(reference.files, bounded.files);
      }
    }
  }
}

// A tile whose road goes back and forth between two corners of the cells at
// radius 15, so that its index outgrows what index_bytes_needed foresees: with
// that as the bound the batch gives the index up and streams the tile, and
// every file is the one of the run without a bound.
TEST(BatchMemory, ATileWhoseIndexOutgrowsTheBoundIsStreamed) {
  ScratchFolder scratch;
  program_fixture::Tile tile;
  tile.file_name = "TLA00001.MAP";
  tile.north_edge = 1620000;  // 45 N
  tile.south_edge = 1800000;
  const GridRow row = plan_row(tile.north_edge, 15.0f, 2);
  const int32_t y = row.bottom;
  const int32_t xs[] = {plan_cell(row, tile.west_edge, 15.0f, "", 1).right,
                        plan_cell(row, tile.west_edge, 15.0f, "", 3).right};
  tile.points = {{0xFF, xs[0], y}, {10, xs[1], y}};
  for (int i = 2; i < 3000; ++i) tile.points.push_back({0, xs[i % 2], y});
  fs::create_directories("tiles");
  program_fixture::write_file("tiles/TLA00001.MAP", program_fixture::tile_bytes(tile));
  const batch_fixture::BatchResult reference = run_with({"-r", "15", "tiles"}, "reference");
  ASSERT_EQ(reference.status, 0) << reference.messages;
  const std::string bound = std::to_string(index_need("tiles/TLA00001.MAP"));
  for (const std::string jobs : {"1", "8"}) {
    SCOPED_TRACE("-j " + jobs);
    const batch_fixture::BatchResult bounded =
        run_with({"--memory", bound, "-j", jobs, "-r", "15", "tiles"}, "out-" + jobs);
    EXPECT_EQ(bounded.status, 0) << bounded.messages;
    batch_fixture::expect_same_files(reference.files, bounded.files);
  }
}

}  // namespace

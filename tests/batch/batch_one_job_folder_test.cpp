// With any number of jobs, a batch that a run-time error ends leaves exactly
// the folder that the one-job run leaves: the same files, the same bytes, no
// file of a cell after the error, no later tile's file or log, and older files
// of those names left as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "batch/batch_fixture.h"
#include "batch/random_tiles.h"

namespace {

namespace fs = std::filesystem;
using program_fixture::ScratchFolder;

// A tile of 276 bytes, north-west corner 45 N 125 W: a start record 100 raw
// units inside the corner, then a point whose raw longitude is 2^31 - 1, so
// that its first cell (aa) ends in "Overflow" at every radius.
std::string overflow_tile() {
  program_fixture::Tile tile;
  tile.north_edge = (90 - 45) * 36000;
  tile.south_edge = tile.north_edge + 180000;
  tile.west_edge = (180 - 125) * 36000;
  tile.east_edge = tile.west_edge + 180000;
  tile.points = {{0xFF, tile.west_edge + 100, tile.north_edge + 100},
                 {10, 0x7FFFFFFF, tile.north_edge + 100}};
  return program_fixture::tile_bytes(tile);
}

// A tile of ordinary cells, then the overflow tile, then two more ordinary
// tiles: with 8 jobs, many times over, the folder is the one-job run's, older
// files of the names after the error kept as they were.
TEST(BatchOneJobFolder, AnErrorInTheFirstCellOfATileWithTilesAfterIt) {
  ScratchFolder scratch;
  const fs::path tiles = scratch.path / "tiles";
  fs::create_directories(tiles);
  program_fixture::write_file(tiles / "TLA00001.MAP", random_tiles::random_tile(91, {}, 4000));
  program_fixture::write_file(tiles / "TLA00002.MAP", overflow_tile());
  program_fixture::write_file(tiles / "TLA00003.MAP", random_tiles::random_tile(92, {}, 4000));
  program_fixture::write_file(tiles / "TLA00004.MAP", random_tiles::random_tile(93, {}, 4000));
  const std::string stale = "left by an earlier run\r\n";
  const auto older_files = [&](const fs::path& out) {
    fs::remove_all(out);
    fs::create_directories(out);
    for (const char* name :
         {"00002aa.dmf", "00002ab.dmf", "00002.log", "00003.log", "00003aa.dmf", "00004bb.dmf"}) {
      program_fixture::write_file(out / name, stale);
    }
  };
  const fs::path out = scratch.path / "out";
  older_files(out);
  const batch_fixture::BatchResult one_job =
      batch_fixture::batch_run(batch_fixture::options_for({tiles.string()}, 15.0f, 1), out);
  ASSERT_EQ(one_job.status, 1);
  const std::map<std::string, std::string> expected = batch_fixture::whole_folder(out);
  ASSERT_EQ(expected.at("00003.log"), stale);
  ASSERT_EQ(expected.at("00002aa.dmf"), stale);
  ASSERT_TRUE(expected.count("00001aa.dmf"));
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    older_files(out);
    const batch_fixture::BatchResult many =
        batch_fixture::batch_run(batch_fixture::options_for({tiles.string()}, 15.0f, 8), out);
    EXPECT_EQ(many.status, 1);
    EXPECT_EQ(many.messages, one_job.messages);
    const std::map<std::string, std::string> left = batch_fixture::whole_folder(out);
    EXPECT_EQ(left.size(), expected.size());
    for (const auto& [name, bytes] : left) {
      EXPECT_TRUE(expected.count(name) && expected.at(name) == bytes) << name;
    }
    if (HasFailure()) break;
  }
}

}  // namespace

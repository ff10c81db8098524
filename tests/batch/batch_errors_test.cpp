// Nothing lost without a word: refusals before anything is written, and a
// run-time error in the middle of a batch.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "batch/batch_fixture.h"
#include "batch/random_tiles.h"

namespace {

using batch_fixture::Files;
using program_fixture::ScratchFolder;
namespace fs = std::filesystem;

std::string tile_at(int32_t north_degrees, int32_t west_degrees) {
  program_fixture::Tile tile = program_fixture::road_and_town_tile();
  tile.north_edge = (90 - north_degrees) * 36000;
  tile.south_edge = tile.north_edge + 180000;
  tile.west_edge = (180 - west_degrees) * 36000;
  tile.east_edge = tile.west_edge + 180000;
  return program_fixture::tile_bytes(tile);
}

TEST(BatchRefusals, TilesWhoseStemsClashAreRefusedBeforeAnythingIsWritten) {
  ScratchFolder scratch;
  fs::create_directories("a");
  fs::create_directories("b");
  program_fixture::write_file("a/N40W125.MAP", tile_at(40, 125));
  program_fixture::write_file("b/N45W125.MAP", tile_at(45, 125));
  program_fixture::write_file("b/N45W130.MAP", tile_at(45, 130));
  const std::string message =
      "dcw2dmf: a/N40W125.MAP and b/N45W125.MAP would both write the files of stem 'W125' "
      "(W125.log, W125aa.dmf, ...); nothing written\n";
  for (const std::vector<std::string>& operands :
       std::vector<std::vector<std::string>>{{"a/N40W125.MAP", "b"}, {"a", "b"}}) {
    const batch_fixture::BatchResult result = batch_fixture::batch_run(
        batch_fixture::options_for(operands, 30.0f, 4), scratch.path / "out");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.messages, message);
    EXPECT_FALSE(fs::exists(scratch.path / "out"));
  }
  // The same tile twice writes its files twice over: refused as well.
  const batch_fixture::BatchResult twice = batch_fixture::batch_run(
      batch_fixture::options_for({"b/N45W130.MAP", "b"}, 30.0f, 4), scratch.path / "out");
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.messages,
            "dcw2dmf: b/N45W130.MAP and b/N45W130.MAP would both write the files of stem 'W130' "
            "(W130.log, W130aa.dmf, ...); nothing written\n");
}

TEST(BatchRefusals, AMissingOrUnreadableOperandIsNamedBeforeAnythingIsWritten) {
  ScratchFolder scratch;
  program_fixture::write_file("N45W125.MAP", tile_at(45, 125));
  program_fixture::write_file("locked.map", tile_at(45, 130));
  ::chmod("locked.map", 0);
  const bool root = ::access("locked.map", R_OK) == 0;
  fs::create_directories("empty");
  std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"N45W125.MAP", "missing.MAP"}, "dcw2dmf: missing.MAP: No such file or directory\n"},
      {{"nowhere/"}, "dcw2dmf: nowhere/: No such file or directory\n"},
      {{"empty"}, "dcw2dmf: empty: no source map files (*.map) in this folder\n"},
      {{"N45W125.MAP", ""}, "dcw2dmf: '': No such file or directory\n"},
  };
  if (!root) cases.push_back({{"locked.map"}, "dcw2dmf: locked.map: Permission denied\n"});
  for (const auto& [operands, message] : cases) {
    const batch_fixture::BatchResult result = batch_fixture::batch_run(
        batch_fixture::options_for(operands, 30.0f, 2), scratch.path / "out");
    EXPECT_EQ(result.status, 2) << message;
    EXPECT_EQ(result.messages, message);
    EXPECT_FALSE(fs::exists(scratch.path / "out"));
    EXPECT_FALSE(fs::exists("W125.log"));
  }
}

// A random tile, then a tile whose south edge is the South Pole (at the radius
// 50 its third row spans the pole) with the points, then another random tile
// when asked for.
void write_pole_tiles(const fs::path& tiles, const std::vector<program_fixture::TilePoint>& points,
                      bool third) {
  fs::create_directories(tiles);
  program_fixture::Tile pole;
  pole.north_edge = 175 * 36000;
  pole.south_edge = 180 * 36000;
  pole.points = points;
  program_fixture::write_file(tiles / "TLA00001.MAP", random_tiles::random_tile(5, {}));
  program_fixture::write_file(tiles / "TLA00002.MAP", program_fixture::tile_bytes(pole));
  if (third) program_fixture::write_file(tiles / "TLA00003.MAP", random_tiles::random_tile(6, {}));
}

// A folder stands for all of its source map files, beyond the 92 the picker offers.
TEST(BatchFolders, AFolderOfMoreThan92TilesIsConvertedWhole) {
  ScratchFolder scratch;
  fs::create_directories("many");
  for (int i = 0; i < 100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "TLA%05d.MAP", i);
    program_fixture::write_file(fs::path("many") / name, tile_at(85, 125));
  }
  const batch_fixture::BatchResult batch = batch_fixture::batch_run(
      batch_fixture::options_for({"many"}, 50.0f, 4), scratch.path / "out");
  EXPECT_EQ(batch.status, 0) << batch.messages;
  EXPECT_EQ(batch.files.size(), 400u);  // three cells and a log each
  EXPECT_TRUE(batch.files.count("00099.log") && batch.files.count("00099ca.dmf"));
}

TEST(BatchRefusals, AnOutputFolderThatCannotBeMadeIsNamed) {
  ScratchFolder scratch;
  program_fixture::write_file("N45W125.MAP", tile_at(45, 125));
  program_fixture::write_file("taken", "");
  for (const char* output : {"taken", "taken/sub"}) {
    const batch_fixture::BatchResult result = batch_fixture::batch_run(
        batch_fixture::options_for({"N45W125.MAP"}, 30.0f, 2), scratch.path / output);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.messages,
              "dcw2dmf: " + (scratch.path / output).string() + ": Not a directory\n");
  }
  EXPECT_TRUE(whole_run::written_files().empty());
}

// Three tiles; the second one's third row spans the South Pole: the interactive
// run writes the first tile and the second one's cells before that row, then
// ends with "Overflow". The batch writes the same files, says which tile, and
// ends with status 1; the third tile is not begun.
TEST(BatchRunTimeErrors, ARowThatCannotBePlannedEndsTheBatchAfterTheCellsBeforeIt) {
  for (const int jobs : {1, 8}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    ScratchFolder scratch;
    const fs::path tiles = scratch.path / "tiles";
    write_pole_tiles(tiles, {{0xFF, 2000000, 6320000}, {10, 2010000, 6330000}}, true);
    const Files interactive = batch_fixture::interactive_run(tiles, "50", {}, 1);
    ASSERT_TRUE(interactive.count("00002ba.dmf"));
    ASSERT_FALSE(interactive.count("00002ca.dmf"));
    ASSERT_FALSE(interactive.count("00003.log"));
    const batch_fixture::BatchResult batch = batch_fixture::batch_run(
        batch_fixture::options_for({tiles.string()}, 50.0f, jobs), scratch.path / "out");
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.messages, "dcw2dmf: " + (tiles / "TLA00002.MAP").string() + ": Overflow\n");
    batch_fixture::expect_same_files(interactive, batch.files);
  }
}

// A point whose target coordinate is beyond 16 bits, in the second cell of the
// second tile: in the interactive run that cell's file holds what was written
// up to the error; the batch writes only whole files, and leaves that name as
// it was (here: no file).
TEST(BatchRunTimeErrors, AnOverflowInACellNamesTheCellsFile) {
  for (const int jobs : {1, 8}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    ScratchFolder scratch;
    const fs::path tiles = scratch.path / "tiles";
    write_pole_tiles(tiles, {{0xFF, 1990000, 6370000}, {10, 3980000, 6370000}}, false);
    Files interactive = batch_fixture::interactive_run(tiles, "50", {}, 1);
    ASSERT_EQ(interactive.erase("00002ba.dmf"), 1u);
    const batch_fixture::BatchResult batch = batch_fixture::batch_run(
        batch_fixture::options_for({tiles.string()}, 50.0f, jobs), scratch.path / "out");
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.messages, "dcw2dmf: " + (tiles / "TLA00002.MAP").string() + ": " +
                                  (scratch.path / "out/00002ba.dmf").string() + ": Overflow\n");
    batch_fixture::expect_same_files(interactive, batch.files);
  }
}

// A target map file that cannot be created (a folder of its name) in the middle
// of the second of three tiles: with one job the batch stops right there, as the
// interactive run does; with many, the other jobs stop after their current cell,
// every target map file written is complete and every log holds the lines of
// its cells up to the first one not done.
TEST(BatchRunTimeErrors, AFileThatCannotBeCreatedStopsEveryJobAfterItsCell) {
  for (const int jobs : {1, 8}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    ScratchFolder scratch;
    const fs::path tiles = scratch.path / "tiles";
    fs::create_directories(tiles);
    for (int i = 1; i <= 3; ++i) {
      program_fixture::write_file(tiles / ("TLA0000" + std::to_string(i) + ".MAP"),
                                  random_tiles::random_tile(20u + static_cast<uint32_t>(i), {}));
    }
    const Files whole =
        batch_fixture::batch_run(batch_fixture::options_for({tiles.string()}, 15.0f, 1),
                                 scratch.path / "whole")
            .files;
    fs::create_directories(tiles / "00002cb.dmf");
    fs::create_directories(scratch.path / "out/00002cb.dmf");
    const Files interactive = batch_fixture::interactive_run(tiles, "15", {}, 1);
    const batch_fixture::BatchResult batch = batch_fixture::batch_run(
        batch_fixture::options_for({tiles.string()}, 15.0f, jobs), scratch.path / "out");
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.messages, "dcw2dmf: " + (tiles / "TLA00002.MAP").string() + ": " +
                                  (scratch.path / "out/00002cb.dmf").string() +
                                  ": Path/File access error\n");
    if (jobs == 1) {
      batch_fixture::expect_same_files(interactive, batch.files);
      continue;
    }
    EXPECT_TRUE(batch.files.count("00001.log") && batch.files.count("00002ca.dmf"));
    for (const auto& [name, bytes] : batch.files) {
      ASSERT_TRUE(whole.count(name)) << name;
      const std::string& complete = whole.at(name);
      if (name.ends_with(".log")) {
        EXPECT_EQ(bytes, complete.substr(0, bytes.size())) << name;
        EXPECT_TRUE(bytes.ends_with("\r\n")) << name;
      } else {
        EXPECT_TRUE(bytes == complete) << name;
      }
    }
    const std::string& whole_log = whole.at("00002.log");
    EXPECT_EQ(batch.files.at("00002.log"), whole_log.substr(0, whole_log.find("00002cb.dmf")))
        << "the log ends with the line of the cell before the one that failed";
  }
}

// Files that cannot be created in two tiles of four: the batch ends with the
// error that comes first in conversion order, as the interactive run does,
// whichever job meets which error first. With one job the files are the
// interactive run's; with many they are too, and every other file written is
// complete (a tile's own cells may be converted ahead of the cells before them).
TEST(BatchRunTimeErrors, TheFirstErrorInConversionOrderEndsTheBatch) {
  struct Case {
    const char* why;
    std::vector<std::string> blocked;  // folders where these files would go
    std::string failing;               // the file the message names
  };
  const Case cases[] = {
      {"a later tile's cell blocked too", {"00004ab.dmf", "00002cb.dmf"}, "00002cb.dmf"},
      {"a later tile's first cell blocked too", {"00003aa.dmf", "00002db.dmf"}, "00002db.dmf"},
      {"a log that cannot be opened", {"00003.log", "00004bc.dmf"}, "00003.log"},
  };
  for (const Case& example : cases) {
    SCOPED_TRACE(example.why);
    ScratchFolder scratch;
    const fs::path tiles = scratch.path / "tiles";
    fs::create_directories(tiles);
    for (int i = 1; i <= 4; ++i) {  // the first two large: the others are read first
      program_fixture::write_file(
          tiles / ("TLA0000" + std::to_string(i) + ".MAP"),
          random_tiles::random_tile(40u + static_cast<uint32_t>(i), {}, i <= 2 ? 300000 : 1500));
    }
    const Files whole =
        batch_fixture::batch_run(batch_fixture::options_for({tiles.string()}, 15.0f, 1),
                                 scratch.path / "whole")
            .files;
    for (const std::string& name : example.blocked) fs::create_directories(tiles / name);
    const Files interactive = batch_fixture::interactive_run(tiles, "15", {}, 1);
    for (const int jobs : {1, 8}) {
      SCOPED_TRACE("jobs " + std::to_string(jobs));
      const fs::path out = scratch.path / ("out" + std::to_string(jobs));
      for (const std::string& name : example.blocked) fs::create_directories(out / name);
      const batch_fixture::BatchResult batch =
          batch_fixture::batch_run(batch_fixture::options_for({tiles.string()}, 15.0f, jobs), out);
      EXPECT_EQ(batch.status, 1);
      const std::string tile = "TLA0000" + example.failing.substr(4, 1) + ".MAP";
      EXPECT_EQ(batch.messages, "dcw2dmf: " + (tiles / tile).string() + ": " + out.string() + "/" +
                                    example.failing + ": Path/File access error\n");
      if (jobs == 1) {
        batch_fixture::expect_same_files(interactive, batch.files);
        continue;
      }
      for (const auto& [name, bytes] : interactive) {
        ASSERT_TRUE(batch.files.count(name)) << name;
        EXPECT_TRUE(batch.files.at(name) == bytes) << name;
      }
      for (const auto& [name, bytes] : batch.files) {
        if (interactive.count(name)) continue;
        ASSERT_TRUE(whole.count(name)) << name;
        const std::string& complete = whole.at(name);
        EXPECT_TRUE(name.ends_with(".log") ? complete.starts_with(bytes) : bytes == complete)
            << name;
      }
    }
  }
}

}  // namespace

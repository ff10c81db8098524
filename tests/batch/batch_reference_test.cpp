// The batch against the interactive program: the same tiles in the same order,
// at the same radius and with the same feature choices, give the same target map
// files and logs byte for byte, with one job and with many.
#include <gtest/gtest.h>

#include "batch/batch_fixture.h"
#include "batch/random_tiles.h"

namespace {

using batch_fixture::Files;
using program_fixture::ScratchFolder;
namespace fs = std::filesystem;

// The batch over the folder with each job count gives the files of the interactive run.
void expect_batch_as_interactive(const fs::path& tiles, const BatchOptions& options,
                                 const Files& interactive) {
  for (const int jobs : {1, 8, 3}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    BatchOptions with_jobs = options;
    with_jobs.jobs = jobs;
    const fs::path output = fs::current_path() / ("out-" + std::to_string(jobs));
    const batch_fixture::BatchResult batch = batch_fixture::batch_run(with_jobs, output);
    EXPECT_EQ(batch.status, 0);
    EXPECT_EQ(batch.messages, "");
    batch_fixture::expect_same_files(interactive, batch.files);
  }
  (void)tiles;
}

TEST(BatchReference, DemoTilesAtTheSmallRadiusOfDenseAreas) {
  ScratchFolder scratch;
  const fs::path tiles = scratch.path / "tiles";
  batch_fixture::write_demo_tiles(tiles);
  const Files interactive = batch_fixture::interactive_run(tiles, "7.5");
  ASSERT_GT(interactive.size(), 700u);
  expect_batch_as_interactive(tiles, batch_fixture::options_for({tiles.string()}, 7.5f, 1),
                              interactive);
}

// Rows and colours changed on the feature screen, and the same choices on the
// command line: RD in colour 0, P/O and RR left out, ST in colour 5, TO taken in
// colour 9.
TEST(BatchReference, FeatureChoicesGiveTheTableTheScreenWrites) {
  ScratchFolder scratch;
  const fs::path tiles = scratch.path / "tiles";
  batch_fixture::write_demo_tiles(tiles);
  const std::string down = std::string("\0", 1) + static_cast<char>(kKeyDown);
  const std::string right = std::string("\0", 1) + static_cast<char>(kKeyRight);
  batch_fixture::FeatureKeys keys{{right, right, right, right, down, down, "S", down, "S", down,
                                   right, right, down, "S", right, right, "\r"}};
  const Files interactive = batch_fixture::interactive_run(tiles, "30", keys);
  const ParsedCommand command =
      parse_command_line({"convert", "-r", "30", "--features", "rd,PP,ST,TO", "--colour", "RD=0",
                          "--colour=ST=5", "--colour", "TO=9", tiles.string()},
                         1);
  ASSERT_EQ(command.action, CommandAction::convert) << command.message;
  expect_batch_as_interactive(tiles, command.options, interactive);
}

// Several random tiles in a row, malformed ones among them: the polyline state
// carried from cell to cell and tile to tile is found for every cell before the
// jobs convert them at once.
TEST(BatchReference, RandomTilesInARowMalformedOnesAmongThem) {
  using random_tiles::TileKind;
  for (const uint32_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ScratchFolder scratch;
    const fs::path tiles = scratch.path / "tiles";
    fs::create_directories(tiles);
    const std::vector<TileKind> kinds = {
        TileKind::ordinary,          TileKind::no_start_record_first,
        TileKind::ordinary,          TileKind::no_point_records,
        TileKind::counts_beyond_end, TileKind::ordinary,
        TileKind::cut_short,         TileKind::ordinary};
    for (size_t i = 0; i < kinds.size(); ++i) {
      const std::string name = "TLA0000" + std::to_string(i) + ".MAP";
      program_fixture::write_file(
          tiles / name, random_tiles::random_tile(seed * 100 + static_cast<uint32_t>(i), kinds[i]));
    }
    const std::string radius = seed == 12u ? "50" : "15";
    const Files interactive = batch_fixture::interactive_run(tiles, radius);
    expect_batch_as_interactive(
        tiles, batch_fixture::options_for({tiles.string()}, std::stof(radius), 1), interactive);
  }
}

// Tiles whose first cell holds records before their first start record, each
// after an ordinary tile: those records take the colour and flag that the tile
// before leaves, which the jobs find when the tile before has been read.
TEST(BatchReference, TheStateATileLeavesReachesTheFirstCellOfTheNext) {
  using random_tiles::TileKind;
  ScratchFolder scratch;
  const fs::path tiles = scratch.path / "tiles";
  fs::create_directories(tiles);
  for (uint32_t i = 0; i < 8; ++i) {
    const TileKind kind = i % 2 == 0 ? TileKind::ordinary : TileKind::leading_records_in_first_cell;
    program_fixture::write_file(tiles / ("TLA0000" + std::to_string(i) + ".MAP"),
                                random_tiles::random_tile(700 + i, kind));
  }
  const Files interactive = batch_fixture::interactive_run(tiles, "15");
  expect_batch_as_interactive(tiles, batch_fixture::options_for({tiles.string()}, 15.0f, 1),
                              interactive);
}

// Files named one by one keep the entries the picker gives them in their folder,
// short forms of long names included, and so the stems of their files.
TEST(BatchReference, FilesNamedOneByOneAsThePickerListsThem) {
  ScratchFolder scratch;
  const fs::path tiles = scratch.path / "tiles";
  fs::create_directories(tiles);
  const std::vector<std::string> names = {"N45W125.MAP", "long_name_one.map", "long_name_two.map"};
  for (size_t i = 0; i < names.size(); ++i) {
    program_fixture::write_file(tiles / names[i],
                                random_tiles::random_tile(40u + static_cast<uint32_t>(i), {}));
  }
  const Files interactive = batch_fixture::interactive_run(tiles, "30");
  ASSERT_TRUE(interactive.count("g_n~2.log"));
  std::vector<std::string> operands;
  for (const std::string& name : names) operands.push_back((tiles / name).string());
  const fs::path output = scratch.path / "out";
  const batch_fixture::BatchResult batch =
      batch_fixture::batch_run(batch_fixture::options_for(operands, 30.0f, 4), output);
  EXPECT_EQ(batch.status, 0) << batch.messages;
  batch_fixture::expect_same_files(interactive, batch.files);
}

}  // namespace

// Parts of tiles (--cells, --bbox), dry runs and --no-clobber: every file a part
// writes is the same cell's file of a whole run, its log the head lines and
// those cells' lines; a dry run lists the files a real run writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <thread>

#include "batch/batch_fixture.h"
#include "batch/random_tiles.h"
#include "overview/tile_overview.h"
#include "platform/folder_lock.h"

namespace {

using batch_fixture::Files;
using program_fixture::ScratchFolder;
using random_tiles::TileKind;
namespace fs = std::filesystem;

constexpr std::size_t kHeadLines = 2;

std::vector<std::string> crlf_split(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The files a part of the whole run must leave: the wanted cells' files as the
// whole run wrote them, and for each tile with a wanted cell its log's head
// lines followed by the lines of those cells.
Files expected_part(const Files& whole, const std::set<std::string>& wanted) {
  Files part;
  for (const auto& [name, bytes] : whole) {
    if (!name.ends_with(".log")) continue;
    const std::vector<std::string> lines = crlf_split(bytes);
    std::string log;
    bool any = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string file = lines[i].substr(0, lines[i].find(' '));
      const bool keep = i < kHeadLines || wanted.contains(file);
      if (keep) log += lines[i] + "\r\n";
      any = any || (i >= kHeadLines && keep);
    }
    if (any) part[name] = log;
  }
  for (const std::string& name : wanted) part[name] = whole.at(name);
  return part;
}

std::string letters_of(const std::string& dmf_name) {
  return dmf_name.substr(dmf_name.size() - 6, 2);
}

// The cells of every tile of the folder at the radius, from the planner.
std::vector<GridCell> every_cell(const fs::path& tiles, float radius) {
  std::vector<GridCell> cells;
  for (const auto& entry : fs::directory_iterator(tiles)) {
    SourceMapReader reader = open_source_map(entry.path().string());
    const SourceMapHeader header = read_header(reader);
    const std::string stem = entry.path().stem().string().substr(3, 5);
    for (int16_t r = 1; r <= row_count(radius); ++r) {
      const GridRow row = plan_row(header.north_edge, radius, r);
      for (int16_t c = 1; c <= row.column_count; ++c)
        cells.push_back(plan_cell(row, header.west_edge, radius, stem, c));
    }
  }
  return cells;
}

struct RandomTiles {
  ScratchFolder scratch;
  fs::path tiles = scratch.path / "tiles";
  Files whole;
  float radius = 15.0f;
};

// Five random tiles, malformed ones among them, and the whole run over them.
void make_random_tiles(RandomTiles& made, uint32_t seed) {
  fs::create_directories(made.tiles);
  const std::vector<TileKind> kinds = {TileKind::ordinary, TileKind::leading_records_in_first_cell,
                                       TileKind::counts_beyond_end, TileKind::ordinary,
                                       TileKind::no_start_record_first};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    program_fixture::write_file(
        made.tiles / ("TLA0000" + std::to_string(i) + ".MAP"),
        random_tiles::random_tile(seed + static_cast<uint32_t>(i), kinds[i]));
  }
  const batch_fixture::BatchResult whole =
      batch_fixture::batch_run(batch_fixture::options_for({made.tiles.string()}, made.radius, 1),
                               made.scratch.path / "whole");
  ASSERT_EQ(whole.status, 0) << whole.messages;
  made.whole = whole.files;
}

// Returns how many target map files the part holds.
std::size_t expect_part(const RandomTiles& made, BatchOptions options,
                        const std::set<std::string>& wanted, const fs::path& output) {
  const batch_fixture::BatchResult part = batch_fixture::batch_run(options, output);
  if (wanted.empty()) {
    EXPECT_EQ(part.status, 2);
    EXPECT_EQ(part.messages,
              "dcw2dmf: no cell of the tiles is in the part asked for (--cells, --bbox); nothing "
              "written\n");
    EXPECT_FALSE(fs::exists(output));
    return 0;
  }
  EXPECT_EQ(part.status, 0) << part.messages;
  batch_fixture::expect_same_files(expected_part(made.whole, wanted), part.files);
  return wanted.size();
}

TEST(BatchPart, RandomCellRangesGiveTheWholeRunsFiles) {
  for (const uint32_t seed : {40u, 50u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomTiles made;
    make_random_tiles(made, seed);
    std::mt19937 random(seed);
    const std::vector<GridCell> cells = every_cell(made.tiles, made.radius);
    std::size_t compared = 0;
    for (int trial = 0; trial < 6; ++trial) {
      std::string first = letters_of(cells[random() % cells.size()].target_file_name);
      std::string last = letters_of(cells[random() % cells.size()].target_file_name);
      if (last < first) std::swap(first, last);
      const int jobs = std::array{1, 2, 5}[static_cast<std::size_t>(trial % 3)];
      SCOPED_TRACE(first + "-" + last + " jobs " + std::to_string(jobs));
      std::set<std::string> wanted;
      for (const auto& [name, bytes] : made.whole) {
        const std::string letters = name.ends_with(".dmf") ? letters_of(name) : "";
        if (!letters.empty() && letters >= first && letters <= last) wanted.insert(name);
      }
      const ParsedCommand command = parse_command_line(
          {"convert", "-r", "15", "--cells", first + "-" + last, made.tiles.string()}, jobs);
      ASSERT_EQ(command.action, CommandAction::convert) << command.message;
      compared += expect_part(made, command.options, wanted,
                              made.scratch.path / ("cells" + std::to_string(trial)));
    }
    EXPECT_GT(compared, 20u);
  }
}

TEST(BatchPart, RandomBoxesGiveTheWholeRunsFiles) {
  for (const uint32_t seed : {60u, 70u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomTiles made;
    make_random_tiles(made, seed);
    std::mt19937 random(seed);
    const std::vector<GridCell> cells = every_cell(made.tiles, made.radius);
    auto degrees = [&](double low, double high) {
      return std::uniform_real_distribution<double>(low, high)(random);
    };
    std::size_t compared = 0;
    for (int trial = 0; trial < 8; ++trial) {
      // Around a random cell's centre, up to three degrees each way.
      const GridCell& around = cells[random() % cells.size()];
      const double west = std::max(-around.centre_longitude - degrees(0.01, 3), -180.0);
      const double east = -around.centre_longitude + degrees(0.01, 3);
      const double south = around.centre_latitude - degrees(0.01, 3);
      const double north = around.centre_latitude + degrees(0.01, 3);
      char box[128];
      std::snprintf(box, sizeof box, "%.4f,%.4f,%.4f,%.4f", west, south, east, north);
      const int jobs = std::array{5, 1, 2}[static_cast<std::size_t>(trial % 3)];
      SCOPED_TRACE(std::string(box) + " jobs " + std::to_string(jobs));
      double w = 0, s = 0, e = 0, n = 0;
      std::sscanf(box, "%lf,%lf,%lf,%lf", &w, &s, &e, &n);
      std::set<std::string> wanted;
      for (const GridCell& cell : cells) {
        // East and north positive; a cell that only touches the box is not in it.
        const double cell_west = -cell.left_longitude, cell_east = -cell.east_longitude;
        const double cell_north = 90.0 - cell.top / 36000.0,
                     cell_south = 90.0 - cell.bottom / 36000.0;
        if (cell_west < e && cell_east > w && cell_south < n && cell_north > s)
          wanted.insert(cell.target_file_name);
      }
      const ParsedCommand command =
          parse_command_line({"convert", "-r", "15", "--bbox", box, made.tiles.string()}, jobs);
      ASSERT_EQ(command.action, CommandAction::convert) << command.message;
      compared += expect_part(made, command.options, wanted,
                              made.scratch.path / ("box" + std::to_string(trial)));
    }
    EXPECT_GT(compared, 20u);
  }
}

// Every file of a folder, as names.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct DryRun {
  int status = -1;
  std::vector<std::string> lines;
  std::string messages;
};

DryRun dry_run(BatchOptions options) {
  options.dry_run = true;
  BatchContext context;
  context.clock = whole_run::kClock;
  context.messages = std::tmpfile();
  context.listing = std::tmpfile();
  DryRun run;
  run.status = run_batch(options, context);
  const std::string listing = batch_fixture::read_back(context.listing);
  run.messages = batch_fixture::read_back(context.messages);
  for (std::size_t at = 0; at < listing.size(); at = listing.find('\n', at) + 1)
    run.lines.push_back(listing.substr(at, listing.find('\n', at) - at));
  return run;
}

// The dry run writes nothing and lists, in the order they are written, the
// files the real run then writes; after it, each marked as there.
TEST(BatchDryRun, TheListIsWhatARealRunWrites) {
  ScratchFolder scratch;
  batch_fixture::write_demo_tiles("demo");
  std::vector<std::vector<std::string>> cases = {
      {"convert", "-r", "30", "demo"},
      {"convert", "-r", "15", "--cells", "BC-dA", "-j", "3", "demo/S35E150.MAP",
       "demo/N45W125.MAP"},
      {"convert", "-r", "7.5", "--bbox=-124.5,40.2,-123,41", "demo"},
  };
  if (tile_overview_available()) cases.push_back({"convert", "-r", "50", "--overview", "demo"});
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    ParsedCommand command = parse_command_line(cases[i], 2);
    ASSERT_EQ(command.action, CommandAction::convert) << command.message;
    const std::string output = "out" + std::to_string(i);
    command.options.output_folder = output;
    command.options.quiet = true;
    const DryRun before = dry_run(command.options);
    EXPECT_EQ(before.status, 0) << before.messages;
    EXPECT_EQ(before.messages, "");
    EXPECT_FALSE(fs::exists(output)) << "a dry run makes nothing";
    const batch_fixture::BatchResult real = batch_fixture::batch_run(command.options, output);
    ASSERT_EQ(real.status, 0) << real.messages;
    std::vector<std::string> listed;
    for (const std::string& line : before.lines) {
      EXPECT_EQ(line.rfind(output + "/", 0), 0u) << line;
      listed.push_back(line.substr(output.size() + 1));
    }
    std::vector<std::string> sorted = listed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, names_in(output));
    // Each tile's log first, then its target map files in conversion order.
    for (std::size_t at = 0; at < listed.size(); ++at) {
      if (!listed[at].ends_with(".dmf")) continue;
      const std::string stem = listed[at].substr(0, listed[at].size() - 6);
      EXPECT_TRUE(at > 0 && (listed[at - 1] == stem + ".log" || listed[at - 1] < listed[at]))
          << listed[at];
    }
    const DryRun after = dry_run(command.options);
    ASSERT_EQ(after.lines.size(), before.lines.size());
    for (std::size_t at = 0; at < after.lines.size(); ++at)
      EXPECT_EQ(after.lines[at], before.lines[at] + " (exists)");
  }
}

// A box that only touches a cell's edge leaves the cell out; one a hair over
// it takes the cell in.
TEST(BatchDryRun, ABoxThatOnlyTouchesACellLeavesItOut) {
  ScratchFolder scratch;
  batch_fixture::write_demo_tiles("demo");
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"-125,44,-124.9,45", {"W125.log", "W125aa.dmf"}},
      {"-125,43.999,-124.9,45", {"W125.log", "W125aa.dmf", "W125ba.dmf"}},
      {"-130,44.5,-125,45", {}},
  };
  for (const auto& [box, files] : cases) {
    ParsedCommand command =
        parse_command_line({"convert", "-r", "30", "--bbox", box, "demo/N45W125.MAP"}, 1);
    ASSERT_EQ(command.action, CommandAction::convert) << command.message;
    command.options.quiet = true;
    const DryRun run = dry_run(command.options);
    EXPECT_EQ(run.status, files.empty() ? 2 : 0) << box;
    EXPECT_EQ(run.lines, files) << box;
  }
}

// An output folder named with control bytes: the listing shows them as \ooo,
// so that no name acts on the terminal it is listed on.
TEST(BatchDryRun, NamesAreListedSafely) {
  ScratchFolder scratch;
  batch_fixture::write_demo_tiles("demo");
  ParsedCommand command = parse_command_line({"convert", "-r", "30", "--bbox", "-125,44,-124.9,45",
                                              "-o", "o\x1b]0;x\x07ut", "demo/N45W125.MAP"},
                                             1);
  ASSERT_EQ(command.action, CommandAction::convert) << command.message;
  command.options.quiet = true;
  const DryRun run = dry_run(command.options);
  EXPECT_EQ(run.status, 0) << run.messages;
  const std::vector<std::string> expected = {"o\\033]0;x\\007ut/W125.log",
                                             "o\\033]0;x\\007ut/W125aa.dmf"};
  EXPECT_EQ(run.lines, expected);
}

TEST(BatchDryRun, NoClobberRefusesBeforeWritingAnything) {
  ScratchFolder scratch;
  batch_fixture::write_demo_tiles("demo");
  fs::create_directories("out");
  program_fixture::write_file("out/W125bb.dmf", "mine");
  BatchOptions options = batch_fixture::options_for({"demo"}, 30.0f, 2);
  options.no_clobber = true;
  const batch_fixture::BatchResult refused = batch_fixture::batch_run(options, "out");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.messages,
            "dcw2dmf: out/W125bb.dmf: the file exists (--no-clobber); nothing written\n");
  EXPECT_EQ(names_in("out"), std::vector<std::string>{"W125bb.dmf"});
  // A part that leaves that file out goes ahead; without the option it is replaced.
  options.selection.cells = CellRange{'c', 'a', 'z', 'z'};
  EXPECT_EQ(batch_fixture::batch_run(options, "out").status, 0);
  EXPECT_EQ(program_fixture::read_file("out/W125bb.dmf"), "mine");
  options.no_clobber = false;
  options.selection = {};
  EXPECT_EQ(batch_fixture::batch_run(options, "out").status, 0);
  EXPECT_NE(program_fixture::read_file("out/W125bb.dmf"), "mine");
}

// A batch waiting for the output folder checks again once it holds it: the files
// the batch before it wrote meanwhile are not replaced.
TEST(BatchDryRun, NoClobberLooksAgainOnceTheFolderIsHeld) {
  ScratchFolder scratch;
  batch_fixture::write_demo_tiles("demo");
  fs::create_directories("out");
  FolderLock held;
  ASSERT_EQ(lock_folder("out", false, held), LockResult::locked);
  BatchOptions options = batch_fixture::options_for({"demo/N45W125.MAP"}, 30.0f, 2);
  options.no_clobber = true;
  batch_fixture::BatchResult result;
  std::thread waiting([&] { result = batch_fixture::batch_run(options, "out"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the batch waits for the lock
  program_fixture::write_file("out/W125bb.dmf", "theirs");
  unlock_folder(held);
  waiting.join();
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.messages,
            "dcw2dmf: out/W125bb.dmf: the file exists (--no-clobber); nothing written\n");
  EXPECT_EQ(names_in("out"), std::vector<std::string>{"W125bb.dmf"});
  EXPECT_EQ(program_fixture::read_file("out/W125bb.dmf"), "theirs");
}

}  // namespace

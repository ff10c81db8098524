// Whole runs that end in a run-time error: the error display on the screen that
// was showing, exit status 1, and on disk every target map file finished before
// the fault complete, the files of later cells untouched.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/fatal_error.h"
#include "robustness/whole_run.h"

namespace {

namespace fs = std::filesystem;
using program_fixture::crlf_lines;
using program_fixture::first_lines;
using program_fixture::KeyScript;
using program_fixture::padded;
using program_fixture::ScratchFolder;
using whole_run::expect_error_display;
using whole_run::run_typed_ahead;
using whole_run::set_up;
using whole_run::WholeRun;

// The road and town tile at the radius 50: the cells aa, ba and ca.
const std::vector<std::string> kCellFiles = {"DEFGHaa.dmf", "DEFGHba.dmf", "DEFGHca.dmf"};
const std::string kLogName = "DEFGH.log";
// Placed in target files before a run; a file that still holds it afterwards was neither truncated
// nor written.
const std::string kStale = "left by an earlier run\r\n";

std::string road_tile_bytes() {
  return program_fixture::tile_bytes(program_fixture::road_and_town_tile());
}

// A folder cannot be opened for writing, a read-only file refuses everyone but root, and the
// device is a link to /dev/full, which Linux lets a program open but where writes fail as on a
// full disk.
enum class Obstacle { folder, read_only_file, device };

// Puts something in the way of the file of that name.
void put_obstacle(Obstacle obstacle, const std::string& name) {
  switch (obstacle) {
    case Obstacle::folder:
      fs::create_directory(name);
      return;
    case Obstacle::read_only_file:
      // Written before the chmod, which would refuse the write; mode 0444 keeps it readable for
      // expect_obstacle_kept.
      program_fixture::write_file(name, kStale);
      ::chmod(name.c_str(), 0444);
      return;
    case Obstacle::device:
      fs::create_symlink("/dev/full", name);
      return;
  }
}

void expect_obstacle_kept(Obstacle obstacle, const std::string& name) {
  switch (obstacle) {
    case Obstacle::folder:
      EXPECT_TRUE(fs::is_directory(name)) << name;
      return;
    case Obstacle::read_only_file:
      EXPECT_EQ(program_fixture::read_file(name), kStale) << name;
      return;
    case Obstacle::device:
      // Looks at the link itself, not its target. read_symlink throws if the name is no longer a
      // link, so replacing the link with a regular file fails the test too.
      EXPECT_EQ(fs::read_symlink(name), "/dev/full") << name;
      return;
  }
}

struct FileFault {
  const char* name;
  Obstacle obstacle;
  std::string blocked;  // the file name in the way
  const char* message;
  int finished_cells;  // cells whose key wait was passed before the fault
  // The 1-based row where the error display starts. It takes three rows, so 40 on the 43-row
  // screen leaves the status line on row 43 alone.
  int message_row;
};

// One run of the road tile with the obstacle, compared with an undisturbed run.
void check_file_fault(const FileFault& fault) {
  SCOPED_TRACE(fault.name);
  // Supplies the complete bytes that finished files must match. If it fails, the ASSERT leaves
  // only this function, and a caller's loop goes on with its next fault.
  const WholeRun reference = whole_run::convert_whole_tile(road_tile_bytes(), 3);
  ASSERT_EQ(reference.status, 0);

  ScratchFolder scratch;
  program_fixture::write_file("ABCDEFGH.MAP", road_tile_bytes());
  for (const std::string& name : kCellFiles) {
    // The blocked name stays free, because put_obstacle could not create a folder or a link over
    // an existing file.
    if (name != fault.blocked) program_fixture::write_file(name, kStale);
  }
  put_obstacle(fault.obstacle, fault.blocked);

  Console console = make_console();
  KeyScript keys{console};
  // After the prompts, Enter picks the tile and the space passes the header summary. With one
  // finished cell, one more space passes DEFGHaa.dmf and the last one leaves the error display.
  set_up(keys).type("\r").type(" ");
  keys.type(std::string(static_cast<size_t>(fault.finished_cells), ' '));
  keys.type(" ");  // the error display's key
  const WholeRun run = run_typed_ahead(console);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.keys_left, 0u);
  // There is one snapshot per key wait, so equal counts mean that the fault came at the expected
  // wait and that the last snapshot is the error display.
  ASSERT_EQ(static_cast<int>(run.snapshots.size()), keys.waits);
  expect_error_display(run.snapshots.back(), fault.message, fault.message_row);

  std::set<std::string> expected_names;
  for (int cell = 0; cell < 3; ++cell) {
    const std::string& name = kCellFiles[static_cast<size_t>(cell)];
    if (name == fault.blocked) continue;
    expected_names.insert(name);
    // With one finished cell and DEFGHba.dmf blocked, DEFGHaa.dmf must equal the reference and
    // DEFGHca.dmf must still be stale. With the log blocked no cell is finished, so even
    // DEFGHaa.dmf stays stale: the log is opened before the first target map.
    const std::string& expected = cell < fault.finished_cells ? reference.files.at(name) : kStale;
    EXPECT_EQ(run.files.count(name) ? run.files.at(name) : "(missing)", expected) << name;
  }
  if (fault.blocked != kLogName) {
    expected_names.insert(kLogName);
    // Two heading lines, then one line per finished cell; the cell that failed has none.
    EXPECT_EQ(run.files.count(kLogName) ? run.files.at(kLogName) : "(missing)",
              first_lines(reference.files.at(kLogName), 2 + fault.finished_cells));
  }
  // Of the obstacles only the read-only file is expected in run.files; a folder or a device link
  // is not listed there. Comparing whole sets also catches stray files.
  if (fault.obstacle == Obstacle::read_only_file) expected_names.insert(fault.blocked);
  std::set<std::string> names;
  for (const auto& [name, bytes] : run.files) names.insert(name);
  EXPECT_EQ(names, expected_names);
  expect_obstacle_kept(fault.obstacle, fault.blocked);
}

TEST(FileFaults, NamesThatCannotBeCreatedOrWritten) {
  const FileFault faults[] = {
      {"the second target map's name is a folder", Obstacle::folder, "DEFGHba.dmf",
       kPathFileAccessError, 1, 40},
      {"the log's name is a folder", Obstacle::folder, kLogName, kPathFileAccessError, 0, 14},
      {"the second target map's name is a device", Obstacle::device, "DEFGHba.dmf",
       kPathFileAccessError, 1, 40},
      {"the log's name is a device", Obstacle::device, kLogName, kPathFileAccessError, 0, 14},
  };
  for (const FileFault& fault : faults) check_file_fault(fault);
}

TEST(FileFaults, ReadOnlyTargetMapOfThatName) {
  // Skipping leaves the whole test, so this case stands apart from the obstacles that stop root as
  // well.
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions are not enforced for root";
  check_file_fault({"the second target map's name is a read-only file", Obstacle::read_only_file,
                    "DEFGHba.dmf", kPathFileAccessError, 1, 40});
}

// The picker's screen, cleared and showing only the error display.
TEST(FileFaults, MapFolderWithoutSourceMaps) {
  struct FolderCase {
    const char* name;
    const char* reply;
  };
  for (const FolderCase& folder : {FolderCase{"a folder that does not exist", "nosuch/"},
                                   FolderCase{"a folder without a .map file", "empty/"},
                                   FolderCase{"a name prefix that nothing matches", "ZZ"}}) {
    SCOPED_TRACE(folder.name);
    ScratchFolder scratch;
    fs::create_directory("empty");
    // Near misses that the listing must pass over: another extension, a hidden file with valid
    // tile bytes, and an extension that merely begins with MAP.
    program_fixture::write_file("empty/ABCDEFGH.TXT", "");
    program_fixture::write_file("empty/.HIDDEN.MAP", road_tile_bytes());
    program_fixture::write_file("empty/ABCDEFGH.MAPS", "");
    // A valid tile in the current folder, so falling back to that folder, or ignoring the prefix
    // ZZ, would find a map and miss the error.
    program_fixture::write_file("ABCDEFGH.MAP", road_tile_bytes());
    Console console = make_console();
    KeyScript keys{console};
    // The one key after the prompts belongs to the error display, as the picker fails before it
    // waits for a choice.
    set_up(keys, folder.reply).type(" ");
    const WholeRun run = run_typed_ahead(console);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.keys_left, 0u);
    const ScreenSnapshot& shown = run.snapshots.back();
    EXPECT_EQ(shown.rows, 43);
    expect_error_display(shown, kFileNotFound, 2);
    // Together with the loop below this leaves only rows 2 to 4 for text, the error display
    // itself.
    for (int row : {1, 5}) EXPECT_EQ(shown.lines[static_cast<size_t>(row - 1)], padded("", 80));
    for (int row = 6; row <= 43; ++row) {
      EXPECT_EQ(shown.lines[static_cast<size_t>(row - 1)], padded("", 80)) << "row " << row;
    }
    EXPECT_TRUE(run.files.empty());
  }
}

TEST(FileFaults, SourceMapThatIsAFolder) {
  ScratchFolder scratch;
  fs::create_directory("ABCDEFGH.MAP");
  Console console = make_console();
  KeyScript keys{console};
  // The picker lists the folder because of its name, and Enter picks it. Opening it fails before
  // any header summary, so the space goes to the error display.
  set_up(keys).type("\r").type(" ");
  const WholeRun run = run_typed_ahead(console);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.keys_left, 0u);
  const ScreenSnapshot& shown = run.snapshots.back();
  EXPECT_EQ(shown.lines[0], padded("ABCDEFGH.MAP      STOP", 80));
  EXPECT_EQ(shown.lines[1], padded("USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE", 80));
  EXPECT_EQ(shown.lines[2], padded("", 80));
  expect_error_display(shown, kPathFileAccessError, 4);
  for (int row = 7; row <= 43; ++row) {
    EXPECT_EQ(shown.lines[static_cast<size_t>(row - 1)], padded("", 80)) << "row " << row;
  }
  EXPECT_TRUE(run.files.empty());
}

// A tile whose south edge is the South Pole: at the radius 50 its third row
// spans the pole, where a cell is wider than any 32-bit raw longitude.
program_fixture::Tile south_pole_tile() {
  program_fixture::Tile tile;
  // Edges count from the North Pole, 36000 units to a degree: 175 degrees is latitude -85 and 180
  // is the pole. Rows are 100 nautical miles high at the radius 50, so the third runs from
  // -88.3333 to -90.
  tile.north_edge = 175 * 36000;
  tile.south_edge = 180 * 36000;
  return tile;
}

// The complete file of a cell without points. The first line is the cell's north edge and the
// fourth its centre, 50 nautical miles or 0.8333 degrees further south; the last line is written
// only when the cell is finished.
const std::vector<std::string> kSouthCellA = {"-85.0000,",  " 125.0000,", "  840.00,",
                                              " -85.8333,", " 105.8910,", "   50.00,",
                                              "0,Reservd",  "*DEFGHaa.",  "   0,  -1"};
const std::vector<std::string> kSouthCellB = {"-86.6667,",  " 125.0000,", "  840.00,",
                                              " -87.5000,", "  86.7990,", "   50.00,",
                                              "0,Reservd",  "*DEFGHba.",  "   0,  -1"};

TEST(OverflowFaults, CellSpanningThePoleEndsTheRunAfterTheCellsBeforeIt) {
  const WholeRun run =
      whole_run::convert_until_fault(program_fixture::tile_bytes(south_pole_tile()), 2);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.keys_left, 0u);
  const ScreenSnapshot& shown = run.snapshots.back();
  expect_error_display(shown, kOverflow, 40);
  // The snapshot before the last is the key wait of DEFGHba.dmf.
  EXPECT_EQ(shown.lines[42], run.snapshots[run.snapshots.size() - 2].lines[42])
      << "the last cell's status line stays";

  const std::map<std::string, std::string> expected = {
      {"DEFGHaa.dmf", crlf_lines(kSouthCellA)},
      {"DEFGHba.dmf", crlf_lines(kSouthCellB)},
      {"DEFGH.log", crlf_lines({"Processing log for ABCDEFGH.MAP           12-23-2026    09:53:07",
                                "File         pts    labs  lat        long",
                                "DEFGHaa.dmf     0     0 -85.000   125.000",
                                "DEFGHba.dmf     0     0 -86.667   125.000"})},
  };
  // Comparing the whole map also shows that no DEFGHca.dmf was created: the overflow comes before
  // the third cell's file.
  EXPECT_EQ(run.files, expected);
}

// Near the pole a cell is so wide that a point far east in it has a target x
// beyond 16 bits: the second point of a polyline is written untested.
TEST(OverflowFaults, PointBeyondSixteenBitsEndsTheRunInTheCellBeingWritten) {
  program_fixture::Tile tile = south_pole_tile();
  // Both points lie at latitude -86.94, in the second row. With 840 target units to a degree, the
  // first, 10,000 raw units from the cell's corner, lands at 233; the second, 2,000,000 units east
  // of the corner, would land at 46,666, above the 32,767 that 16 bits hold.
  tile.points = {{0xFF, 1990000, 6370000}, {10, 3980000, 6370000}};
  const WholeRun run = whole_run::convert_until_fault(program_fixture::tile_bytes(tile), 1);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.keys_left, 0u);
  const ScreenSnapshot& shown = run.snapshots.back();
  expect_error_display(shown, kOverflow, 40);
  // While a cell is being written, the status line holds just its file name.
  EXPECT_EQ(shown.lines[42], padded("DEFGHba.dmf", 80));

  // The cell's closing line is missing and the first point is the last thing written. These bytes
  // must reach the disk although the run ends in an error, while the log gets no line for the
  // unfinished cell.
  std::vector<std::string> written_so_far(kSouthCellB.begin(), kSouthCellB.end() - 1);
  written_so_far.insert(written_so_far.end(), {"   0,   0", "  12,vec   1", "  233,  233"});
  const std::map<std::string, std::string> expected = {
      {"DEFGHaa.dmf", crlf_lines(kSouthCellA)},
      {"DEFGHba.dmf", crlf_lines(written_so_far)},
      {"DEFGH.log", crlf_lines({"Processing log for ABCDEFGH.MAP           12-23-2026    09:53:07",
                                "File         pts    labs  lat        long",
                                "DEFGHaa.dmf     0     0 -85.000   125.000"})},
  };
  EXPECT_EQ(run.files, expected);
}

}  // namespace

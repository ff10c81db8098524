// The whole program on a headless console: the title and folder prompt, the
// map folder reply, a conversion from the picker to the final key, the end on
// the STOP entry, and the run-time error display.
#include "driver/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace {

using program_fixture::colour_row;
using program_fixture::crlf_lines;
using program_fixture::KeyScript;
using program_fixture::padded;
using program_fixture::ScratchFolder;

// A fixed clock, so that the date and time in the log's first line can be compared as literal
// text.
const CalendarClock kClock{true, "12-23-2026", "09:53:07"};
const std::string kPrompt = "USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE";

// Up to the picker: the folder reply, the introduction key, Enter on the
// feature rows and the radius 50.
KeyScript& set_up(KeyScript& keys, const std::string& folder_reply) {
  // Feeds the reply's length plus 6 key waits: with an empty reply, a fresh script reaches the
  // picker at snapshot 6. The script is returned so that a test can chain the keys that follow.
  return keys.type(folder_reply + "\r").type(" ").type("\r").type("50\r");
}

// Compares the whole screen, not only the listed rows: a row past the end of the list must be 80
// blanks, so text left over from an earlier screen fails the test. Colours are not compared here.
void expect_rows(const ScreenSnapshot& snapshot, const std::vector<std::string>& rows) {
  for (int row = 1; row <= snapshot.rows; ++row) {
    const std::string text = row <= static_cast<int>(rows.size()) ? rows[row - 1] : "";
    EXPECT_EQ(snapshot.lines[row - 1], padded(text, 80)) << "row " << row;
  }
}

TEST(RunProgram, TitleAndFolderPrompt) {
  ScratchFolder scratch;
  program_fixture::write_file("ABCDEFGH.MAP", "");
  Console console = make_console();
  KeyScript keys{console};
  keys.type("x,y\r");  // a comma outside quotes: asked again
  set_up(keys, "");    // empty: the current folder
  // Four keys for the refused reply and six from set_up make this 10. The count has to be taken
  // before the picker's own keys are pushed, or it would point at a later screen.
  const int picker = keys.waits;
  keys.extended(kKeyRight).type("\r");
  EXPECT_EQ(run_program(console, kClock), 0);
  // A key left over would mean that the run ended before a wait the script had counted on.
  EXPECT_TRUE(console.keys.empty());

  expect_rows(console.snapshots.at(0), {
                                           "winTARVEX to dos TARVEX map conversion code",
                                           "Version 1.1 by the dcw2dmf developers, December 1997",
                                           "Please enter dos path to DCW winTARVEX maps",
                                           "default is current directory? ",
                                       });
  // Snapshot 4 is the wait after the four keys of the refused reply: the old line stays on screen
  // and the question is repeated below it.
  expect_rows(console.snapshots.at(4), {
                                           "winTARVEX to dos TARVEX map conversion code",
                                           "Version 1.1 by the dcw2dmf developers, December 1997",
                                           "Please enter dos path to DCW winTARVEX maps",
                                           "default is current directory? x,y",
                                           "Redo from start",
                                           "? ",
                                       });
  expect_rows(console.snapshots.at(picker), {"ABCDEFGH.MAP      STOP", kPrompt});
}

TEST(RunProgram, QuotedFolderWithACommaIsListedAndOpened) {
  ScratchFolder scratch;
  std::filesystem::create_directory("a,b");
  program_fixture::Tile tile = program_fixture::road_and_town_tile();
  // The fixture's header says ABCDEFGH.MAP by default; it is set here to agree with the name on
  // disk.
  tile.file_name = "QUOTED.MAP";
  program_fixture::write_file("a,b/QUOTED.MAP", program_fixture::tile_bytes(tile));
  Console console = make_console();
  KeyScript keys{console};
  // The quotes keep the comma inside one reply, and the blanks outside them must not become part
  // of the folder name.
  set_up(keys, "  \"a,b/\"  ");
  const int picker = keys.waits;
  keys.type("\r");
  const int summary = keys.waits;
  keys.type("     \r");  // summary, three cells, final key, STOP
  EXPECT_EQ(run_program(console, kClock), 0);
  EXPECT_TRUE(console.keys.empty());

  EXPECT_EQ(console.snapshots.at(picker).lines[0], padded("QUOTED  .MAP      STOP", 80));
  EXPECT_EQ(console.snapshots.at(summary).lines[3],
            padded("File name " + padded("QUOTED.MAP", 32), 80));
  // The target files are looked for in the scratch folder, the current one, and not beside the
  // source map in a,b. Their names start at the fourth letter of the map's name: QUOTED gives TED.
  EXPECT_TRUE(std::filesystem::exists("TEDaa.dmf"));
  EXPECT_TRUE(std::filesystem::exists("TED.log"));
}

TEST(RunProgram, WholeConversionFromPickerToStop) {
  ScratchFolder scratch;
  program_fixture::write_file("ABCDEFGH.MAP",
                              program_fixture::tile_bytes(program_fixture::road_and_town_tile()));
  Console console = make_console();
  KeyScript keys{console};
  set_up(keys, "");
  // The indexes run picker 6, summary 7, first cell 8, final key 11 and picker again 12, so the
  // closing Enter is the thirteenth key.
  const int picker = keys.waits;
  keys.type("\r");
  const int summary = keys.waits;
  keys.type(" ");
  const int first_cell = keys.waits;
  keys.type("   ");
  const int final_wait = keys.waits;
  keys.type(" ");
  const int picker_again = keys.waits;
  // No arrow key comes before this Enter: it ends the program only because the highlight has moved
  // to STOP after the conversion.
  keys.type("\r");
  EXPECT_EQ(run_program(console, kClock), 0);
  EXPECT_TRUE(console.keys.empty());
  // One snapshot for each key wait. This must stop the test on failure, because the indexes below
  // are used without a bounds check.
  ASSERT_EQ(static_cast<int>(console.snapshots.size()), keys.waits);

  const ScreenSnapshot& listed = console.snapshots[picker];
  expect_rows(listed, {"ABCDEFGH.MAP      STOP", kPrompt});
  EXPECT_EQ(listed.colours[0], colour_row({{4, 12}}));

  // The raw edges count 36000 to a degree, from 90 N southward and from 180 W eastward: 180000 is
  // 5 degrees, so 85 N, and 1980000 is 55 degrees, so 125 W.
  expect_rows(console.snapshots[summary], {
                                              "",
                                              "Map type DCW1",
                                              "Map version V2.0",
                                              "File name " + padded("ABCDEFGH.MAP", 32),
                                              "Map name " + padded("Test tile", 32),
                                              "Map maker DCWMAKER",
                                              "Total numer of points in map  2 ",
                                              "Number of labels with map  1 ",
                                              "NW corner  85 N  125 W",
                                              "SE corner  80 N  120 W",
                                              "Map center  82.5 N  122.5 W ",
                                              "Hit any key to continue",
                                          });

  const ScreenSnapshot& cell = console.snapshots[first_cell];
  EXPECT_EQ(cell.mode, ScreenMode::graphics);
  EXPECT_EQ(cell.lines[42], padded("File:DEFGHaa.dmf 85 N 125 W 4  pts    VAROZ", 80));

  // The radius 50 gives cells 100/60 = 1.667 degrees high, so the latitudes go 85.000, 83.333,
  // 81.667 and three rows fill the tile's 5 degrees.
  const std::vector<std::string> log_lines = {
      "Processing log for ABCDEFGH.MAP           12-23-2026    09:53:07",
      "File         pts    labs  lat        long",
      "DEFGHaa.dmf     4     1  85.000   125.000",
      "DEFGHba.dmf     0     0  83.333   125.000",
      "DEFGHca.dmf     0     0  81.667   125.000",
  };
  // The last screen repeats the log's lines above its prompt; the copy leaves log_lines unchanged
  // for the comparison with the file.
  std::vector<std::string> final_rows = log_lines;
  final_rows.insert(final_rows.end(), {"", "Hit any key for next DCW file"});
  expect_rows(console.snapshots[final_wait], final_rows);
  EXPECT_EQ(program_fixture::read_file("DEFGH.log"), crlf_lines(log_lines));

  // Points are offsets from the cell's NW corner at 840 to the degree. The first road point lies
  // 20000 and 10000 raw units from it: 20000 * 840 / 36000 = 467 and 10000 * 840 / 36000 = 233.
  // The label keeps degrees: 210000 raw is 5.8333, so 84.1667 N.
  EXPECT_EQ(program_fixture::read_file("DEFGHaa.dmf"),
            crlf_lines({" 85.0000,", " 125.0000,", "  840.00,", "  84.1667,", " 115.4292,",
                        "   50.00,", "0,Reservd", "*DEFGHaa.", "   0,   0", "  12,vec   1",
                        "  467,  233", "  700,  467", "   0,  -1", "0, DCW Gazetter labels",
                        " 84.1667, 121.6667,   7,Town"}));
  // A cell without points or labels still gets its file, with the head and the closing lines of
  // both sections. Its centre is 83.3333 - 50/60 = 82.5000.
  EXPECT_EQ(
      program_fixture::read_file("DEFGHba.dmf"),
      crlf_lines({" 83.3333,", " 125.0000,", "  840.00,", "  82.5000,", " 117.3336,", "   50.00,",
                  "0,Reservd", "*DEFGHba.", "   0,  -1", "0, DCW Gazetter labels"}));
  EXPECT_TRUE(std::filesystem::exists("DEFGHca.dmf"));

  const ScreenSnapshot& again = console.snapshots[picker_again];
  EXPECT_EQ(again.mode, ScreenMode::text);
  EXPECT_EQ(again.rows, 43);
  expect_rows(again, {"ABCDEFGH.MAP      STOP", kPrompt});
  // STOP is highlighted over 12 columns, the width of a file name, after the 6 blanks between
  // entries.
  EXPECT_EQ(again.colours[0], colour_row({{11, 12}, {7, 6}, {4, 12}}))
      << "the converted entry in light cyan, the highlight on STOP";
}

TEST(RunProgram, EntryBeginningWithStopEndsTheProgram) {
  ScratchFolder scratch;
  program_fixture::write_file("STOPABCD.MAP", "");
  Console console = make_console();
  KeyScript keys{console};
  // The first entry is highlighted at the start, so Enter picks the map whose name begins with
  // STOP, not the STOP entry after it.
  set_up(keys, "").type("\r");
  EXPECT_EQ(run_program(console, kClock), 0);
  EXPECT_TRUE(console.keys.empty());
  EXPECT_FALSE(std::filesystem::exists("ABCD.log"));
}

TEST(RunProgram, EmptyFolderShowsFileNotFoundAndEndsWithStatusOne) {
  ScratchFolder scratch;
  Console console = make_console();
  KeyScript keys{console};
  // The last key answers the error display; the picker never waits for one.
  set_up(keys, "").type(" ");
  EXPECT_EQ(run_program(console, kClock), 1);
  EXPECT_TRUE(console.keys.empty());

  const ScreenSnapshot& shown = console.snapshots.back();
  EXPECT_EQ(shown.rows, 43);
  const std::string message = shown.lines[1];
  std::smatch location;
  // The address is not fixed by the test, so only its form is checked; the text found then goes
  // into the expected row, which is compared whole. The match points into message, which must
  // outlive it.
  ASSERT_TRUE(std::regex_search(message, location, std::regex("[0-9A-F]{4}:[0-9A-F]{4}")))
      << message;
  expect_rows(shown, {"", "File not found in module DCW2DMF at address " + location.str(), "",
                      "Hit any key to return to system"});
  EXPECT_EQ(shown.cursor_row, 4);
  // The prompt has 31 characters, so the cursor rests just after it.
  EXPECT_EQ(shown.cursor_column, 32);
}

TEST(RunProgram, TargetMapThatCannotBeCreatedEndsTheRunWithItsLogClosed) {
  ScratchFolder scratch;
  program_fixture::write_file("ABCDEFGH.MAP",
                              program_fixture::tile_bytes(program_fixture::road_and_town_tile()));
  std::filesystem::create_directory("DEFGHaa.dmf");  // refused as a file to write
  Console console = make_console();
  KeyScript keys{console};
  // After set_up the keys serve the picker, the summary and the error display: the run fails
  // before the first cell's key wait.
  set_up(keys, "").type("\r").type(" ").type(" ");
  EXPECT_EQ(run_program(console, kClock), 1);
  EXPECT_TRUE(console.keys.empty());

  const ScreenSnapshot& shown = console.snapshots.back();
  const std::string message = shown.lines.at(1);
  const std::string prefix = "Path/File access error in module DCW2DMF at address ";
  ASSERT_EQ(message.substr(0, prefix.size()), prefix);
  // The 9 characters after the prefix are the address, four digits, a colon and four digits;
  // anything beyond them would fail the comparison.
  expect_rows(shown,
              {"", message.substr(0, prefix.size() + 9), "", "Hit any key to return to system"});
  // Only the two head lines are there: the failed cell has left no line of its own.
  EXPECT_EQ(program_fixture::read_file("DEFGH.log"),
            crlf_lines({"Processing log for ABCDEFGH.MAP           12-23-2026    09:53:07",
                        "File         pts    labs  lat        long"}));
}

}  // namespace

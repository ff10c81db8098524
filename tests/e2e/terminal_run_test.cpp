// The built program in a real terminal: tmux gives it an 80x43 pane, the keys of
// a run are sent to the pane, and the pane's text, the files written and the
// exit status are checked. Also the program without a terminal.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"
#include "e2e/tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using program_fixture::ScratchFolder;
using tmux_pane::program_command;
using tmux_pane::status_of;
using tmux_pane::tmux_installed;
using tmux_pane::TmuxPane;
using tmux_pane::wait_for_status;
using tmux_pane::wait_until;

// The pane of these runs has 43 rows, one short of the graphics screen's
// character rendering.
constexpr int kPaneRows = 43;

// The shell's main screen is back: both markers show, nothing of the program.
void expect_main_screen(const TmuxPane& pane) {
  // A failed tmux query also counts as "on" here, so a dead server fails this check instead of
  // passing it.
  EXPECT_FALSE(pane.alternate_screen_on());
  std::vector<std::string> rows;
  // The status file is written before AFTER-RUN is echoed, so the marker may still be on its way
  // when a caller gets here.
  ASSERT_TRUE(wait_until([&] {
    rows = pane.capture();
    return !rows.empty() && std::find(rows.begin(), rows.end(), "AFTER-RUN") != rows.end();
  }));
  // BEFORE-RUN was printed before the program started, so finding it shows the old screen came
  // back and was not just cleared.
  EXPECT_NE(std::find(rows.begin(), rows.end(), "BEFORE-RUN"), rows.end());
  for (const std::string& row : rows) {
    EXPECT_EQ(row.find("USE ARROW KEYS"), std::string::npos) << row;
  }
}

// A tile of five cells with the radius 30 (one column in each of five rows).
fs::path write_tile(const fs::path& folder) {
  program_fixture::write_file(folder / "ABCDEFGH.MAP",
                              program_fixture::tile_bytes(program_fixture::road_and_town_tile()));
  return folder;
}

// Only lines closed by CR LF count: "a\r\nb" gives just "a". A short file gives fewer lines than
// asked for, so check the size before indexing.
std::vector<std::string> first_lines(const fs::path& path, std::size_t count) {
  std::vector<std::string> lines;
  std::string text = program_fixture::read_file(path);
  std::size_t start = 0;
  while (lines.size() < count && start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The five target map files and the log of a whole run at the radius 30.
void expect_converted_files(const fs::path& folder) {
  // The count catches a surplus file and the names below catch a missing one; together they allow
  // exactly these five.
  int target_maps = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".dmf") ++target_maps;
  }
  EXPECT_EQ(target_maps, 5);
  for (const char* name :
       {"DEFGHaa.dmf", "DEFGHba.dmf", "DEFGHca.dmf", "DEFGHda.dmf", "DEFGHea.dmf"}) {
    EXPECT_TRUE(fs::exists(folder / name)) << name;
  }
  // The latitude 84.5 lies 30 / 60 = 0.5 degree below the tile's north edge at 85.
  EXPECT_EQ(first_lines(folder / "DEFGHaa.dmf", 8),
            (std::vector<std::string>{" 85.0000,", " 125.0000,", " 1400.00,", "  84.5000,",
                                      " 118.6222,", "   30.00,", "0,Reservd", "*DEFGHaa."}));
  // Ten lines are asked for though seven are expected, so that surplus lines show up in the size:
  // two head lines and one for each of five cells.
  const std::vector<std::string> log = first_lines(folder / "DEFGH.log", 10);
  ASSERT_EQ(log.size(), 7u);
  // The last 22 of the 64 characters are checked by length alone.
  EXPECT_EQ(log[0].substr(0, 42), "Processing log for ABCDEFGH.MAP           ");
  EXPECT_EQ(log[0].size(), 64u);
  EXPECT_EQ(log[1], "File         pts    labs  lat        long");
  EXPECT_EQ(log[2], "DEFGHaa.dmf     4     1  85.000   125.000");
  // Cells are twice the radius apart, one degree, so the fifth starts at 85 - 4 = 81.
  EXPECT_EQ(log[6], "DEFGHea.dmf     0     0  81.000   125.000");
}

TEST(TerminalRun, ScreensOnTheWayThenTheRestTypedAhead) {
  if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder scratch;
  const fs::path folder = write_tile(scratch.path);
  TmuxPane pane(folder, program_command(), kPaneRows);

  // Rows count from 1 here and from 0 in a capture, so this prompt is rows[3]; the whole row must
  // match.
  ASSERT_TRUE(pane.wait_for_row(4, "default is current directory?"));
  std::vector<std::string> rows = pane.capture();
  EXPECT_EQ(rows[0], "winTARVEX to dos TARVEX map conversion code");
  EXPECT_EQ(rows[1], "Version 1.1 by the dcw2dmf developers, December 1997");
  EXPECT_EQ(rows[2], "Please enter dos path to DCW winTARVEX maps");

  pane.send({"Enter", "Space", "Enter", "30", "Enter"});
  ASSERT_TRUE(pane.wait_for_row(2, "USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE"));
  EXPECT_EQ(pane.capture()[0], "ABCDEFGH.MAP      STOP");

  pane.send({"Enter"});
  // The prompt stands just below the eleven rows compared next, so the capture is long enough to
  // index.
  ASSERT_TRUE(pane.wait_for_row(12, "Hit any key to continue"));
  rows = pane.capture();
  // These are the program's literal texts, "numer" included.
  const std::vector<std::string> summary = {
      "",
      "Map type DCW1",
      "Map version V2.0",
      "File name ABCDEFGH.MAP",
      "Map name Test tile",
      "Map maker DCWMAKER",
      "Total numer of points in map  2",
      "Number of labels with map  1",
      "NW corner  85 N  125 W",
      "SE corner  80 N  120 W",
      "Map center  82.5 N  122.5 W",
  };
  for (std::size_t row = 0; row < summary.size(); ++row) {
    EXPECT_EQ(rows[row], summary[row]) << "row " << row + 1;
  }

  // The summary key, a key per cell, the final key and Enter on STOP.
  pane.send({"Space", "Space", "Space", "Space", "Space", "Space", "Space", "Enter"});
  ASSERT_TRUE(wait_for_status(folder)) << "the program did not end";
  EXPECT_EQ(status_of(folder), "EXIT=0");
  expect_main_screen(pane);
  expect_converted_files(folder);
}

// Nothing is waited for before the keys go out, so input typed ahead must survive every change of
// screen. A lost key leaves the program waiting and the status wait runs out.
TEST(TerminalRun, WholeRunTypedAheadInOneGo) {
  if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder scratch;
  const fs::path folder = write_tile(scratch.path);
  TmuxPane pane(folder, program_command(), kPaneRows);
  // Seven Spaces: the summary, five cells and the final key. A tile or radius giving another
  // number of cells needs another number of Spaces.
  pane.send({"Enter", "Space", "Enter", "30", "Enter", "Enter", "Space", "Space", "Space", "Space",
             "Space", "Space", "Space", "Enter"});
  ASSERT_TRUE(wait_for_status(folder)) << "the program did not end";
  EXPECT_EQ(status_of(folder), "EXIT=0");
  expect_main_screen(pane);
  expect_converted_files(folder);
}

TEST(TerminalRun, SignalsEndTheProgramAndRestoreTheTerminal) {
  if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  struct SignalCase {
    const char* name;
    bool by_ctrl_c;
    const char* status;
  };
  // The statuses are 128 plus the signal number: 128 + 15 for SIGTERM, 128 + 2 for SIGINT.
  for (const SignalCase& signal_case :
       {SignalCase{"SIGTERM", false, "EXIT=143"}, SignalCase{"Ctrl+C", true, "EXIT=130"}}) {
    SCOPED_TRACE(signal_case.name);
    // Each case needs a fresh folder: a status file left by the case before would end the wait at
    // once, and its pid file would name a finished process.
    ScratchFolder scratch;
    const fs::path folder = write_tile(scratch.path);
    TmuxPane pane(folder, program_command(), kPaneRows);
    ASSERT_TRUE(pane.wait_for_row(4, "default is current directory?"));
    if (signal_case.by_ctrl_c) {
      pane.send({"C-c"});
    } else {
      // The shell writes its own pid and then execs the program, so this pid is the program's.
      const pid_t pid = tmux_pane::program_pid(folder);
      // The pid is 0 when none was found, and kill with 0 would signal the test's own process
      // group.
      ASSERT_GT(pid, 0);
      kill(pid, SIGTERM);
    }
    ASSERT_TRUE(wait_for_status(folder)) << "the program did not end";
    EXPECT_EQ(status_of(folder), signal_case.status);
    expect_main_screen(pane);
  }
}

// This case needs no tmux, so it runs where the others are skipped.
TEST(TerminalRun, WithoutATerminalOneLineAndStatusTwo) {
  ScratchFolder scratch;
  const std::string command =
      std::string("\"") + DCW_BINARY + "\" < /dev/null > output.txt 2> errors.txt";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code, so it is unpacked first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(program_fixture::read_file("errors.txt"),
            "dcw2dmf: standard input and output must be a terminal\n");
  // Standard output must stay empty, without even a screen-control sequence.
  EXPECT_EQ(program_fixture::read_file("output.txt"), "");
}

}  // namespace

// Random bytes typed into the built program in a real terminal: ordinary and
// control bytes, bytes above 127, whole escape sequences (keys, terminal
// answers, strings) and sequences cut short, into the feature screen and the
// picker. Each screen stays and still answers its keys, and the run ends
// normally. Left out are only the bytes that legitimately leave those screens
// or the program: Enter (13, and 10, which the terminal sends for it), Ctrl+C
// (3) and "M", which after ESC O is the keypad's Enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_fixture.h"
#include "e2e/tmux_pane.h"
#include "robustness/whole_run.h"

namespace {

namespace fs = std::filesystem;
using program_fixture::first_lines;
using program_fixture::ScratchFolder;
using tmux_pane::TmuxPane;

bool leaves_the_screen(char c) {
  return c == 3 || c == 10 || c == 13 || c == 'M';
}

const std::vector<std::string> kSequences = {
    "\x1b[A",
    "\x1b[B",
    "\x1b[C",
    "\x1b[D",
    "\x1b[1;5C",
    "\x1bOB",
    "\x1bOD",
    "\x1b[3~",
    "\x1b[15~",
    "\x1b[24;2~",
    "\x1b[Z",
    "\x1b[[A",
    "\x1bOj",
    "\x1b[?1;2c",
    "\x1b[?62;4c",
    "\x1b[12;40R",
    "\x1b[6;16;8t",
    "\x1b]0;title\x07",
    "\x1b_Gi=1;OK\x1b\\",
    "\x1bPq#0\x1b\\",
    "\x1b[200~x",
    "\x1b\x1b",
    "\x1b[9999999999A",
};

// A random run of bytes: single bytes, whole sequences and sequences cut short.
std::string random_bytes(std::mt19937& engine, size_t count) {
  std::string bytes;
  while (bytes.size() < count) {
    const uint32_t kind = engine() % 8;
    if (kind < 5) {
      const char c = static_cast<char>(engine() % 256);
      if (!leaves_the_screen(c)) bytes.push_back(c);
      continue;
    }
    const std::string& sequence = kSequences[engine() % kSequences.size()];
    bytes += kind == 7 ? sequence.substr(0, 1 + engine() % sequence.size()) : sequence;
  }
  return bytes;
}

// Sends the bytes in pieces, then the string terminator (ESC \), which closes
// whatever sequence the bytes left open; then lets the escape time-out pass.
void type_bytes(const TmuxPane& pane, const std::string& bytes) {
  for (size_t start = 0; start < bytes.size(); start += 250) {
    pane.send_bytes(bytes.substr(start, 250));
  }
  pane.send_bytes("\x1b\\");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

const std::vector<std::string> kFeatureRows = {
    "Use up/down arrow keys to move between feature",
    "The 'S' key toggles selection of features",
    "The left/right arrow keys change the color for this feature",
    "The 'ENTER' key terminates selection and color change",
    "",
    "Select   Feature   Description",
};
void expect_feature_screen(const std::vector<std::string>& rows) {
  ASSERT_GE(rows.size(), 13u);
  for (size_t index = 0; index < kFeatureRows.size(); ++index) {
    EXPECT_EQ(rows[1 + index], kFeatureRows[index]);
  }
  for (size_t index = 0; index < program_fixture::kFeatureDescriptions.size(); ++index) {
    const std::string& row = rows[7 + index];
    EXPECT_TRUE(row.substr(0, 3) == "{Y}" || row.substr(0, 3) == "{N}") << row;
    EXPECT_EQ(row.substr(3), program_fixture::kFeatureDescriptions[index]);
  }
}

TEST(RobustTerminal, RandomBytesIntoTheFeatureScreenAndThePicker) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  const std::string tile = program_fixture::tile_bytes(program_fixture::road_and_town_tile());
  const whole_run::WholeRun reference = whole_run::convert_whole_tile(tile, 3);
  ASSERT_EQ(reference.status, 0);
  ScratchFolder scratch;
  program_fixture::write_file(scratch.path / "ABCDEFGH.MAP", tile);
  TmuxPane pane(scratch.path, tmux_pane::program_command());
  std::mt19937 engine(7);

  ASSERT_TRUE(pane.wait_for_row(4, "default is current directory?"));
  pane.send({"Enter", "Space"});
  ASSERT_TRUE(pane.wait_for_row(7, "Select   Feature   Description"));
  type_bytes(pane, random_bytes(engine, 2000));
  expect_feature_screen(pane.settled_capture());
  pane.send({"Enter"});
  ASSERT_TRUE(pane.wait_for_row(1, "Map radius:"));

  pane.send({"50", "Enter"});
  ASSERT_TRUE(pane.wait_for_row(2, "USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE"));
  type_bytes(pane, random_bytes(engine, 2000));
  const std::vector<std::string> picker = pane.settled_capture();
  ASSERT_GE(picker.size(), 3u);
  EXPECT_EQ(picker[0], "ABCDEFGH.MAP      STOP");
  EXPECT_EQ(picker[1], "USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE");
  EXPECT_EQ(picker[2], "");

  // The source map, its summary, three cells and the final key; then STOP.
  pane.send({"Left", "Left", "Enter", "Space", "Space", "Space", "Space", "Space", "Enter"});
  ASSERT_TRUE(tmux_pane::wait_for_status(scratch.path)) << "the program did not end";
  EXPECT_EQ(tmux_pane::status_of(scratch.path), "EXIT=0");
  EXPECT_TRUE(tmux_pane::cooked_mode(scratch.path));
  EXPECT_FALSE(pane.alternate_screen_on());

  // The colours chosen at random change the vector sections, not the headers.
  const std::map<std::string, std::string> files = whole_run::written_files(scratch.path);
  ASSERT_EQ(files.size(), 4u);
  for (const char* name : {"DEFGHaa.dmf", "DEFGHba.dmf", "DEFGHca.dmf"}) {
    ASSERT_EQ(files.count(name), 1u) << name;
    EXPECT_EQ(first_lines(files.at(name), 8), first_lines(reference.files.at(name), 8)) << name;
  }
  const std::string& log = files.at("DEFGH.log");
  EXPECT_EQ(log.substr(0, 42), reference.files.at("DEFGH.log").substr(0, 42));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5);
}

}  // namespace

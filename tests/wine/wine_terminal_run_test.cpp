// The Windows build (dcw2dmf.exe) in a real terminal: tmux gives Wine a pane,
// Wine gives the program a console in virtual-terminal mode, and a whole run over
// the demo tiles at the radius 30 is typed ahead. The files it writes are compared
// byte for byte with those that this machine's build writes for the same keys in
// a pane of its own (the logs' clock aside); so are those of a batch conversion of
// the same tiles (dcw2dmf.exe convert). The tests run when DCW_WINDOWS_BINARY names the built
// dcw2dmf.exe (make test-windows sets it) and wine and tmux are installed.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "demo/demo_tiles.h"
#include "e2e/program_fixture.h"
#include "e2e/tmux_pane.h"
#include "grid/grid_planner.h"
#include "source_map/source_map_header.h"

namespace {

namespace fs = std::filesystem;
using program_fixture::ScratchFolder;
using tmux_pane::TmuxPane;

constexpr float kRadius = 30;

// Wine's first start in a fresh prefix takes some seconds, and its console is
// slower than tmux alone: the whole run is given minutes, in bounded waits.
constexpr int kRunWaits = 15;  // of 20 seconds each

std::string windows_binary() {
  const char* path = std::getenv("DCW_WINDOWS_BINARY");
  return path != nullptr && fs::exists(path) ? std::string(path) : std::string();
}

std::string wine_prefix() {
  if (const char* prefix = std::getenv("WINEPREFIX")) return prefix;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.wine";
}

// A fresh folder on Wine's drive C, removed when the test ends. The run starts
// there, so that the map folder "c:" that Enter alone gives is drive C's current
// folder, the folder of the tiles, as on DOS.
struct DriveCFolder {
  fs::path path;
  DriveCFolder() {
    std::string name = wine_prefix() + "/drive_c/dcw2dmf-wine-XXXXXX";
    if (::mkdtemp(name.data()) != nullptr) path = name;
  }
  DriveCFolder(const DriveCFolder&) = delete;
  DriveCFolder& operator=(const DriveCFolder&) = delete;
  ~DriveCFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

// The cells of a tile at the radius: the key presses of its conversion preview.
int cell_count(const fs::path& tile) {
  SourceMapReader reader = open_source_map(tile.string());
  const SourceMapHeader header = read_header(reader);
  int cells = 0;
  for (int16_t row = 1; row <= row_count(kRadius); ++row) {
    cells += plan_row(header.north_edge, kRadius, row).column_count;
  }
  return cells;
}

// The demo tiles in the folder; the keys of a whole run over them, in tmux's
// names: the folder prompt, the introduction, the feature rows as they stand,
// the radius; then for every tile in the picker's order its pick, the summary
// key, a key per cell and the key after the log listing; Enter on STOP.
std::vector<std::string> demo_run_keys(const fs::path& folder) {
  std::vector<std::string> keys = {"Enter", "Space", "Enter", "30", "Enter"};
  std::map<std::string, fs::path> tiles;  // the picker lists them by name
  for (const DemoTileSpec& layout : demo_tile_specs()) {
    const fs::path path = folder / layout.file_name;
    write_demo_tile(layout, path.string());
    tiles[layout.file_name] = path;
  }
  for (const auto& [name, path] : tiles) {
    keys.push_back("Enter");
    keys.push_back("Space");
    keys.insert(keys.end(), static_cast<size_t>(cell_count(path)), "Space");
    keys.push_back("Space");
  }
  keys.push_back("Enter");
  return keys;
}

// Every file the run left in the folder besides the tiles, by name.
std::map<std::string, std::string> written_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".dmf" || extension == ".log") {
      files[entry.path().filename().string()] = program_fixture::read_file(entry.path());
    }
  }
  return files;
}

// The date and time that a log's first line ends with: the two runs are some
// seconds apart.
constexpr std::size_t kLogClockColumn = 42;
std::map<std::string, std::string> without_log_clock(std::map<std::string, std::string> files) {
  for (auto& [name, bytes] : files) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".log") continue;
    const std::size_t line_end = bytes.find("\r\n");
    if (line_end != std::string::npos && line_end > kLogClockColumn) {
      bytes.replace(kLogClockColumn, line_end - kLogClockColumn,
                    std::string(line_end - kLogClockColumn, '#'));
    }
  }
  return files;
}

// The shell command with the terminal's settings (stty -a) and then the exit
// status written to files of the folder afterwards.
std::string pane_command(const std::string& command) {
  return "echo BEFORE-RUN; " + command +
         "; code=$?; stty -a > stty.txt; echo EXIT=$code > status; echo AFTER-RUN; exec sleep 60";
}

// Waits for the exit status, in bounded waits; its text.
std::string status_after_run(const fs::path& folder) {
  bool ended = false;
  for (int wait = 0; wait < kRunWaits && !ended; ++wait) {
    ended = tmux_pane::wait_for_status(folder);
  }
  return ended ? tmux_pane::status_of(folder) : "the program did not end";
}

// Runs the shell command with the keys typed ahead; the exit status text.
std::string typed_ahead_run(const fs::path& folder, const std::string& command,
                            const std::vector<std::string>& keys) {
  TmuxPane pane(folder, pane_command(command));
  pane.send(keys);
  return status_after_run(folder);
}

// The two runs' files, name for name and byte for byte.
void expect_same_files(const std::map<std::string, std::string>& wine_files,
                       const std::map<std::string, std::string>& expected) {
  std::vector<std::string> wine_names, expected_names;
  for (const auto& file : wine_files) wine_names.push_back(file.first);
  for (const auto& file : expected) expected_names.push_back(file.first);
  ASSERT_EQ(wine_names, expected_names);
  for (const auto& [name, bytes] : expected) {
    const std::string& other = wine_files.at(name);
    std::size_t first = 0;
    while (first < bytes.size() && first < other.size() && bytes[first] == other[first]) ++first;
    EXPECT_TRUE(other == bytes) << name << ": " << other.size() << " bytes against " << bytes.size()
                                << ", the first difference at byte " << first;
  }
}

std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The shell command that starts dcw2dmf.exe under Wine, or why it cannot run.
struct WineCommand {
  std::string command;
  std::string missing;  // empty when the command can run
};

WineCommand wine_command() {
  const std::string binary = windows_binary();
  if (binary.empty()) {
    return {"",
            "run by make test-windows, which names the built dcw2dmf.exe in DCW_WINDOWS_BINARY"};
  }
  if (!tmux_pane::tmux_installed()) return {"", "tmux is not installed"};
  if (tmux_pane::run_command({"wine", "--version"}).status != 0) {
    return {"", "wine is not installed"};
  }
  return {
      "WINEPREFIX=" + shell_quoted(wine_prefix()) + " WINEDEBUG=-all wine " + shell_quoted(binary),
      ""};
}

TEST(WineTerminalRun, DemoTilesTypedAheadWriteTheSameBytesAsThisMachinesBuild) {
  const WineCommand wine = wine_command();
  if (!wine.missing.empty()) GTEST_SKIP() << wine.missing;
  ScratchFolder linux_run;
  DriveCFolder wine_run;
  ASSERT_FALSE(wine_run.path.empty()) << "no folder on Wine's drive C in " << wine_prefix();
  const std::vector<std::string> keys = demo_run_keys(linux_run.path);
  ASSERT_EQ(demo_run_keys(wine_run.path), keys);

  EXPECT_EQ(typed_ahead_run(linux_run.path, shell_quoted(DCW_BINARY), keys), "EXIT=0");
  EXPECT_EQ(typed_ahead_run(wine_run.path, wine.command, keys), "EXIT=0");

  const std::map<std::string, std::string> expected = written_files(linux_run.path);
  EXPECT_GT(expected.size(), 3u);
  expect_same_files(without_log_clock(written_files(wine_run.path)), without_log_clock(expected));
}

// Ctrl+C at the first prompt: the program ends as on SIGINT, and the terminal is
// back in its cooked mode.
TEST(WineTerminalRun, CtrlCEndsTheProgramAndRestoresTheTerminal) {
  const WineCommand wine = wine_command();
  if (!wine.missing.empty()) GTEST_SKIP() << wine.missing;
  DriveCFolder folder;
  ASSERT_FALSE(folder.path.empty()) << "no folder on Wine's drive C in " << wine_prefix();
  TmuxPane pane(folder.path, pane_command(wine.command));
  bool prompt = false;
  for (int wait = 0; wait < kRunWaits && !prompt; ++wait) {
    prompt = pane.wait_for_row(4, "default is current directory?");
  }
  ASSERT_TRUE(prompt) << "the first prompt did not show";
  pane.send({"C-c"});
  EXPECT_EQ(status_after_run(folder.path), "EXIT=130");
  EXPECT_TRUE(tmux_pane::cooked_mode(folder.path));
}

// The batch conversion of the demo tiles at the radius 30 (all processors as
// jobs), quiet, with standard input from /dev/null and the standard streams into
// files: its exit status and what it wrote on standard output and error.
struct BatchRun {
  int status = -1;
  std::string out, err;
};

BatchRun batch_run(const fs::path& folder, const std::string& command) {
  for (const DemoTileSpec& layout : demo_tile_specs()) {
    fs::create_directories(folder / "demo");
    write_demo_tile(layout, (folder / "demo" / layout.file_name).string());
  }
  const std::string line = "cd " + shell_quoted(folder.string()) + " && " + command +
                           " convert -q -r 30 -o out demo < /dev/null > out.txt 2> err.txt";
  const int status = std::system(line.c_str());
  BatchRun run;
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = program_fixture::read_file(folder / "out.txt");
  run.err = program_fixture::read_file(folder / "err.txt");
  return run;
}

// dcw2dmf.exe convert under Wine writes the files of this machine's build byte
// for byte (the logs' clock aside), and says nothing, as it does.
TEST(WineBatchRun, DemoTilesConvertedQuietlyWriteTheSameBytesAsThisMachinesBuild) {
  const WineCommand wine = wine_command();
  if (!wine.missing.empty()) GTEST_SKIP() << wine.missing;
  ScratchFolder linux_run;
  DriveCFolder wine_run;
  ASSERT_FALSE(wine_run.path.empty()) << "no folder on Wine's drive C in " << wine_prefix();
  const BatchRun here = batch_run(linux_run.path, shell_quoted(DCW_BINARY));
  const BatchRun under_wine = batch_run(wine_run.path, wine.command);
  EXPECT_EQ(here.status, 0) << here.err;
  EXPECT_EQ(under_wine.status, 0) << under_wine.err;
  EXPECT_EQ(std::make_pair(under_wine.out, under_wine.err), std::make_pair(here.out, here.err));

  const std::map<std::string, std::string> expected = written_files(linux_run.path / "out");
  EXPECT_GT(expected.size(), 3u);
  expect_same_files(without_log_clock(written_files(wine_run.path / "out")),
                    without_log_clock(expected));
}

// dcw2dmf.exe convert with its standard error in the console: the progress line
// is drawn (Wine's console passes its text on to tmux with escapes of its own),
// and at the end it is cleared: the summary begins its row, where the clearing
// escape would show as text had its bytes reached the console one by one.
TEST(WineBatchRun, TheProgressLineIsDrawnInTheConsoleAndClearedAtTheEnd) {
  const WineCommand wine = wine_command();
  if (!wine.missing.empty()) GTEST_SKIP() << wine.missing;
  DriveCFolder folder;
  ASSERT_FALSE(folder.path.empty()) << "no folder on Wine's drive C in " << wine_prefix();
  for (const DemoTileSpec& layout : demo_tile_specs()) {
    fs::create_directories(folder.path / "demo");
    write_demo_tile(layout, (folder.path / "demo" / layout.file_name).string());
  }
  TmuxPane pane(folder.path, "while [ ! -f go ]; do sleep 0.05; done; " +
                                 pane_command(wine.command + " convert -r 30 -o out demo"));
  tmux_pane::run_command({"tmux", "-L", pane.socket, "pipe-pane", "-t", "run",
                          "cat > " + shell_quoted((folder.path / "raw").string())},
                         false);
  program_fixture::write_file(folder.path / "go", "");
  EXPECT_EQ(status_after_run(folder.path), "EXIT=0");
  const std::vector<std::string> rows = pane.settled_capture();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "BEFORE-RUN");
  EXPECT_EQ(rows[1].rfind("dcw2dmf: 3 tiles, ", 0), 0u) << rows[1];
  const std::string raw = program_fixture::read_file(folder.path / "raw");
  EXPECT_NE(raw.find("tiles 0/3  cells 0/"), std::string::npos) << raw.substr(0, 300);
}

// Ctrl+C in the console during dcw2dmf.exe convert (300 tiles at the radius 6,
// two jobs): every job stops after its current cell, the tiles' logs end with the
// lines of the cells written, the summary is written, and the status is 130.
TEST(WineBatchRun, CtrlCStopsAfterTheCurrentCellsWithStatus130) {
  const WineCommand wine = wine_command();
  if (!wine.missing.empty()) GTEST_SKIP() << wine.missing;
  DriveCFolder folder;
  ASSERT_FALSE(folder.path.empty()) << "no folder on Wine's drive C in " << wine_prefix();
  const fs::path tile = folder.path / "N45W125.MAP";
  write_demo_tile(demo_tile_specs().front(), tile.string());
  fs::create_directories(folder.path / "many");
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "TLA%05d.MAP", i);
    fs::create_symlink(tile, folder.path / "many" / name);
  }
  TmuxPane pane(folder.path,
                pane_command(wine.command + " convert -r 6 -j 2 -o out many 2> err.txt"));
  bool started = false;
  for (int wait = 0; wait < kRunWaits && !started; ++wait) {
    started = tmux_pane::wait_until([&] { return fs::exists(folder.path / "out/00001.log"); });
  }
  ASSERT_TRUE(started) << "no tile converted";
  pane.send({"C-c"});
  EXPECT_EQ(status_after_run(folder.path), "EXIT=130");
  const std::string messages = program_fixture::read_file(folder.path / "err.txt");
  EXPECT_NE(messages.find(" of 300 tiles, "), std::string::npos) << messages;

  std::map<std::string, int> files_of_stem;
  for (const auto& [name, bytes] : written_files(folder.path / "out")) {
    EXPECT_TRUE(bytes.ends_with("\r\n")) << name;
    if (name.ends_with(".dmf")) ++files_of_stem[name.substr(0, 5)];
  }
  ASSERT_FALSE(files_of_stem.empty());
  EXPECT_LT(files_of_stem.size(), 300u) << "the batch was not stopped";
  for (const auto& [stem, count] : files_of_stem) {
    const std::string log = program_fixture::read_file(folder.path / "out" / (stem + ".log"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), count + 2) << stem;
  }
}

// Without a console (standard input from /dev/null, output to files): one line
// on standard error, as a Windows program writes it, and status 2.
TEST(WineTerminalRun, WithoutAConsoleOneLineAndStatusTwo) {
  const WineCommand wine = wine_command();
  if (!wine.missing.empty()) GTEST_SKIP() << wine.missing;
  ScratchFolder scratch;
  const int status =
      std::system((wine.command + " < /dev/null > output.txt 2> errors.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(program_fixture::read_file("errors.txt"),
            "dcw2dmf: standard input and output must be a terminal\r\n");
  EXPECT_EQ(program_fixture::read_file("output.txt"), "");
}

}  // namespace

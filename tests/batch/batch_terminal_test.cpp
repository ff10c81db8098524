// The batch on a real terminal (a tmux pane): the progress line drawn on
// standard error when it is the terminal, not when it is a file; and Ctrl+C.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "batch/batch_fixture.h"
#include "e2e/tmux_pane.h"

namespace {

using program_fixture::ScratchFolder;
using tmux_pane::TmuxPane;
namespace fs = std::filesystem;

// The pane waits for the file "go", so that everything the batch sends to the
// terminal is recorded from its first byte.
// The folder many: 300 tiles, each a link to the demo tile N45W125.MAP.
void make_many_copies(const fs::path& folder) {
  batch_fixture::write_demo_tiles(folder / "demo");
  fs::create_directories(folder / "many");
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "TLA%05d.MAP", i);
    fs::create_symlink(folder / "demo/N45W125.MAP", folder / "many" / name);
  }
}

std::string batch_command(const std::string& redirections) {
  return std::string("while [ ! -f go ]; do sleep 0.05; done; \"") + DCW_BINARY +
         "\" convert -r 30 -o out demo" + redirections + "; echo EXIT=$? > status; exec sleep 60";
}

// What the program sent to the pane, byte for byte.
std::string recorded_run(const fs::path& folder, const std::string& redirections) {
  TmuxPane pane(folder, batch_command(redirections));
  tmux_pane::run_command({"tmux", "-L", pane.socket, "pipe-pane", "-t", "run",
                          "cat > '" + (folder / "raw").string() + "'"},
                         false);
  program_fixture::write_file(folder / "go", "");
  EXPECT_TRUE(tmux_pane::wait_for_status(folder));
  EXPECT_EQ(tmux_pane::status_of(folder), "EXIT=0");
  const std::vector<std::string> rows = pane.settled_capture();
  const std::string first_row = rows.empty() ? std::string() : rows.front();
  EXPECT_EQ(first_row.rfind("dcw2dmf: 3 tiles, ", 0), 0u) << first_row;
  pane.kill_server();
  return program_fixture::read_file(folder / "raw");
}

TEST(BatchTerminal, TheProgressLineIsDrawnOnATerminalAndClearedAtTheEnd) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder scratch;
  batch_fixture::write_demo_tiles(scratch.path / "demo");
  const std::string raw = recorded_run(scratch.path, "");
  EXPECT_NE(raw.find("\rtiles 0/3  cells 0/"), std::string::npos) << raw.substr(0, 200);
  EXPECT_NE(raw.find(" elapsed  --:-- left\x1b[K"), std::string::npos);
  const size_t cleared = raw.rfind("\r\x1b[K");
  ASSERT_NE(cleared, std::string::npos);
  EXPECT_EQ(raw.find("tiles ", cleared), std::string::npos) << "nothing drawn after the clear";
  EXPECT_NE(raw.find("dcw2dmf: 3 tiles, ", cleared), std::string::npos);
}

TEST(BatchTerminal, NoProgressLineWhenStandardErrorIsAFile) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder scratch;
  batch_fixture::write_demo_tiles(scratch.path / "demo");
  const std::string raw = recorded_run(scratch.path, " 2> err.txt; cat err.txt");
  EXPECT_EQ(raw.find("tiles 0/"), std::string::npos);
  const std::string err = program_fixture::read_file(scratch.path / "err.txt");
  EXPECT_EQ(err.rfind("dcw2dmf: 3 tiles, ", 0), 0u) << err;
  EXPECT_EQ(err.find('\r'), std::string::npos);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

// The progress line never wraps: cut to the pane's width, and to its new width
// after the pane is made narrower while the batch runs.
TEST(BatchTerminal, TheProgressLineFitsTheWindowAndFollowsAResize) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder scratch;
  make_many_copies(scratch.path);
  const std::string command =
      std::string("while [ ! -f go ]; do sleep 0.05; done; \"") + DCW_BINARY +
      "\" convert -r 5 -j 1 -o out many; echo EXIT=$? > status; exec sleep 60";
  TmuxPane pane(scratch.path, command);
  const auto resize = [&](int columns) {
    tmux_pane::run_command(
        {"tmux", "-L", pane.socket, "resize-window", "-t", "run", "-x", std::to_string(columns)},
        false);
  };
  resize(50);
  const fs::path raw_file = scratch.path / "raw";
  tmux_pane::run_command(
      {"tmux", "-L", pane.socket, "pipe-pane", "-t", "run", "cat > '" + raw_file.string() + "'"},
      false);
  program_fixture::write_file(scratch.path / "go", "");
  EXPECT_TRUE(tmux_pane::wait_until([&] {
    const std::string raw = program_fixture::read_file(raw_file);
    return raw.find("\rtiles ", raw.find("\rtiles ", raw.find("\rtiles ") + 1) + 1) !=
           std::string::npos;
  }));
  resize(30);
  const std::size_t resized_at = program_fixture::read_file(raw_file).size();
  EXPECT_TRUE(tmux_pane::wait_for_status(scratch.path));
  EXPECT_EQ(tmux_pane::status_of(scratch.path), "EXIT=0");
  pane.kill_server();
  const std::string raw = program_fixture::read_file(raw_file);
  std::size_t lines = 0, narrow_lines = 0;
  for (std::size_t at = raw.find("\rtiles "); at != std::string::npos;
       at = raw.find("\rtiles ", at + 1)) {
    const std::size_t end = raw.find("\x1b[K", at);
    ASSERT_NE(end, std::string::npos);
    const std::size_t length = end - at - 1;
    ++lines;
    EXPECT_LE(length, 49u) << raw.substr(at + 1, length);
    // A line drawn well after the resize (the batch reads the width at each redraw).
    if (at > resized_at + 200) {
      ++narrow_lines;
      EXPECT_LE(length, 29u) << raw.substr(at + 1, length);
    }
  }
  EXPECT_GT(lines, 2u);
  EXPECT_GT(narrow_lines, 0u) << "the batch ended before the resize";
}

// Ctrl+C (SIGINT) in the middle of a long batch: every job stops after its
// current cell; each log holds a line for every target map file of its tile,
// every file ends with a complete line; exit status 130.
TEST(BatchSignals, InterruptStopsAfterTheCurrentCellsWithStatus130) {
  ScratchFolder scratch;
  make_many_copies(scratch.path);
  for (const int jobs : {1, 4}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    const fs::path out = scratch.path / ("out" + std::to_string(jobs));
    const fs::path err = scratch.path / "err.txt";
    const pid_t child = fork();
    if (child == 0) {
      std::freopen(err.c_str(), "w", stderr);
      execl(DCW_BINARY, DCW_BINARY, "convert", "-r", "5", "-j", std::to_string(jobs).c_str(), "-o",
            out.c_str(), (scratch.path / "many").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const bool started = tmux_pane::wait_until([&] { return fs::exists(out / "00001.log"); });
    EXPECT_TRUE(started);
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const std::string messages = program_fixture::read_file(err);
    EXPECT_NE(messages.find(" of 300 tiles, "), std::string::npos) << messages;

    std::map<std::string, int> files_of_stem;
    const batch_fixture::Files files = whole_run::written_files(out);
    for (const auto& [name, bytes] : files) {
      EXPECT_TRUE(bytes.ends_with("\r\n")) << name;
      if (name.ends_with(".dmf")) ++files_of_stem[name.substr(0, 5)];
    }
    ASSERT_FALSE(files_of_stem.empty());
    for (const auto& [stem, count] : files_of_stem) {
      const std::string& log = files.at(stem + ".log");
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), count + 2) << stem;
    }
    // The summary counts every file on the disk, the log of a tile begun included.
    const std::size_t count_end = messages.find(" files written");
    ASSERT_NE(count_end, std::string::npos) << messages;
    const std::size_t count_start = messages.rfind(' ', count_end - 1) + 1;
    EXPECT_EQ(messages.substr(count_start, count_end - count_start), std::to_string(files.size()))
        << messages;
  }
}

}  // namespace

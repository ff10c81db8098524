// The built program in a real terminal, interrupted: Ctrl+C, SIGHUP, SIGTERM and
// the terminal closed at a cell's key wait, SIGTERM in the middle of a long pass
// and on a terminal that takes no output, a stop from job control and the
// continue, answers of a terminal typed during a run, a terminal resized under
// a screen, and standard input or output alone not a terminal. After each the
// shell's terminal is as it was.
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_fixture.h"
#include "e2e/tmux_pane.h"
#include "platform/text_file.h"
#include "robustness/whole_run.h"

namespace {

namespace fs = std::filesystem;
using program_fixture::ScratchFolder;
using tmux_pane::TmuxPane;
using tmux_pane::wait_until;

std::string road_tile_bytes() {
  return program_fixture::tile_bytes(program_fixture::road_and_town_tile());
}

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Polls until the pane's row begins with the text.
bool wait_for_row_start(const TmuxPane& pane, int row, const std::string& prefix) {
  return wait_until([&] {
    const std::vector<std::string> rows = pane.capture();
    return static_cast<int>(rows.size()) >= row &&
           starts_with(rows[static_cast<size_t>(row - 1)], prefix);
  });
}

// From the folder prompt to the feature screen.
void reach_feature_screen(const TmuxPane& pane) {
  ASSERT_TRUE(pane.wait_for_row(4, "default is current directory?"));
  pane.send({"Enter", "Space"});
  ASSERT_TRUE(pane.wait_for_row(7, "Select   Feature   Description"));
}

// From the folder prompt to the key wait of a cell of the road tile at the
// radius 50: the first (aa, with the road and the town) or the second (ba).
void reach_cell(const TmuxPane& pane, const std::string& cell) {
  reach_feature_screen(pane);
  pane.send({"Enter", "50", "Enter"});
  ASSERT_TRUE(pane.wait_for_row(2, "USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE"));
  pane.send({"Enter"});
  ASSERT_TRUE(pane.wait_for_row(12, "Hit any key to continue"));
  pane.send({"Space"});
  if (cell == "ba") pane.send({"Space"});
  ASSERT_TRUE(wait_for_row_start(pane, 43, "File:DEFGH" + cell + ".dmf "));
}

// The shell's main screen is back: both markers show, nothing of the program,
// and the terminal is in cooked mode again.
void expect_terminal_restored(const TmuxPane& pane, const fs::path& folder) {
  EXPECT_FALSE(pane.alternate_screen_on());
  std::vector<std::string> rows;
  ASSERT_TRUE(wait_until([&] {
    rows = pane.capture();
    return std::find(rows.begin(), rows.end(), "AFTER-RUN") != rows.end();
  }));
  EXPECT_NE(std::find(rows.begin(), rows.end(), "BEFORE-RUN"), rows.end());
  for (const std::string& row : rows) {
    EXPECT_EQ(row.find("File:"), std::string::npos) << row;
    EXPECT_EQ(row.find("Select   Feature"), std::string::npos) << row;
  }
  EXPECT_TRUE(tmux_pane::cooked_mode(folder)) << program_fixture::read_file(folder / "stty.txt");
}

TEST(RobustTerminal, SignalAtACellWaitEndsTheRunWithItsFilesOnDisk) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  const whole_run::WholeRun reference = whole_run::convert_whole_tile(road_tile_bytes(), 3);
  ASSERT_EQ(reference.status, 0);
  const std::string& reference_log = reference.files.at("DEFGH.log");
  const size_t head_end = reference_log.find("\r\n") + 2;
  const size_t after_first_cell =
      reference_log.find("\r\n", reference_log.find("\r\n", head_end) + 2) + 2;

  enum class Way { ctrl_c, signal, terminal_closed };
  struct SignalCase {
    const char* name;
    Way way;
    int signal_number;
    const char* status;
  };
  // With the terminal gone the shell after the program must outlive the hangup
  // to note the status; the program installs its own handler over the ignored
  // signal, as it does over any other.
  const std::string outliving_hangup =
      std::string("trap '' HUP; \"") + DCW_BINARY + "\"; echo EXIT=$? > status";
  for (const SignalCase& signal_case :
       {SignalCase{"Ctrl+C", Way::ctrl_c, SIGINT, "EXIT=130"},
        SignalCase{"SIGHUP", Way::signal, SIGHUP, "EXIT=129"},
        SignalCase{"SIGTERM", Way::signal, SIGTERM, "EXIT=143"},
        SignalCase{"the terminal closed", Way::terminal_closed, SIGHUP, "EXIT=129"}}) {
    SCOPED_TRACE(signal_case.name);
    ScratchFolder scratch;
    program_fixture::write_file(scratch.path / "ABCDEFGH.MAP", road_tile_bytes());
    const bool closing = signal_case.way == Way::terminal_closed;
    TmuxPane pane(scratch.path, closing ? outliving_hangup : tmux_pane::program_command());
    reach_cell(pane, "ba");
    if (signal_case.way == Way::ctrl_c) {
      pane.send({"C-c"});
    } else if (closing) {
      pane.kill_server();
    } else {
      const pid_t pid = tmux_pane::program_pid(scratch.path);
      ASSERT_GT(pid, 0);
      kill(pid, signal_case.signal_number);
    }
    ASSERT_TRUE(tmux_pane::wait_for_status(scratch.path)) << "the program did not end";
    EXPECT_EQ(tmux_pane::status_of(scratch.path), signal_case.status);
    if (!closing) expect_terminal_restored(pane, scratch.path);

    // The first cell finished, the second written up to its key wait, the log
    // with its head lines and the first cell's line; the third cell never begun.
    const std::map<std::string, std::string> files = whole_run::written_files(scratch.path);
    EXPECT_EQ(files.size(), 3u);
    for (const char* name : {"DEFGHaa.dmf", "DEFGHba.dmf"}) {
      EXPECT_EQ(files.count(name) ? files.at(name) : "(missing)", reference.files.at(name)) << name;
    }
    ASSERT_EQ(files.count("DEFGH.log"), 1u);
    const std::string& log = files.at("DEFGH.log");
    EXPECT_EQ(log.substr(0, 42), reference_log.substr(0, 42));
    EXPECT_EQ(log.find("\r\n"), 64u);
    EXPECT_EQ(log.substr(std::min(log.size(), head_end)),
              reference_log.substr(head_end, after_first_cell - head_end));
  }
}

// A tile whose first cell (aa at the radius 50) is one polyline of the given
// number of points, every point after the second drawn as a line across the
// whole picture: the slowest pass there is, for its size.
program_fixture::Tile zigzag_tile(int points) {
  program_fixture::Tile tile;
  tile.points = {{0xFF, 1980500, 180500}, {10, 1990000, 190000}};
  for (int point = 2; point < points; ++point) {
    tile.points.push_back(point % 2 != 0 ? program_fixture::TilePoint{10, 2318400, 208800}
                                         : program_fixture::TilePoint{10, 1981000, 181000});
  }
  return tile;
}

// The target map file of the zigzag tile's first cell as far as its point
// lines go, for a tile of any size: the small tile's file up to its first two
// zigzag lines, then those two lines again and again.
std::string zigzag_point_lines(size_t length) {
  const whole_run::WholeRun small =
      whole_run::convert_whole_tile(program_fixture::tile_bytes(zigzag_tile(4)), 3);
  const std::string& file = small.files.at("DEFGHaa.dmf");
  const size_t end_marker = file.find("   0,  -1\r\n");
  const size_t pair_start = file.rfind("\r\n", file.rfind("\r\n", end_marker - 3) - 1) + 2;
  const std::string pair = file.substr(pair_start, end_marker - pair_start);
  std::string lines = file.substr(0, end_marker);
  while (lines.size() < length) lines += pair;
  return lines.substr(0, length);
}

// A terminating signal in the middle of a long pass ends the program at once,
// not when the pass has drawn its cell: the cell's target map file flushed as
// it stands (whole lines), the log without the cell's line, the terminal
// restored.
TEST(RobustTerminal, SignalInALongPassEndsItAtOnce) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder scratch;
  program_fixture::write_file(scratch.path / "ABCDEFGH.MAP",
                              program_fixture::tile_bytes(zigzag_tile(2000000)));
  TmuxPane pane(scratch.path, tmux_pane::program_command());
  ASSERT_TRUE(pane.wait_for_row(4, "default is current directory?"));
  pane.send({"Enter", "Space", "Enter", "50", "Enter"});
  ASSERT_TRUE(pane.wait_for_row(2, "USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE"));
  pane.send({"Enter"});
  ASSERT_TRUE(pane.wait_for_row(12, "Hit any key to continue"));
  const pid_t pid = tmux_pane::program_pid(scratch.path);
  ASSERT_GT(pid, 0);
  pane.send({"Space"});
  const fs::path cell_file = scratch.path / "DEFGHaa.dmf";
  ASSERT_TRUE(wait_until([&] {
    std::error_code missing;
    const auto size = fs::file_size(cell_file, missing);
    return !missing && size >= kTextFileBufferSize - 64;
  }));
  kill(pid, SIGTERM);
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(tmux_pane::wait_for_status(scratch.path)) << "the program did not end";
  const auto ended = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - sent);
  EXPECT_EQ(tmux_pane::status_of(scratch.path), "EXIT=143");
  EXPECT_LT(ended.count(), 500) << "the pass went on after the signal";
  expect_terminal_restored(pane, scratch.path);

  const std::map<std::string, std::string> files = whole_run::written_files(scratch.path);
  ASSERT_EQ(files.size(), 2u);
  const std::string& written = files.at("DEFGHaa.dmf");
  ASSERT_GE(written.size(), kTextFileBufferSize - 64);
  EXPECT_LT(written.size(), 2000000u * 13 / 2) << "the pass ran on";
  EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
  EXPECT_TRUE(written == zigzag_point_lines(written.size())) << "not the cell's lines as written";
  const std::string& log = files.at("DEFGH.log");
  ASSERT_EQ(log.find("\r\n"), 64u);
  EXPECT_EQ(log.substr(0, 42), "Processing log for ABCDEFGH.MAP           ");
  EXPECT_EQ(log.substr(66), "File         pts    labs  lat        long\r\n");
}

// Standard output that takes no bytes (a terminal whose reader is stuck): a
// terminating signal still ends the program at once, and the terminal's mode is
// put back, the restoring bytes last.
TEST(RobustTerminal, TerminalThatTakesNothingDoesNotHoldASignalUp) {
  ScratchFolder scratch;
  int master = -1, slave = -1;
  winsize size{};
  size.ws_row = 44;
  size.ws_col = 80;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  const std::string slave_name = ttyname(slave);
  // Nobody reads the other end: fill what the terminal holds (bytes as they
  // are, until it has taken nothing for a while), then its mode as it was.
  termios cooked{};
  ASSERT_EQ(tcgetattr(slave, &cooked), 0);
  termios raw = cooked;
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
  const std::string filler(4096, 'x');
  for (int idle = 0; idle < 20;) {
    if (write(slave, filler.data(), filler.size()) > 0) {
      idle = 0;
    } else {
      ++idle;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  tcsetattr(slave, TCSANOW, &cooked);
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int terminal = open(slave_name.c_str(), O_RDWR);
    const int null_device = open("/dev/null", O_WRONLY);
    dup2(terminal, STDIN_FILENO);
    dup2(terminal, STDOUT_FILENO);
    dup2(null_device, STDERR_FILENO);
    execl(DCW_BINARY, DCW_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the program ended on its own";
  kill(child, SIGTERM);
  const auto sent = std::chrono::steady_clock::now();
  pid_t ended = 0;
  while (ended == 0 && std::chrono::steady_clock::now() - sent < std::chrono::seconds(3)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ended = waitpid(child, &status, WNOHANG);
  }
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    close(master);
    close(slave);
    FAIL() << "the program hung on a terminal that takes nothing";
  }
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(1));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  termios mode{};
  ASSERT_EQ(tcgetattr(slave, &mode), 0);
  EXPECT_NE(mode.c_lflag & ICANON, 0u);
  EXPECT_NE(mode.c_lflag & ECHO, 0u);
  std::string output;
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  char bytes[4096];
  for (ssize_t count; (count = read(master, bytes, sizeof bytes)) > 0;) {
    output.append(bytes, static_cast<size_t>(count));
  }
  const std::string restore = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
  ASSERT_GE(output.size(), restore.size());
  EXPECT_EQ(output.substr(output.size() - restore.size()), restore);
  close(master);
  close(slave);
}

// Shrunk, the screen shows what fits and the hint on the last row; back at full
// size the whole screen is drawn again, exactly as before. Sizes down to a single
// cell on the way.
TEST(RobustTerminal, ResizedTerminalRedrawsTheWholeScreen) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  struct ResizeCase {
    const char* name;
    bool at_cell;
    const char* hint;
  };
  for (const ResizeCase& resize_case :
       {ResizeCase{"the feature screen", false, "Enlarge the window to 80x12 to see the w"},
        ResizeCase{"a cell's preview", true, "Enlarge the window to 80x36 to see the w"}}) {
    SCOPED_TRACE(resize_case.name);
    ScratchFolder scratch;
    program_fixture::write_file(scratch.path / "ABCDEFGH.MAP", road_tile_bytes());
    TmuxPane pane(scratch.path, tmux_pane::program_command());
    if (resize_case.at_cell) {
      reach_cell(pane, "aa");
    } else {
      reach_feature_screen(pane);
    }
    const std::vector<std::string> before = pane.settled_capture();

    pane.resize(1, 1);  // no room at all: nothing to show, nothing may break
    pane.resize(2, 2);
    pane.resize(40, 6);
    EXPECT_TRUE(wait_for_row_start(pane, 6, resize_case.hint));
    pane.resize(80, 44);
    std::vector<std::string> after;
    EXPECT_TRUE(wait_until([&] {
      after = pane.capture();
      return after == before;
    }));
    EXPECT_EQ(after, before);

    pane.send({"C-c"});
    ASSERT_TRUE(tmux_pane::wait_for_status(scratch.path)) << "the program did not end";
    EXPECT_EQ(tmux_pane::status_of(scratch.path), "EXIT=130");
  }
}

// The program started from an interactive shell with job control, as a user
// starts it.
std::string interactive_shell() {
  return "env PS1='$ ' bash --norc --noprofile -i";
}

std::string started_from_the_shell() {
  return std::string("sh -c 'echo $$ > pid; exec \"") + DCW_BINARY + "\"'";
}

bool contains_row_with(const std::vector<std::string>& rows, const std::string& text) {
  return std::any_of(rows.begin(), rows.end(),
                     [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

// Stopped by Ctrl+Z or by a stop signal, the program hands the terminal back to
// the shell (its main screen with the prompt); continued with fg, it shows the
// screen exactly as before and answers keys.
TEST(RobustTerminal, StoppedAndContinuedTheScreenComesBack) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  struct StopCase {
    const char* name;
    bool by_ctrl_z;
    bool at_cell;
  };
  for (const StopCase& stop_case : {StopCase{"Ctrl+Z at the feature screen", true, false},
                                    StopCase{"SIGTSTP at a cell's preview", false, true},
                                    StopCase{"Ctrl+Z at a cell's preview", true, true}}) {
    SCOPED_TRACE(stop_case.name);
    ScratchFolder scratch;
    program_fixture::write_file(scratch.path / "ABCDEFGH.MAP", road_tile_bytes());
    TmuxPane pane(scratch.path, interactive_shell());
    ASSERT_TRUE(pane.wait_for_row(1, "$"));
    pane.send({started_from_the_shell(), "Enter"});
    if (stop_case.at_cell) {
      reach_cell(pane, "aa");
    } else {
      reach_feature_screen(pane);
    }
    const std::vector<std::string> before = pane.settled_capture();

    if (stop_case.by_ctrl_z) {
      pane.send({"C-z"});
    } else {
      const pid_t pid = tmux_pane::program_pid(scratch.path);
      ASSERT_GT(pid, 0);
      kill(pid, SIGTSTP);
    }
    std::vector<std::string> stopped;
    ASSERT_TRUE(wait_until([&] {
      stopped = pane.capture();
      return contains_row_with(stopped, "Stopped");
    })) << "the shell did not see the program stop";
    EXPECT_FALSE(pane.alternate_screen_on());
    EXPECT_TRUE(contains_row_with(stopped, "$ sh -c")) << "the shell's own screen is back";
    EXPECT_FALSE(contains_row_with(stopped, "Select   Feature"));
    EXPECT_FALSE(contains_row_with(stopped, "File:"));

    pane.send({"fg", "Enter"});
    std::vector<std::string> after;
    EXPECT_TRUE(wait_until([&] {
      after = pane.capture();
      return after == before;
    }));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(pane.alternate_screen_on());

    // A key is answered at once, in raw mode: no Enter needed, nothing echoed.
    if (stop_case.at_cell) {
      pane.send({"Space"});
      EXPECT_TRUE(wait_for_row_start(pane, 43, "File:DEFGHba.dmf "));
    } else {
      pane.send({"Down", "S"});
      EXPECT_TRUE(pane.wait_for_row(9, "{N}        PP       Populated places"));
    }
    pane.send({"C-c"});
    EXPECT_TRUE(wait_until([&] { return !pane.alternate_screen_on(); }));
  }
}

// Text that looks like the terminal's answers, typed or pasted during a run when
// no question of ours waits for it, changes nothing: the preview stays the
// character rendering that a terminal without images gets.
TEST(RobustTerminal, AnswersTypedDuringARunAreNotBelieved) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder scratch;
  program_fixture::write_file(scratch.path / "ABCDEFGH.MAP", road_tile_bytes());
  TmuxPane pane(scratch.path, tmux_pane::program_command());
  reach_cell(pane, "aa");
  const std::vector<std::string> before = pane.settled_capture();
  // Kitty graphics present, cells of 8 by 16 pixels (the picture would fit).
  pane.send_bytes("\x1b_Gi=1;OK\x1b\\\x1b[6;16;8t\x1b_Gi=31;OK\x1b\\\x1b[?62;4c");
  EXPECT_EQ(pane.settled_capture(), before);
  pane.send({"Space"});
  EXPECT_TRUE(wait_for_row_start(pane, 43, "File:DEFGHba.dmf ")) << "the next cell as characters";
  pane.send({"C-c"});
  ASSERT_TRUE(tmux_pane::wait_for_status(scratch.path)) << "the program did not end";
  EXPECT_EQ(tmux_pane::status_of(scratch.path), "EXIT=130");
}

// Standard input a terminal and output a file, or the other way round: the
// one-line message on standard error, exit status 2, the terminal untouched.
TEST(RobustTerminal, OneSideNotATerminal) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  for (const char* redirections : {" > output.txt 2> errors.txt", " < /dev/null 2> errors.txt"}) {
    SCOPED_TRACE(redirections);
    ScratchFolder scratch;
    program_fixture::write_file(scratch.path / "output.txt", "");
    TmuxPane pane(scratch.path, tmux_pane::program_command(redirections));
    ASSERT_TRUE(tmux_pane::wait_for_status(scratch.path)) << "the program did not end";
    EXPECT_EQ(tmux_pane::status_of(scratch.path), "EXIT=2");
    EXPECT_EQ(program_fixture::read_file(scratch.path / "errors.txt"),
              "dcw2dmf: standard input and output must be a terminal\n");
    EXPECT_EQ(program_fixture::read_file(scratch.path / "output.txt"), "");
    EXPECT_TRUE(tmux_pane::cooked_mode(scratch.path));
    EXPECT_FALSE(pane.alternate_screen_on());
    std::vector<std::string> rows;
    ASSERT_TRUE(wait_until([&] {
      rows = pane.capture();
      return rows.size() >= 2 && rows[1] == "AFTER-RUN";
    }));
    EXPECT_EQ(rows[0], "BEFORE-RUN") << "nothing written to the terminal";
  }
}

}  // namespace

#pragma once
// The built program in a tmux pane of its own for the real-terminal tests: one
// tmux server per pane on a socket of its own, killed when the pane goes out of
// scope (also when a test fails half-way), every tmux command bounded in time,
// every wait bounded. No pipe is ever shared with the tmux server: a command
// that may start the server gets /dev/null for its output.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_fixture.h"

namespace tmux_pane {

namespace fs = std::filesystem;

struct CommandResult {
  int status = -1;
  std::string output;  // standard output, when captured
};

// Runs a program (no shell) with a time limit, outside any tmux of the caller.
inline CommandResult run_command(const std::vector<std::string>& arguments, bool capture = true) {
  int output_pipe[2];
  if (capture && pipe(output_pipe) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    unsetenv("TMUX");
    const int null_device = open("/dev/null", O_RDWR);
    dup2(null_device, STDIN_FILENO);
    dup2(capture ? output_pipe[1] : null_device, STDOUT_FILENO);
    dup2(null_device, STDERR_FILENO);
    if (capture) {
      close(output_pipe[0]);
      close(output_pipe[1]);
    }
    if (null_device > STDERR_FILENO) close(null_device);
    std::vector<std::string> bounded = {"timeout", "-k", "2", "10"};
    bounded.insert(bounded.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : bounded) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  CommandResult result;
  if (capture) {
    close(output_pipe[1]);
    char buffer[4096];
    ssize_t count;
    while ((count = read(output_pipe[0], buffer, sizeof buffer)) > 0) {
      result.output.append(buffer, static_cast<size_t>(count));
    }
    close(output_pipe[0]);
  }
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline bool tmux_installed() {
  return run_command({"tmux", "-V"}).status == 0;
}

inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Polls until the condition holds; false after 20 seconds.
template <typename Condition>
bool wait_until(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// One tmux server of our own with one session running a shell command, in a
// pane of 80 columns without a status line, 44 rows unless told otherwise: room
// for the whole graphics screen, whose character rendering has 44 rows.
struct TmuxPane {
  std::string socket;
  std::string socket_path;  // removed with the server

  TmuxPane(const fs::path& folder, const std::string& shell_command, int rows = 44) {
    static int sessions = 0;
    socket = "dcw2dmf-pane-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
    const std::vector<std::string> options = {"set-option", "-g", "status", "off"};
    const std::vector<std::string> session = {
        "new-session",   "-d",         "-s", "run", "-x", "80", "-y", std::to_string(rows), "-c",
        folder.string(), shell_command};
    std::vector<std::string> command = {"tmux",      "-L",           socket, "-f",
                                        "/dev/null", "start-server", ";"};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(";");
    command.insert(command.end(), session.begin(), session.end());
    run_command(command, false);
    const std::vector<std::string> path = split_lines(
        run_command({"tmux", "-L", socket, "display-message", "-p", "#{socket_path}"}).output);
    if (!path.empty()) socket_path = path.front();
  }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;
  ~TmuxPane() { kill_server(); }

  // Ends the server and with it the pane's terminal.
  void kill_server() const {
    run_command({"tmux", "-L", socket, "kill-server"}, false);
    std::error_code ignored;
    if (!socket_path.empty()) fs::remove(socket_path, ignored);
  }

  // Keys by tmux name ("Enter", "Space", "C-c", "Left") or literal text.
  void send(const std::vector<std::string>& keys) const {
    std::vector<std::string> command = {"tmux", "-L", socket, "send-keys", "-t", "run"};
    command.insert(command.end(), keys.begin(), keys.end());
    run_command(command, false);
  }
  // Raw bytes to the program, each byte as it is.
  void send_bytes(const std::string& bytes) const {
    std::vector<std::string> command = {"tmux", "-L", socket, "send-keys", "-t", "run", "-H"};
    for (const char c : bytes) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(static_cast<uint8_t>(c)));
      command.push_back(hex);
    }
    run_command(command, false);
  }
  void resize(int columns, int rows) const {
    run_command({"tmux", "-L", socket, "resize-window", "-t", "run", "-x", std::to_string(columns),
                 "-y", std::to_string(rows)},
                false);
  }
  std::vector<std::string> capture() const {
    return split_lines(
        run_command({"tmux", "-L", socket, "capture-pane", "-p", "-t", "run"}).output);
  }
  bool alternate_screen_on() const {
    return run_command(
               {"tmux", "-L", socket, "display-message", "-p", "-t", "run", "#{alternate_on}"})
               .output != "0\n";
  }
  bool wait_for_row(int row, const std::string& text) const {
    return wait_until([&] {
      const std::vector<std::string> rows = capture();
      return static_cast<int>(rows.size()) >= row && rows[static_cast<size_t>(row - 1)] == text;
    });
  }
  // Waits until the pane shows the same rows twice, 100 ms apart.
  std::vector<std::string> settled_capture() const {
    std::vector<std::string> rows = capture();
    wait_until([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::vector<std::string> again = capture();
      const bool same = again == rows;
      rows = std::move(again);
      return same;
    });
    return rows;
  }
};

// From the folder prompt to the header summary of the first listed source map:
// the current folder, the feature screen as it stands, the radius, the pick.
inline void reach_summary(const TmuxPane& pane, const std::string& radius) {
  ASSERT_TRUE(pane.wait_for_row(4, "default is current directory?"));
  pane.send({"Enter", "Space", "Enter", radius, "Enter"});
  ASSERT_TRUE(pane.wait_for_row(2, "USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE"));
  pane.send({"Enter"});
  ASSERT_TRUE(pane.wait_for_row(12, "Hit any key to continue"));
}

// The program between two marker lines of the shell; afterwards the terminal's
// settings (stty -a) and then the exit status, each in a file of the folder.
inline std::string program_command(const std::string& redirections = "") {
  return std::string("echo BEFORE-RUN; sh -c 'echo $$ > pid; exec \"") + DCW_BINARY + "\"" +
         redirections +
         "'; code=$?; stty -a > stty.txt; echo EXIT=$code > status; echo AFTER-RUN; exec sleep 60";
}

inline std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  return text;
}

inline std::string status_of(const fs::path& folder) {
  return trimmed(program_fixture::read_file(folder / "status"));
}

inline bool wait_for_status(const fs::path& folder) {
  return wait_until([&] { return fs::exists(folder / "status") && !status_of(folder).empty(); });
}

inline pid_t program_pid(const fs::path& folder) {
  pid_t pid = 0;
  wait_until([&] {
    pid = std::atoi(trimmed(program_fixture::read_file(folder / "pid")).c_str());
    return pid > 0;
  });
  return pid;
}

// Whether stty -a shows the terminal in cooked mode: canonical input, echo,
// signals from the keyboard, CR to NL on input and output processing.
inline bool cooked_mode(const fs::path& folder) {
  std::string settings = " " + program_fixture::read_file(folder / "stty.txt") + " ";
  for (char& c : settings) {
    if (c == '\n') c = ' ';
  }
  for (const char* flag : {" icanon ", " echo ", " isig ", " icrnl ", " opost "}) {
    if (settings.find(flag) == std::string::npos) return false;
  }
  return true;
}

}  // namespace tmux_pane

// The terminal front end: raw mode on standard input and output, the alternate
// screen, and the console's text screen drawn with ANSI sequences.
#include "ui/console/terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

struct TerminalState {
  termios saved{};
};

namespace {

void write_all(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

bool terminal_open(Terminal& terminal) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  auto* state = new TerminalState;
  tcgetattr(STDIN_FILENO, &state->saved);
  termios raw = state->saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  write_all("\x1b[?1049h\x1b[?25l\x1b[2J");
  terminal.state = state;
  return true;
}

void terminal_present(Terminal& terminal, const Console& console) {
  if (terminal.state == nullptr) return;
  std::string out = "\x1b[H";
  for (int row = 0; row < console.rows; ++row) {
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int column = 0; column < kScreenColumns; ++column) {
      uint8_t byte = console.cells[static_cast<size_t>(row * kScreenColumns + column)].byte;
      out += (byte >= 32 && byte < 127) ? static_cast<char>(byte) : ' ';
    }
  }
  write_all(out);
}

std::string terminal_read_key(Terminal& terminal, const Console& /*console*/) {
  (void)terminal;
  for (;;) {
    unsigned char byte = 0;
    ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Interrupted{SIGHUP};
    if (byte == 3) throw Interrupted{SIGINT};
    if (byte == 10) byte = 13;
    return std::string(1, static_cast<char>(byte));
  }
}

void terminal_close(Terminal& terminal) {
  if (terminal.state == nullptr) return;
  write_all("\x1b[0m\x1b[?25h\x1b[?1049l");
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminal.state->saved);
  delete terminal.state;
  terminal.state = nullptr;
}

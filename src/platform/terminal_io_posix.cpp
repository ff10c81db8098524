// Standard input and output as the terminal, through the terminal driver: the
// saved and the raw mode, and bytes written, read and waited for.
#include "platform/terminal_io.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/signals.h"
#include "platform/signals_posix.h"
#include "platform/terminal_io_posix.h"

namespace {

// How often a write that must wait for a full terminal looks for a signal.
constexpr int kFullTerminalLookMs = 50;

termios g_saved{};  // written before any handler that reads it is installed
int g_input = STDIN_FILENO;
int g_output = STDOUT_FILENO;

termios raw_mode(const termios& cooked) {
  termios raw = cooked;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

void use_terminal_device(int fd) {
  g_input = fd < 0 ? STDIN_FILENO : fd;
  g_output = fd < 0 ? STDOUT_FILENO : fd;
}

int terminal_output_descriptor() {
  return g_output;
}

bool terminal_io_is_terminal() {
  return isatty(g_input) && isatty(g_output);
}

bool standard_error_is_terminal() {
  return isatty(STDERR_FILENO) == 1;
}

bool save_terminal_mode() {
  return tcgetattr(g_input, &g_saved) == 0;
}

bool enter_raw_mode() {
  termios raw = raw_mode(g_saved);
  return tcsetattr(g_input, TCSANOW, &raw) == 0;
}

void restore_terminal_mode() {
  tcsetattr(g_input, TCSANOW, &g_saved);
}

void write_terminal_bytes(std::string_view bytes) {
  begin_terminal_write();
  size_t done = 0;
  // A terminal that takes nothing does not hold a terminating signal up: a write
  // it interrupts ends the bytes, and the next key wait ends the program.
  while (done < bytes.size() && terminating_signal() == 0) {
    ssize_t written = write(g_output, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd output{g_output, POLLOUT, 0};
      poll(&output, 1, kFullTerminalLookMs);
      continue;
    }
    if (written <= 0) break;  // the terminal is gone; the next key wait finds out
    done += static_cast<size_t>(written);
  }
  end_terminal_write();
}

long read_terminal_bytes(char* bytes, size_t size) {
  ssize_t count = read(g_input, bytes, size);
  if (count > 0) return static_cast<long>(count);
  if (count == 0 || (errno != EINTR && errno != EAGAIN)) return -1;
  return 0;
}

TerminalWait wait_terminal_input(int timeout_ms, bool with_signals) {
  int wake_pipe = with_signals ? signal_wake_pipe() : -1;
  pollfd fds[2] = {{g_input, POLLIN, 0}, {wake_pipe, POLLIN, 0}};
  int ready = poll(fds, wake_pipe >= 0 ? 2 : 1, timeout_ms);
  TerminalWait wait;
  if (ready < 0) {
    wait.interrupted = errno == EINTR;
    wait.failed = !wait.interrupted;
    return wait;
  }
  wait.input = fds[0].revents != 0;
  wait.signalled = fds[1].revents != 0;
  return wait;
}

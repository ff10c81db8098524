// Signal handling while the terminal is ours. All that a handler touches lives in
// static storage prepared before the handlers are installed.
#include "platform/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/signals_posix.h"
#include "platform/terminal_io.h"
#include "platform/terminal_io_posix.h"

namespace {

constexpr std::array<int, 3> kTerminating = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 5> kCrashing = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL};
constexpr int kHandled = 11;  // the above, SIGWINCH, SIGTSTP and SIGCONT
// How long the terminal may take to accept the restoring bytes before what it
// has not yet taken of ours is thrown away to make room for them.
constexpr int kRestoreWaitMs = 100;

struct SignalData {
  volatile sig_atomic_t owned = 0;  // the terminal is ours and must be put back
  volatile sig_atomic_t terminating = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t continued = 0;     // continued after a stop
  volatile sig_atomic_t writing = 0;       // bytes of ours are on their way to the terminal
  volatile sig_atomic_t stop_pending = 0;  // a stop came while they were
  char restore[256] = {};
  volatile sig_atomic_t restore_length = 0;
  int pipe_read = -1, pipe_write = -1;
  std::array<int, kHandled> numbers{};
  std::array<struct sigaction, kHandled> previous{};
  size_t handled = 0;  // slots in use
  bool installed = false;
  bool exit_hook = false;
};

SignalData g_signals;

alignas(16) char g_alternate_stack[65536];

// Called from the handlers: leaves errno as the interrupted code had it (a full
// pipe would leave EAGAIN there).
void wake() {
  if (g_signals.pipe_write < 0) return;
  const int saved_errno = errno;
  char byte = 1;
  ssize_t ignored = write(g_signals.pipe_write, &byte, 1);
  (void)ignored;
  errno = saved_errno;
}

void on_terminating(int number) {
  if (g_signals.terminating == 0) g_signals.terminating = number;
  wake();
}

void on_resize(int) {
  g_signals.resized = 1;
  wake();
}

void on_continue(int) {
  g_signals.continued = 1;
  wake();
}

enum class Handler : uint8_t { terminating, crash, resize, stop, resume };

struct sigaction action_for(Handler handler);

// Takes the signal's default action now (from inside its handler).
void take_default_action(int number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, number);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(number);
}

// Puts the terminal back, stops with the default action of the stop signal and,
// once continued, takes the terminal's mode up again (the screen is drawn anew
// at the key wait, which the continue signal wakes). Only async-signal-safe calls.
void stop_now() {
  const bool owned = g_signals.owned != 0;
  restore_terminal_now();
  take_default_action(SIGTSTP);
  // Continued.
  const struct sigaction action = action_for(Handler::stop);
  sigaction(SIGTSTP, &action, nullptr);
  if (owned) {
    enter_raw_mode();
    g_signals.owned = 1;
  }
  g_signals.continued = 1;
  wake();
}

// A stop while bytes of ours are on their way waits for their end, so that the
// restoring bytes never fall into the middle of a sequence.
void on_stop(int) {
  const int saved_errno = errno;
  if (g_signals.writing != 0) {
    g_signals.stop_pending = 1;
  } else {
    stop_now();
  }
  errno = saved_errno;
}

void on_crash(int number) {
  restore_terminal_now();
  take_default_action(number);
}

void at_exit_restore() {
  restore_terminal_now();
}

struct sigaction action_for(Handler handler) {
  struct sigaction action {};
  switch (handler) {
    case Handler::terminating:
      action.sa_handler = on_terminating;
      break;
    case Handler::crash:
      action.sa_handler = on_crash;
      action.sa_flags = SA_ONSTACK;
      break;
    case Handler::resize:
      action.sa_handler = on_resize;
      action.sa_flags = SA_RESTART;
      break;
    case Handler::stop:
      action.sa_handler = on_stop;
      action.sa_flags = SA_RESTART;
      break;
    case Handler::resume:
      action.sa_handler = on_continue;
      action.sa_flags = SA_RESTART;
      break;
  }
  sigemptyset(&action.sa_mask);
  return action;
}

void install(int number, Handler handler) {
  const size_t slot = g_signals.handled++;
  g_signals.numbers[slot] = number;
  const struct sigaction action = action_for(handler);
  sigaction(number, &action, &g_signals.previous[slot]);
}

// A stop signal that the program was started to ignore stays ignored.
void install_stop_handlers() {
  struct sigaction current {};
  sigaction(SIGTSTP, nullptr, &current);
  if (current.sa_handler == SIG_IGN) return;
  install(SIGTSTP, Handler::stop);
  install(SIGCONT, Handler::resume);
}

// Whether the terminal takes bytes within the time (poll is async-signal-safe).
bool terminal_takes_output(int timeout_ms) {
  pollfd output{terminal_output_descriptor(), POLLOUT, 0};
  return poll(&output, 1, timeout_ms) > 0;
}

bool open_pipe() {
  int ends[2];
  if (pipe(ends) != 0) return false;
  for (int end : ends) {
    fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  g_signals.pipe_read = ends[0];
  g_signals.pipe_write = ends[1];
  return true;
}

void install_alternate_stack() {
  stack_t stack{};
  stack.ss_sp = g_alternate_stack;
  stack.ss_size = sizeof g_alternate_stack;
  sigaltstack(&stack, nullptr);
}

}  // namespace

void set_terminal_restore_bytes(std::string_view restore) {
  size_t length =
      restore.size() < sizeof g_signals.restore ? restore.size() : sizeof g_signals.restore - 1;
  g_signals.restore_length = 0;
  std::memcpy(g_signals.restore, restore.data(), length);
  g_signals.restore_length = static_cast<sig_atomic_t>(length);
}

void install_terminal_signals(std::string_view restore) {
  if (g_signals.installed) return;
  set_terminal_restore_bytes(restore);
  g_signals.terminating = 0;
  g_signals.resized = 0;
  g_signals.continued = 0;
  if (!open_pipe()) return;
  install_alternate_stack();
  g_signals.handled = 0;
  for (int number : kTerminating) install(number, Handler::terminating);
  for (int number : kCrashing) install(number, Handler::crash);
  install(SIGWINCH, Handler::resize);
  install_stop_handlers();
  g_signals.installed = true;
  g_signals.owned = 1;
  if (!g_signals.exit_hook) g_signals.exit_hook = std::atexit(at_exit_restore) == 0;
}

int signal_wake_pipe() {
  return g_signals.pipe_read;
}

int terminating_signal() {
  return g_signals.terminating;
}

int hang_up_signal() {
  return SIGHUP;
}

int interrupt_signal() {
  return SIGINT;
}

bool take_resize() {
  if (g_signals.resized == 0) return false;
  g_signals.resized = 0;
  return true;
}

void stop_program() {
  raise(SIGTSTP);
}

bool take_continued() {
  if (g_signals.continued == 0) return false;
  g_signals.continued = 0;
  return true;
}

void begin_terminal_write() {
  g_signals.writing = 1;
}

void end_terminal_write() {
  g_signals.writing = 0;
  if (g_signals.stop_pending != 0) {
    g_signals.stop_pending = 0;
    raise(SIGTSTP);
  }
}

void drain_signal_pipe() {
  char bytes[64];
  while (g_signals.pipe_read >= 0 && read(g_signals.pipe_read, bytes, sizeof bytes) > 0) {
  }
}

void restore_terminal_now() {
  if (g_signals.owned == 0) return;
  g_signals.owned = 0;
  // A terminal that takes nothing (its reader stuck) must not hold the end up.
  if (!terminal_takes_output(kRestoreWaitMs)) tcflush(terminal_output_descriptor(), TCOFLUSH);
  const char* at = g_signals.restore;
  ssize_t left = g_signals.restore_length;
  while (left > 0) {
    ssize_t written = write(terminal_output_descriptor(), at, static_cast<size_t>(left));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    at += written;
    left -= written;
  }
  restore_terminal_mode();
}

void remove_terminal_signals() {
  restore_terminal_now();
  if (!g_signals.installed) return;
  for (size_t slot = 0; slot < g_signals.handled; ++slot) {
    sigaction(g_signals.numbers[slot], &g_signals.previous[slot], nullptr);
  }
  close(g_signals.pipe_read);
  close(g_signals.pipe_write);
  g_signals.pipe_read = g_signals.pipe_write = -1;
  g_signals.installed = false;
}

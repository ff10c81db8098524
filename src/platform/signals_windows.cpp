// Console control events while the console is ours: Ctrl+C and Ctrl+Break (when
// they come as events rather than as typed bytes), closing the window, logging
// off and shutting down are remembered and turned into Interrupted at the next
// key wait, where the program unwinds with every file flushed and closed and the
// console modes restored. A crash puts the console back before the system's own
// handling. Everything the handlers touch is prepared before they are installed.
#include <windows.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/signals.h"
#include "platform/signals_windows.h"
#include "platform/terminal_io.h"

namespace {

// The numbers the program ends with, as for the POSIX signals of the same sense.
constexpr int kInterrupt = SIGINT;
constexpr int kHangUp = 1;
constexpr int kTerminate = SIGTERM;

struct SignalData {
  volatile LONG owned = 0;  // the console is ours and must be put back
  volatile LONG terminating = 0;
  volatile LONG resized = 0;
  char restore[256] = {};
  volatile LONG restore_length = 0;
  HANDLE wake = nullptr;
  LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;
  bool installed = false;
  bool exit_hook = false;
};

SignalData g_signals;

BOOL WINAPI on_control(DWORD event) {
  ::InterlockedCompareExchange(&g_signals.terminating, console_event_signal(event), 0);
  if (g_signals.wake != nullptr) ::SetEvent(g_signals.wake);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // The system ends the process as soon as this handler returns: it waits here
  // while the program ends itself at its key wait (the system's own time limit
  // still holds).
  ::Sleep(INFINITE);
  return TRUE;
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* exception) {
  restore_terminal_now();
  if (g_signals.previous_filter != nullptr) return g_signals.previous_filter(exception);
  return EXCEPTION_CONTINUE_SEARCH;
}

void on_abort(int) {
  restore_terminal_now();
}

void at_exit_restore() {
  restore_terminal_now();
}

}  // namespace

int console_event_signal(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return kInterrupt;
    case CTRL_CLOSE_EVENT:
      return kHangUp;
    default:
      return kTerminate;
  }
}

HANDLE console_wake_event() {
  return g_signals.wake;
}

void note_console_resize() {
  g_signals.resized = 1;
}

void set_terminal_restore_bytes(std::string_view restore) {
  size_t length =
      restore.size() < sizeof g_signals.restore ? restore.size() : sizeof g_signals.restore - 1;
  g_signals.restore_length = 0;
  std::memcpy(g_signals.restore, restore.data(), length);
  g_signals.restore_length = static_cast<LONG>(length);
}

void install_terminal_signals(std::string_view restore) {
  if (g_signals.installed) return;
  set_terminal_restore_bytes(restore);
  g_signals.terminating = 0;
  g_signals.resized = 0;
  g_signals.wake = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(on_control, TRUE);
  g_signals.previous_filter = ::SetUnhandledExceptionFilter(on_crash);
  std::signal(SIGABRT, on_abort);
  g_signals.installed = true;
  g_signals.owned = 1;
  if (!g_signals.exit_hook) g_signals.exit_hook = std::atexit(at_exit_restore) == 0;
}

int terminating_signal() {
  return static_cast<int>(g_signals.terminating);
}

int hang_up_signal() {
  return kHangUp;
}

int interrupt_signal() {
  return kInterrupt;
}

bool take_resize() {
  return ::InterlockedExchange(&g_signals.resized, 0) != 0;
}

// Windows has no job control: Ctrl+Z leaves the program going.
void stop_program() {}

bool take_continued() {
  return false;
}

void drain_signal_pipe() {
  if (g_signals.wake != nullptr) ::ResetEvent(g_signals.wake);
}

void restore_terminal_now() {
  if (::InterlockedExchange(&g_signals.owned, 0) == 0) return;
  write_terminal_bytes(
      std::string_view(g_signals.restore, static_cast<size_t>(g_signals.restore_length)));
  restore_terminal_mode();
}

void remove_terminal_signals() {
  restore_terminal_now();
  if (!g_signals.installed) return;
  ::SetConsoleCtrlHandler(on_control, FALSE);
  ::SetUnhandledExceptionFilter(g_signals.previous_filter);
  std::signal(SIGABRT, SIG_DFL);
  ::CloseHandle(g_signals.wake);
  g_signals.wake = nullptr;
  g_signals.installed = false;
}

// The console's control events remembered while the program does not hold the
// console: Ctrl+C and Ctrl+Break end here, without ending the process; on
// closing the window, logging off and shutting down the system ends the process
// as soon as the handler returns, so the handler waits there while the jobs stop
// after their current cells and the files are flushed and closed (the system's
// own time limit still holds).
#include <windows.h>

#include <atomic>

#include "platform/signals.h"
#include "platform/signals_windows.h"

namespace {

std::atomic<int> g_caught{0};  // read by every job
static_assert(std::atomic<int>::is_always_lock_free);

BOOL WINAPI on_control(DWORD event) {
  int none = 0;
  g_caught.compare_exchange_strong(none, console_event_signal(event));
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  ::Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void install_stop_signals() {
  g_caught = 0;
  ::SetConsoleCtrlHandler(on_control, TRUE);
}

int stop_signal_caught() {
  return g_caught.load();
}

void remove_stop_signals() {
  ::SetConsoleCtrlHandler(on_control, FALSE);
}

// Standard input and output as the terminal, through the Windows console: output
// in virtual-terminal mode and UTF-8, so that the presenter's escape sequences and
// glyphs serve as they are; input raw (no line input, no echo, Ctrl+C a typed
// byte), each key turned into the bytes a terminal sends for it, so that the same
// key decoder serves. The wait for input also watches the window's size.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console_keys_windows.h"
#include "platform/signals_windows.h"
#include "platform/terminal_io.h"
#include "platform/window_size.h"

namespace {

// The console as it was before the program took it.
struct SavedConsole {
  DWORD input_mode = 0;
  DWORD output_mode = 0;
  UINT input_code_page = 0;
  UINT output_code_page = 0;
};

SavedConsole g_saved;  // written before any handler that reads it is installed
ConsoleKeyText g_key_text;
std::string g_pending;  // bytes of keys taken from the console, not yet read
WindowSize g_known_size;

// How often a wait looks at the window's size.
constexpr int kSizeLookMs = 100;

HANDLE input_handle() {
  return ::GetStdHandle(STD_INPUT_HANDLE);
}

HANDLE output_handle() {
  return ::GetStdHandle(STD_OUTPUT_HANDLE);
}

// Takes every record the console holds, keeping the bytes of the keys. False
// when the console cannot be read.
bool take_console_records() {
  DWORD count = 0;
  if (!::GetNumberOfConsoleInputEvents(input_handle(), &count)) return false;
  while (count > 0) {
    INPUT_RECORD records[64];
    DWORD got = 0;
    if (!::ReadConsoleInputW(input_handle(), records, std::min<DWORD>(count, 64), &got)) {
      return false;
    }
    for (DWORD i = 0; i < got; ++i) append_key_event_bytes(g_key_text, records[i], g_pending);
    count -= std::min(count, got);
    if (got == 0) break;
  }
  return true;
}

// True when the window's size differs from the one seen last; remembers it.
bool size_changed() {
  const WindowSize size = read_window_size();
  if (size.rows == g_known_size.rows && size.columns == g_known_size.columns) return false;
  g_known_size = size;
  return true;
}

}  // namespace

bool terminal_io_is_terminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(input_handle(), &mode) && ::GetConsoleMode(output_handle(), &mode);
}

// Standard error is also given a buffer (its writers flush it after every
// line): unbuffered, the C library writes it a byte at a time, and Wine's console
// does not join an escape sequence whose bytes come in writes of their own.
bool standard_error_is_terminal() {
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (!::GetConsoleMode(error, &mode)) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0 &&
      !::SetConsoleMode(error,
                        mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    return false;
  }
  std::setvbuf(stderr, nullptr, _IOFBF, 4096);
  return true;
}

bool save_terminal_mode() {
  if (!::GetConsoleMode(input_handle(), &g_saved.input_mode)) return false;
  if (!::GetConsoleMode(output_handle(), &g_saved.output_mode)) return false;
  g_saved.input_code_page = ::GetConsoleCP();
  g_saved.output_code_page = ::GetConsoleOutputCP();
  return true;
}

bool enter_raw_mode() {
  const DWORD output = g_saved.output_mode | ENABLE_PROCESSED_OUTPUT |
                       ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
  if (!::SetConsoleMode(output_handle(), output)) return false;
  const DWORD raw =
      (g_saved.input_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                                ENABLE_PROCESSED_INPUT | ENABLE_MOUSE_INPUT)) |
      ENABLE_WINDOW_INPUT;
  // A console without virtual-terminal input still gives the keys' codes.
  if (!::SetConsoleMode(input_handle(), raw | ENABLE_VIRTUAL_TERMINAL_INPUT) &&
      !::SetConsoleMode(input_handle(), raw)) {
    ::SetConsoleMode(output_handle(), g_saved.output_mode);
    return false;
  }
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
  g_known_size = read_window_size();
  return true;
}

void restore_terminal_mode() {
  ::SetConsoleMode(input_handle(), g_saved.input_mode);
  ::SetConsoleMode(output_handle(), g_saved.output_mode);
  if (g_saved.input_code_page != 0) ::SetConsoleCP(g_saved.input_code_page);
  if (g_saved.output_code_page != 0) ::SetConsoleOutputCP(g_saved.output_code_page);
}

void write_terminal_bytes(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
    if (!::WriteFile(output_handle(), bytes.data(), chunk, &written, nullptr) || written == 0) {
      return;  // the console is gone; the next key wait finds out
    }
    bytes.remove_prefix(written);
  }
}

long read_terminal_bytes(char* bytes, size_t size) {
  if (g_pending.empty() && !take_console_records()) return -1;
  const size_t count = std::min(size, g_pending.size());
  std::memcpy(bytes, g_pending.data(), count);
  g_pending.erase(0, count);
  return static_cast<long>(count);
}

TerminalWait wait_terminal_input(int timeout_ms, bool with_signals) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  const HANDLE wake = with_signals ? console_wake_event() : nullptr;
  TerminalWait wait;
  bool looked = false;  // the console asked at least once, even with no time to wait
  for (;;) {
    if (!g_pending.empty()) {
      wait.input = true;
      return wait;
    }
    if (with_signals && size_changed()) {
      note_console_resize();
      wait.signalled = true;
      return wait;
    }
    int slice = kSizeLookMs;
    if (timeout_ms >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0 && looked) return wait;
      slice = static_cast<int>(std::clamp<long long>(left, 0, kSizeLookMs));
    }
    looked = true;
    const HANDLE handles[2] = {input_handle(), wake};
    const DWORD ready = ::WaitForMultipleObjects(wake != nullptr ? 2 : 1, handles, FALSE,
                                                 static_cast<DWORD>(slice));
    if (ready == WAIT_OBJECT_0) {
      if (!take_console_records()) {
        wait.input = true;  // the read that follows reports the console gone
        return wait;
      }
    } else if (ready == WAIT_OBJECT_0 + 1) {
      wait.signalled = true;
      return wait;
    } else if (ready != WAIT_TIMEOUT) {
      wait.failed = true;
      return wait;
    }
  }
}

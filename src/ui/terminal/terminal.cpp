// The terminal front end on standard input and output: raw mode, the alternate
// screen, start-up questions about image support, presenting the console's
// screen and reading its keys.
#include "ui/terminal/terminal.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/signals.h"
#include "platform/terminal_io.h"
#include "platform/window_size.h"
#include "ui/terminal/char_render.h"
#include "ui/terminal/kitty.h"
#include "ui/terminal/picture_fit.h"
#include "ui/terminal/sixel.h"
#include "ui/terminal/terminal_state.h"

namespace {

// Alternate screen, no auto-wrap, cursor hidden, cleared.
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0;40m\x1b[2J";
// Colours reset, auto-wrap back, cursor shown, main screen back.
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
// Cell size in pixels, then the primary device attributes, which every terminal
// answers and so ends the wait.
constexpr std::string_view kAskCellSize = "\x1b[16t";
// The largest sixel image the terminal shows (its graphics geometry, read).
constexpr std::string_view kAskSixelGeometry = "\x1b[?2;1S";
constexpr std::string_view kAskAttributes = "\x1b[c";
constexpr int kQueryTimeOutMs = 150;

// DCW_PREVIEW=native asks for images at the canvas's own size, in the top left
// corner, as they were shown before they filled the window.
bool native_picture_asked() {
  const char* value = std::getenv("DCW_PREVIEW");
  return value != nullptr && std::string_view(value) == "native";
}

// The terminal hung up or its input failed: the program ends as on SIGHUP.
[[noreturn]] void lose_terminal() {
  throw Interrupted{hang_up_signal()};
}

// Reads what is there on standard input into the decoder.
void read_input(TerminalState& state) {
  char bytes[4096];
  long count = read_terminal_bytes(bytes, sizeof bytes);
  if (count > 0) {
    key_decoder_feed_bytes(state.decoder, std::string_view(bytes, static_cast<size_t>(count)));
  } else if (count < 0) {
    lose_terminal();
  }
}

void take_replies(TerminalState& state) {
  for (const TerminalReply& reply : state.decoder.replies) {
    if (note_terminal_reply(state.capabilities, reply)) state.redraw = true;
  }
  state.decoder.replies.clear();
}

// Waits up to the time-out for the answers to the start-up questions; keys typed
// meanwhile stay in the decoder's queue. A terminating signal or Ctrl+C ends the
// wait, and the first key wait ends the program.
void await_answers(TerminalState& state) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQueryTimeOutMs);
  while (!state.capabilities.attributes_seen) {
    if (state.decoder.interrupt || terminating_signal() != 0) return;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    TerminalWait wait = wait_terminal_input(static_cast<int>(left.count()), true);
    if (wait.interrupted) continue;
    if (wait.signalled) drain_signal_pipe();
    if (!wait.input && !wait.signalled) return;
    if (wait.input) read_input(state);
    take_replies(state);
  }
}

std::string leave_image(TerminalState& state) {
  if (state.picture != ShownPicture::image) return {};
  state.shown.valid = false;
  if (state.image_protocol != ImageProtocol::kitty) return {};
  state.kitty_image = 0;
  return kitty_delete_all();
}

void present_cells(TerminalState& state, const ScreenGrid& grid, std::string& out) {
  out += leave_image(state);
  if (state.redraw) state.shown.valid = false;
  ScreenWindow window = choose_grid_window(grid, state.size.rows, state.size.columns);
  out += render_grid_ansi(grid, window, state.shown);
  state.picture = ShownPicture::cells;
  state.redraw = false;
}

void present_image(TerminalState& state, const Console& console, ImageProtocol protocol,
                   std::string& out) {
  bool fresh =
      state.picture != ShownPicture::image || state.image_protocol != protocol || state.redraw;
  if (!fresh && state.shown_pixels == console.pixels) return;
  if (state.shown.cursor_visible) out += "\x1b[?25l";
  if (fresh) {
    out += leave_image(state);
    out += "\x1b[0;40m\x1b[2J";
  }
  const PictureFit fit =
      fit_picture(state.capabilities, state.size, protocol, state.native_picture);
  out += "\x1b[" + std::to_string(fit.row) + ';' + std::to_string(fit.column) + 'H';
  if (protocol == ImageProtocol::kitty) {
    const KittyPlacement placement =
        state.native_picture ? KittyPlacement{} : KittyPlacement{fit.columns, fit.rows};
    out += kitty_replace_picture(console.pixels, kCanvasWidth, kCanvasHeight, state.kitty_image,
                                 placement);
  } else if (fit.width == kCanvasWidth && fit.height == kCanvasHeight) {
    out += encode_sixel(console.pixels, kCanvasWidth, kCanvasHeight);
  } else {
    out += encode_sixel(
        scale_picture(console.pixels, kCanvasWidth, kCanvasHeight, fit.width, fit.height),
        fit.width, fit.height);
  }
  state.shown_pixels = console.pixels;
  state.picture = ShownPicture::image;
  state.image_protocol = protocol;
  state.shown = ShownScreen{};  // the text cells under the image are unknown now
  state.redraw = false;
}

void check_interrupt(const TerminalState& state) {
  if (state.decoder.interrupt) throw Interrupted{interrupt_signal()};
  if (int number = terminating_signal(); number != 0) throw Interrupted{number};
}

// Continued after a stop: raw mode and the alternate screen again, and
// everything drawn anew.
void take_up_again(TerminalState& state) {
  enter_raw_mode();
  write_terminal_bytes(kEnterScreen);
  state.size = read_window_size();
  state.redraw = true;
}

// Waits for input or a signal; false when a signal woke us.
bool wait_for_input(TerminalState& state) {
  int timeout = key_decoder_pending(state.decoder) ? kEscapeTimeOutMs : -1;
  TerminalWait wait = wait_terminal_input(timeout, true);
  if (wait.interrupted) return false;
  if (wait.failed) lose_terminal();
  if (!wait.input && !wait.signalled) key_decoder_time_out(state.decoder);
  if (wait.signalled) drain_signal_pipe();
  if (wait.input) read_input(state);
  return !wait.signalled;
}

}  // namespace

bool terminal_open(Terminal& terminal) {
  if (terminal.state != nullptr) return true;
  if (!terminal_io_is_terminal()) return false;
  auto state = std::make_unique<TerminalState>();
  if (!save_terminal_mode()) return false;
  install_terminal_signals(kLeaveScreen);
  if (!enter_raw_mode()) {
    remove_terminal_signals();
    return false;
  }
  state->size = read_window_size();
  state->native_picture = native_picture_asked();
  state->decoder.awaited = AwaitedReplies{
      .device_attributes = true, .kitty_graphics = true, .cell_size = true, .sixel_geometry = true};
  std::string hello(kEnterScreen);
  hello += kitty_query();
  hello += kAskCellSize;
  hello += kAskSixelGeometry;
  hello += kAskAttributes;
  write_terminal_bytes(hello);
  await_answers(*state);
  if (state->capabilities.kitty) {
    set_terminal_restore_bytes(kitty_delete_all() + std::string(kLeaveScreen));
  }
  terminal.state = state.release();
  return true;
}

void terminal_present(Terminal& terminal, const Console& console) {
  TerminalState* state = terminal.state;
  if (state == nullptr) return;
  if (take_continued()) take_up_again(*state);
  if (take_resize()) {
    state->size = read_window_size();
    state->redraw = true;
  }
  std::string out;
  if (console.mode == ScreenMode::text) {
    present_cells(*state, text_screen_grid(console), out);
  } else if (ImageProtocol protocol = choose_image_protocol(state->capabilities, state->size);
             protocol != ImageProtocol::none) {
    present_image(*state, console, protocol, out);
  } else {
    present_cells(*state, render_canvas_for_window(console, state->size.rows, state->size.columns),
                  out);
  }
  write_terminal_bytes(out);
}

bool terminal_key_waiting(Terminal& terminal) {
  TerminalState* state = terminal.state;
  if (state == nullptr) return false;
  // One read at most: what it brings is what was typed ahead of this wait.
  if (state->decoder.keys.empty() && wait_terminal_input(0, false).input) read_input(*state);
  take_replies(*state);
  return !state->decoder.keys.empty() || state->decoder.interrupt;
}

std::string terminal_read_key(Terminal& terminal, const Console& console) {
  TerminalState* state = terminal.state;
  if (state == nullptr) throw NoKeyAvailable();
  for (;;) {
    check_interrupt(*state);
    if (state->decoder.stop) {  // Ctrl+Z: stopped, and once continued drawn anew
      state->decoder.stop = false;
      stop_program();
      terminal_present(terminal, console);
    }
    take_replies(*state);
    if (!state->decoder.keys.empty()) {
      std::string key = std::move(state->decoder.keys.front());
      state->decoder.keys.pop_front();
      return key;
    }
    // A resize (or a late answer) is shown at once, not at the next key.
    if (!wait_for_input(*state) || state->redraw) terminal_present(terminal, console);
  }
}

void terminal_close(Terminal& terminal) {
  if (terminal.state == nullptr) return;
  remove_terminal_signals();
  delete terminal.state;
  terminal.state = nullptr;
}

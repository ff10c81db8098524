// The terminal front end on standard input and output: raw mode, the alternate
// screen, start-up questions about image support, presenting the console's
// screen and reading its keys.
#include "ui/console/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>

#include "ui/console/char_render.h"
#include "ui/console/kitty.h"
#include "ui/console/sixel.h"
#include "ui/console/terminal_signals.h"
#include "ui/console/terminal_state.h"

namespace {

// Alternate screen, no auto-wrap, cursor hidden, cleared.
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0;40m\x1b[2J";
// Colours reset, auto-wrap back, cursor shown, main screen back.
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
// Cell size in pixels, then the primary device attributes, which every terminal
// answers and so ends the wait.
constexpr std::string_view kAskCellSize = "\x1b[16t";
constexpr std::string_view kAskAttributes = "\x1b[c";
constexpr int kQueryTimeOutMs = 150;
constexpr uint32_t kCanvasImage = 1;

void write_all(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd output{STDOUT_FILENO, POLLOUT, 0};
      poll(&output, 1, -1);
      continue;
    }
    if (written <= 0) return;  // the terminal is gone; the next key wait finds out
    done += static_cast<size_t>(written);
  }
}

WindowSize read_window_size() {
  WindowSize size;
  winsize window{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0) {
    size.rows = window.ws_row;
    size.columns = window.ws_col;
    size.pixel_width = window.ws_xpixel;
    size.pixel_height = window.ws_ypixel;
  }
  return size;
}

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

// The terminal hung up or its input failed: the program ends as on SIGHUP.
[[noreturn]] void lose_terminal() {
  throw Interrupted{SIGHUP};
}

// Reads what is there on standard input into the decoder.
void read_input(TerminalState& state) {
  char bytes[4096];
  ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count > 0) {
    key_decoder_feed_bytes(state.decoder, std::string_view(bytes, static_cast<size_t>(count)));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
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
// meanwhile stay in the decoder's queue.
void await_answers(TerminalState& state) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQueryTimeOutMs);
  while (!state.capabilities.attributes_seen) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&input, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    read_input(state);
    take_replies(state);
  }
}

std::string leave_image(TerminalState& state) {
  if (state.picture != ShownPicture::image) return {};
  state.shown.valid = false;
  return state.image_protocol == ImageProtocol::kitty ? kitty_delete_all() : std::string();
}

void present_cells(TerminalState& state, const ScreenGrid& grid, std::string& out) {
  out += leave_image(state);
  if (state.redraw) state.shown.valid = false;
  ScreenWindow window = choose_screen_window(rows_to_show(grid, state.size.rows), grid.cursor_row,
                                             state.size.rows, state.size.columns);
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
  out += "\x1b[1;1H";
  out += protocol == ImageProtocol::sixel
             ? encode_sixel(console.pixels, kCanvasWidth, kCanvasHeight)
             : encode_kitty(console.pixels, kCanvasWidth, kCanvasHeight, kCanvasImage);
  state.shown_pixels = console.pixels;
  state.picture = ShownPicture::image;
  state.image_protocol = protocol;
  state.shown = ShownScreen{};  // the text cells under the image are unknown now
  state.redraw = false;
}

void check_interrupt(const TerminalState& state) {
  if (state.decoder.interrupt) throw Interrupted{SIGINT};
  if (int number = terminating_signal(); number != 0) throw Interrupted{number};
}

// Waits for input or a signal; false when a signal woke us.
bool wait_for_input(TerminalState& state) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {state.wake_pipe, POLLIN, 0}};
  int timeout = key_decoder_pending(state.decoder) ? kEscapeTimeOutMs : -1;
  int ready = poll(fds, state.wake_pipe >= 0 ? 2 : 1, timeout);
  if (ready < 0) {
    if (errno == EINTR) return false;
    lose_terminal();
  }
  if (ready == 0) key_decoder_time_out(state.decoder);
  bool woken = fds[1].revents != 0;
  if (woken) drain_signal_pipe();
  if (fds[0].revents != 0) read_input(state);
  return !woken;
}

}  // namespace

bool terminal_open(Terminal& terminal) {
  if (terminal.state != nullptr) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  auto state = std::make_unique<TerminalState>();
  if (tcgetattr(STDIN_FILENO, &state->saved) != 0) return false;
  state->wake_pipe = install_terminal_signals(state->saved, kLeaveScreen);
  termios raw = raw_mode(state->saved);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
    remove_terminal_signals();
    return false;
  }
  state->size = read_window_size();
  std::string hello(kEnterScreen);
  hello += kitty_query();
  hello += kAskCellSize;
  hello += kAskAttributes;
  write_all(hello);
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
    present_cells(*state, render_canvas_characters(console), out);
  }
  write_all(out);
}

std::string terminal_read_key(Terminal& terminal, const Console& console) {
  TerminalState* state = terminal.state;
  if (state == nullptr) throw NoKeyAvailable();
  for (;;) {
    check_interrupt(*state);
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

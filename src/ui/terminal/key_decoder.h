#pragma once
// Turns the bytes that a terminal sends into the console's keys: one character for
// an ordinary byte, or a zero character and the scan code for an extended key. The
// terminal's answers to a question of ours are kept apart as replies, but only
// while the question waits for them and only the answers it asked for; any other
// escape sequence (a pasted answer among them) is swallowed whole, so it never
// shows up as keys.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

enum class ReplyKind : uint8_t { device_attributes, kitty_graphics, window_size, sixel_geometry };

struct TerminalReply {
  ReplyKind kind = ReplyKind::device_attributes;
  std::vector<int> numbers;  // the numeric parameters, in order
  std::string text;          // kitty graphics: the reply after the "G"
};

// The answers that the questions we sent still wait for. The device attributes
// are asked last and every terminal answers in order, so their answer ends the
// wait for all of them.
struct AwaitedReplies {
  bool device_attributes = false;  // CSI ? ... c
  bool kitty_graphics = false;     // ESC _ G ... ESC \ (the string terminator)
  bool cell_size = false;          // CSI 6 ; height ; width t
  bool sixel_geometry = false;     // CSI ? 2 ; status ; width ; height S
};

enum class DecoderState : uint8_t {
  ground,          // between sequences
  escape,          // after ESC
  csi,             // after ESC [
  linux_function,  // after ESC [ [ (the Linux console's F1..F5)
  ss3,             // after ESC O
  string,          // inside ESC _ / ESC P / ESC ] / ESC ^ / ESC X ... up to ESC \ or BEL
  string_escape,   // ESC seen inside a string
};

struct KeyDecoder {
  DecoderState state = DecoderState::ground;
  std::string sequence;          // bytes of the pending sequence after its introducer
  bool overlong = false;         // the pending sequence outgrew the buffer: swallow it
  char string_kind = 0;          // the introducer of a pending string: '_', 'P', ']', '^', 'X'
  std::deque<std::string> keys;  // decoded keys, oldest first
  std::vector<TerminalReply> replies;  // decoded replies, oldest first
  AwaitedReplies awaited;              // set by the one who asks
  bool interrupt = false;              // Ctrl+C was typed
  bool stop = false;                   // Ctrl+Z was typed
};

void key_decoder_feed(KeyDecoder& decoder, uint8_t byte);
void key_decoder_feed_bytes(KeyDecoder& decoder, std::string_view bytes);
// True while the decoder is inside a sequence and waits for more bytes.
bool key_decoder_pending(const KeyDecoder& decoder);
// No byte came within the time-out: a lone ESC becomes the Escape key, an
// unfinished sequence is dropped.
void key_decoder_time_out(KeyDecoder& decoder);

inline constexpr int kEscapeTimeOutMs = 50;

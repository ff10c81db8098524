// The byte-fed decoder of terminal input: a small state machine over ESC, CSI,
// SS3 and the string sequences (APC, DCS, OSC, PM, SOS).
#include "ui/terminal/key_decoder.h"

#include "ui/terminal/key_decoder_keys.h"

namespace {

// Bounds what a sequence can store when its end is far off or never comes. Bytes past the limit
// are still consumed, so the tail of a long string doesn't spill out as typed keys.
constexpr size_t kMaxSequence = 4096;
constexpr uint8_t kEscape = 27;

void push_key(KeyDecoder& decoder, std::string key) {
  // The key lookups return an empty string for a sequence they don't know, and this check turns
  // that into no key. An extended key passes although it begins with a zero character, since its
  // length is two.
  if (!key.empty()) decoder.keys.push_back(std::move(key));
}

// Clears the collected bytes, so whoever still needs decoder.sequence must read it before calling
// this.
void start(KeyDecoder& decoder, DecoderState state) {
  decoder.state = state;
  decoder.sequence.clear();
  decoder.overlong = false;
}

void keep(KeyDecoder& decoder, uint8_t byte) {
  if (decoder.sequence.size() < kMaxSequence) {
    decoder.sequence.push_back(static_cast<char>(byte));
  } else {
    decoder.overlong = true;
  }
}

void feed_ground(KeyDecoder& decoder, uint8_t byte) {
  switch (byte) {
    case kEscape:
      start(decoder, DecoderState::escape);
      return;
    // Ctrl+C and Ctrl+Z set flags instead of joining the queue, so they are seen even while older
    // keys wait unread.
    case 3:
      decoder.interrupt = true;
      return;
    case 26:
      decoder.stop = true;
      return;
    case 10:
      push_key(decoder, "\r");
      return;
    case 0:
      push_key(decoder, extended_key(3));
      return;  // Ctrl+@ as on a PC keyboard
    default:
      push_key(decoder, std::string(1, static_cast<char>(byte)));
      return;
  }
}

void feed_escape(KeyDecoder& decoder, uint8_t byte) {
  switch (byte) {
    case '[':
      start(decoder, DecoderState::csi);
      return;
    case 'O':
      start(decoder, DecoderState::ss3);
      return;
    case '_':
    case 'P':
    case ']':
    case '^':
    case 'X':
      start(decoder, DecoderState::string);
      decoder.string_kind = static_cast<char>(byte);
      return;
    // The state stays at escape, so the second ESC can still open a sequence: ESC ESC [ A gives
    // the Escape key and then the up arrow.
    case kEscape:
      push_key(decoder, "\x1b");
      return;  // the first ESC was a key
    default:
      // ESC and a byte that starts no sequence: the Escape key, then that byte.
      push_key(decoder, "\x1b");
      start(decoder, DecoderState::ground);
      feed_ground(decoder, byte);
      return;
  }
}

bool is_reply_marker(char c) {
  return c == '?' || c == '>' || c == '<' || c == '=';
}

// Parameter bytes run from 0x30 to 0x3f and intermediates from 0x20 to 0x2f. The CSI and SS3
// states keep nothing outside these two ranges, so one comparison tells them apart.
bool has_intermediates(std::string_view parameters) {
  for (char c : parameters) {
    if (static_cast<uint8_t>(c) < 0x30) return true;
  }
  return false;
}

void push_reply(KeyDecoder& decoder, ReplyKind kind, std::vector<int> numbers) {
  TerminalReply reply;
  reply.kind = kind;
  reply.numbers = std::move(numbers);
  decoder.replies.push_back(std::move(reply));
}

// A complete CSI sequence: the parameters are in decoder.sequence.
void dispatch_csi(KeyDecoder& decoder, char final_byte) {
  // A view into decoder.sequence, valid only because feed_csi resets the decoder after this
  // function returns.
  std::string_view parameters = decoder.sequence;
  if (decoder.overlong || has_intermediates(parameters)) return;
  if (!parameters.empty() && is_reply_marker(parameters[0])) {
    if (parameters[0] == '?' && final_byte == 'c' && decoder.awaited.device_attributes) {
      push_reply(decoder, ReplyKind::device_attributes,
                 parse_sequence_numbers(parameters.substr(1)));
      // This answer comes last, so a question still open now will get none. Dropping all the waits
      // makes a later or pasted answer count for nothing.
      decoder.awaited = AwaitedReplies{};
    } else if (parameters[0] == '?' && final_byte == 'S' && decoder.awaited.sixel_geometry) {
      push_reply(decoder, ReplyKind::sixel_geometry, parse_sequence_numbers(parameters.substr(1)));
      decoder.awaited.sixel_geometry = false;
    }
    return;
  }
  std::vector<int> numbers = parse_sequence_numbers(parameters);
  // Only the form with two numbers is the report; a bare CSI R goes on to csi_key and becomes F3.
  if (final_byte == 'R' && numbers.size() == 2) {
    return;  // a cursor position report: no key
  }
  if (final_byte == 't') {
    // For example CSI 6;20;10t gives 6, 20, 10: a cell 20 pixels high and 10 wide. Any other CSI t
    // is swallowed by the return below.
    if (decoder.awaited.cell_size && numbers.size() == 3 && numbers[0] == 6) {
      push_reply(decoder, ReplyKind::window_size, std::move(numbers));
      decoder.awaited.cell_size = false;
    }
    return;
  }
  // For example CSI 1;5A arrives as 'A' with 1 and 5; modifier 5 means Ctrl, so the key is scan
  // code 141.
  push_key(decoder, csi_key(final_byte, numbers));
}

// A byte that cannot be part of the pending sequence ends it unfinished; the
// byte itself is decoded afresh so that no typed key is lost.
void abandon_sequence(KeyDecoder& decoder, uint8_t byte) {
  start(decoder, DecoderState::ground);
  if (byte == kEscape) {
    start(decoder, DecoderState::escape);
  } else {
    // Going through the ground state keeps control bytes working: Ctrl+C in the middle of a
    // sequence still sets the interrupt flag.
    feed_ground(decoder, byte);
  }
}

void feed_csi(KeyDecoder& decoder, uint8_t byte) {
  // Must be tested first, because '[' also lies in the range of final bytes and would otherwise
  // end the sequence here.
  if (byte == '[' && decoder.sequence.empty()) {
    start(decoder, DecoderState::linux_function);
  } else if (byte >= 0x20 && byte <= 0x3f) {
    keep(decoder, byte);
  } else if (byte >= 0x40 && byte <= 0x7e) {
    dispatch_csi(decoder, static_cast<char>(byte));
    start(decoder, DecoderState::ground);
  } else {
    abandon_sequence(decoder, byte);
  }
}

void feed_ss3(KeyDecoder& decoder, uint8_t byte) {
  if (byte >= 0x20 && byte <= 0x3f) {
    keep(decoder, byte);
  } else if (byte >= 0x40 && byte <= 0x7e) {
    if (!has_intermediates(decoder.sequence)) {
      push_key(decoder, ss3_key(static_cast<char>(byte), parse_sequence_numbers(decoder.sequence)));
    }
    start(decoder, DecoderState::ground);
  } else {
    abandon_sequence(decoder, byte);
  }
}

void feed_linux_function(KeyDecoder& decoder, uint8_t byte) {
  // A single byte completes this form. Those other than A to E give an empty key and vanish.
  if (byte >= 0x20 && byte <= 0x7e) {
    push_key(decoder, linux_function_key(static_cast<char>(byte)));
    start(decoder, DecoderState::ground);
  } else {
    abandon_sequence(decoder, byte);
  }
}

void dispatch_string(KeyDecoder& decoder) {
  const std::string& body = decoder.sequence;
  // Of all string sequences only an awaited kitty reply gets through; the rest are collected just
  // to find their end. A body of "Gi=31;OK" becomes the reply text "i=31;OK".
  if (decoder.string_kind == '_' && !decoder.overlong && !body.empty() && body[0] == 'G' &&
      decoder.awaited.kitty_graphics) {
    decoder.awaited.kitty_graphics = false;
    TerminalReply reply;
    reply.kind = ReplyKind::kitty_graphics;
    reply.text = body.substr(1);
    decoder.replies.push_back(std::move(reply));
  }
  start(decoder, DecoderState::ground);
}

void feed_string(KeyDecoder& decoder, uint8_t byte) {
  if (byte == kEscape) {
    // Sets the state directly instead of calling start, which would clear the body that
    // dispatch_string needs if a backslash follows.
    decoder.state = DecoderState::string_escape;
  } else if (byte == 7) {  // BEL ends an operating system command
    dispatch_string(decoder);
  } else {
    keep(decoder, byte);
  }
}

void feed_string_escape(KeyDecoder& decoder, uint8_t byte) {
  if (byte == '\\') {
    dispatch_string(decoder);
  } else {
    // ESC and anything but "\" breaks the string off and starts a new sequence.
    start(decoder, DecoderState::escape);
    feed_escape(decoder, byte);
  }
}

}  // namespace

// All progress lives in the decoder, so a sequence split over several reads decodes the same as
// one that arrives whole.
void key_decoder_feed(KeyDecoder& decoder, uint8_t byte) {
  switch (decoder.state) {
    case DecoderState::ground:
      feed_ground(decoder, byte);
      return;
    case DecoderState::escape:
      feed_escape(decoder, byte);
      return;
    case DecoderState::csi:
      feed_csi(decoder, byte);
      return;
    case DecoderState::linux_function:
      feed_linux_function(decoder, byte);
      return;
    case DecoderState::ss3:
      feed_ss3(decoder, byte);
      return;
    case DecoderState::string:
      feed_string(decoder, byte);
      return;
    case DecoderState::string_escape:
      feed_string_escape(decoder, byte);
      return;
  }
}

void key_decoder_feed_bytes(KeyDecoder& decoder, std::string_view bytes) {
  // The cast keeps bytes from 128 up positive where char is signed.
  for (char c : bytes) key_decoder_feed(decoder, static_cast<uint8_t>(c));
}

bool key_decoder_pending(const KeyDecoder& decoder) {
  return decoder.state != DecoderState::ground;
}

void key_decoder_time_out(KeyDecoder& decoder) {
  // Only a lone ESC counts as a key here; an ESC seen inside a string is dropped with it. Once
  // timed out, late bytes of the sequence are decoded as ordinary keys.
  if (decoder.state == DecoderState::escape) push_key(decoder, "\x1b");
  start(decoder, DecoderState::ground);
}

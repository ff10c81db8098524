/*
 * Turns console key-down records into terminal bytes. A record with a character goes through
 * append_character, which joins surrogate halves, puts ESC before an Alt character and encodes the
 * result as UTF-8; one without goes by its key code and modifiers to an xterm sequence.
 * ConsoleKeyText carries the pending surrogate and the last ESC from one record to the next, so a
 * caller must pass the same one for a whole input stream, with the records in order.
 */
#include "platform/console_keys_windows.h"

#include <cstdint>

namespace {

void append_utf8(uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The xterm modifier parameter: 1 plus 1 for Shift, 2 for Alt, 4 for Ctrl.
int modifier_parameter(DWORD state) {
  int bits = 0;
  if (state & SHIFT_PRESSED) bits |= 1;
  if (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) bits |= 2;
  if (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) bits |= 4;
  return 1 + bits;
}

// "ESC [ final" for a plain key, "ESC [ 1 ; modifier final" otherwise.
std::string letter_sequence(char final_byte, int modifier) {
  if (modifier == 1) return std::string("\x1b[") + final_byte;
  return "\x1b[1;" + std::to_string(modifier) + final_byte;
}

// "ESC [ code ~" for a plain key, "ESC [ code ; modifier ~" otherwise.
std::string tilde_sequence(int code, int modifier) {
  std::string sequence = "\x1b[" + std::to_string(code);
  if (modifier != 1) sequence += ";" + std::to_string(modifier);
  return sequence + "~";
}

// An empty result means the key has no sequence here, as when Shift is pressed alone, and the
// event then adds nothing.
std::string key_code_sequence(WORD key, int modifier) {
  switch (key) {
    case VK_UP:
      return letter_sequence('A', modifier);
    case VK_DOWN:
      return letter_sequence('B', modifier);
    case VK_RIGHT:
      return letter_sequence('C', modifier);
    case VK_LEFT:
      return letter_sequence('D', modifier);
    case VK_HOME:
      return letter_sequence('H', modifier);
    case VK_END:
      return letter_sequence('F', modifier);
    case VK_INSERT:
      return tilde_sequence(2, modifier);
    case VK_DELETE:
      return tilde_sequence(3, modifier);
    case VK_PRIOR:
      return tilde_sequence(5, modifier);
    case VK_NEXT:
      return tilde_sequence(6, modifier);
    default:
      break;
  }
  // Plain F1 to F4 use the ESC O form, the others ESC [: F1 gives ESC O P, and with Shift
  // (modifier 2) ESC [ 1 ; 2 P.
  if (key >= VK_F1 && key <= VK_F4) {
    if (modifier == 1) return std::string("\x1bO") + static_cast<char>('P' + (key - VK_F1));
    return letter_sequence(static_cast<char>('P' + (key - VK_F1)), modifier);
  }
  // F5 to F12: 15, 17 to 21, 23, 24, as xterm numbers them.
  constexpr int kFunctionCodes[] = {15, 17, 18, 19, 20, 21, 23, 24};
  // F6 has index 1, so code 17; with Ctrl (modifier 5) it gives ESC [ 17 ; 5 ~.
  if (key >= VK_F5 && key <= VK_F12) return tilde_sequence(kFunctionCodes[key - VK_F5], modifier);
  return {};
}

// Alt alone, not with Ctrl: Ctrl+Alt is AltGr, which types a character of its own.
bool alt_only(DWORD state) {
  return (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0 &&
         (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) == 0;
}

void append_character(ConsoleKeyText& text, wchar_t unit, DWORD state, std::string& out) {
  // A high half yields no bytes yet; it waits in text for the low half, which comes in a later
  // record.
  if (unit >= 0xD800 && unit < 0xDC00) {
    text.high_surrogate = unit;
    return;
  }
  uint32_t code = static_cast<uint16_t>(unit);
  if (unit >= 0xDC00 && unit < 0xE000) {
    // A low half with no high half waiting is dropped, since it names no character.
    if (text.high_surrogate == 0) return;
    // D83D then DE00 gives 10000 + (3D << 10) + 200 = 1F600 (all hex), which append_utf8 writes as
    // F0 9F 98 80.
    code =
        0x10000 + ((static_cast<uint32_t>(text.high_surrogate) - 0xD800) << 10) + (code - 0xDC00);
  }
  text.high_surrogate = 0;
  // A console in virtual-terminal input mode has given the ESC already.
  if (alt_only(state) && code != 0x1B && !text.after_escape) out += '\x1b';
  // Set anew by each finished character, so an ESC holds back the added ESC for the next character
  // only.
  text.after_escape = code == 0x1B;
  append_utf8(code, out);
}

}  // namespace

void append_key_event_bytes(ConsoleKeyText& text, const INPUT_RECORD& record, std::string& out) {
  if (record.EventType != KEY_EVENT) return;
  const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  if (!key.bKeyDown) return;
  std::string bytes;
  if (key.uChar.UnicodeChar != 0) {
    append_character(text, key.uChar.UnicodeChar, key.dwControlKeyState, bytes);
  } else {
    bytes = key_code_sequence(key.wVirtualKeyCode, modifier_parameter(key.dwControlKeyState));
  }
  // A repeat count of 0 still counts as one key press. The bytes are built once and then copied,
  // so the state in text advances once per record.
  for (WORD repeat = 0; repeat < (key.wRepeatCount > 0 ? key.wRepeatCount : 1); ++repeat) {
    out += bytes;
  }
}

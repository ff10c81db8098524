// The bytes of the Windows console's key records: what a terminal sends for the
// same keys, so that the one key decoder serves both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console_keys_windows.h"

namespace {

// Builds one keyboard record. The defaults describe a single press without modifiers; a character
// of 0 stands for a key that types nothing, such as an arrow, which leaves only the virtual key
// code to identify it.
INPUT_RECORD key_record(WORD key, wchar_t character, DWORD state = 0, BOOL down = TRUE,
                        WORD repeat = 1) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down;
  record.Event.KeyEvent.wRepeatCount = repeat;
  record.Event.KeyEvent.wVirtualKeyCode = key;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  record.Event.KeyEvent.dwControlKeyState = state;
  return record;
}

std::string bytes_of(const std::vector<INPUT_RECORD>& records) {
  // One ConsoleKeyText serves the whole sequence, because a record's bytes can depend on the
  // record before it: the two halves of a surrogate pair give one character, and an ESC record
  // changes what the following Alt+x adds. A fresh one per record would break those cases.
  ConsoleKeyText text;
  std::string out;
  for (const INPUT_RECORD& record : records) append_key_event_bytes(text, record, out);
  return out;
}

TEST(ConsoleKeys, KeysGiveTheBytesATerminalSends) {
  struct KeyCase {
    const char* name;
    std::vector<INPUT_RECORD> records;
    std::string bytes;
  };
  // The modifier number in the sequences is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl, so
  // Ctrl+Left holds 5, Shift+Up 2 and Alt+F4 3. Characters come out as UTF-8: the halves D83D and
  // DE00 join to U+1F600, four bytes. Alt puts an ESC before its character, but right Alt with
  // left Ctrl is AltGr and adds none. After a record that already gave ESC, Alt+x adds no second
  // one.
  const KeyCase cases[] = {
      {"a letter", {key_record('A', L'a')}, "a"},
      {"Enter", {key_record(VK_RETURN, L'\r')}, "\r"},
      {"Ctrl+C as a typed byte", {key_record('C', 3, LEFT_CTRL_PRESSED)}, "\x03"},
      {"a release gives nothing", {key_record('A', L'a', 0, FALSE)}, ""},
      {"a held key repeats", {key_record(' ', L' ', 0, TRUE, 3)}, "   "},
      {"Up", {key_record(VK_UP, 0)}, "\x1b[A"},
      {"Down", {key_record(VK_DOWN, 0)}, "\x1b[B"},
      {"Right", {key_record(VK_RIGHT, 0)}, "\x1b[C"},
      {"Left", {key_record(VK_LEFT, 0)}, "\x1b[D"},
      {"Ctrl+Left", {key_record(VK_LEFT, 0, LEFT_CTRL_PRESSED)}, "\x1b[1;5D"},
      {"Ctrl+Right", {key_record(VK_RIGHT, 0, RIGHT_CTRL_PRESSED)}, "\x1b[1;5C"},
      {"Shift+Up", {key_record(VK_UP, 0, SHIFT_PRESSED)}, "\x1b[1;2A"},
      {"Home", {key_record(VK_HOME, 0)}, "\x1b[H"},
      {"End", {key_record(VK_END, 0)}, "\x1b[F"},
      {"Insert", {key_record(VK_INSERT, 0)}, "\x1b[2~"},
      {"Delete", {key_record(VK_DELETE, 0)}, "\x1b[3~"},
      {"Ctrl+Delete", {key_record(VK_DELETE, 0, LEFT_CTRL_PRESSED)}, "\x1b[3;5~"},
      {"Page Up", {key_record(VK_PRIOR, 0)}, "\x1b[5~"},
      {"Page Down", {key_record(VK_NEXT, 0)}, "\x1b[6~"},
      {"F1", {key_record(VK_F1, 0)}, "\x1bOP"},
      {"Alt+F4", {key_record(VK_F4, 0, LEFT_ALT_PRESSED)}, "\x1b[1;3S"},
      {"F5", {key_record(VK_F5, 0)}, "\x1b[15~"},
      {"F10", {key_record(VK_F10, 0)}, "\x1b[21~"},
      {"F12", {key_record(VK_F12, 0)}, "\x1b[24~"},
      {"Shift alone gives nothing", {key_record(VK_SHIFT, 0, SHIFT_PRESSED)}, ""},
      {"a character beyond ASCII", {key_record(0, 0x00E9)}, "\xC3\xA9"},
      {"a character from two halves",
       {key_record(0, 0xD83D), key_record(0, 0xDE00)},
       "\xF0\x9F\x98\x80"},
      {"Alt+x", {key_record('X', L'x', LEFT_ALT_PRESSED)}, "\x1bx"},
      {"AltGr types its character alone",
       {key_record('Q', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED)},
       "@"},
      // A console in virtual-terminal input mode gives the ESC of Alt+x itself.
      {"ESC then Alt+x",
       {key_record(VK_ESCAPE, 0x1B, LEFT_ALT_PRESSED), key_record('X', L'x', LEFT_ALT_PRESSED)},
       "\x1bx"},
      // Wine's console takes a terminal's answer apart into Alt+"[" and characters.
      {"a device attributes answer",
       {key_record(VK_MENU, 0, LEFT_ALT_PRESSED), key_record(VK_OEM_4, L'[', LEFT_ALT_PRESSED),
        key_record(VK_OEM_2, L'?', SHIFT_PRESSED), key_record('1', L'1'),
        key_record(VK_OEM_1, L';'), key_record('2', L'2'), key_record('C', L'c')},
       "\x1b[?1;2c"},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(bytes_of(c.records), c.bytes) << c.name;
}

TEST(ConsoleKeys, OtherRecordsGiveNothing) {
  // Both records are zeroed apart from their type, so it is the type alone that must keep them
  // from being read as keys.
  INPUT_RECORD resize{};
  resize.EventType = WINDOW_BUFFER_SIZE_EVENT;
  INPUT_RECORD focus{};
  focus.EventType = FOCUS_EVENT;
  EXPECT_EQ(bytes_of({resize, focus}), "");
}

}  // namespace

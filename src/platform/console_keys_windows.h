#pragma once
// The bytes that a key typed in the Windows console stands for, in the form a
// terminal sends them: characters in UTF-8, and the navigation and function keys
// as xterm escape sequences (with the xterm modifier parameter for Shift, Alt and
// Ctrl). A console in virtual-terminal input mode hands over such sequences as
// characters already; one that is not (an older console, or Wine's) gives only
// the key's code, and this turns it into the same bytes. Alt with a character
// gives ESC and the character, as a terminal sends it; so a terminal's answer
// that such a console has taken apart into Alt+"[" and characters comes out
// whole again.
#include <windows.h>

#include <string>

struct ConsoleKeyText {
  wchar_t high_surrogate = 0;  // the first half of a character outside the BMP
  bool after_escape = false;   // the last character was ESC
};

// Appends the bytes of one input record (nothing for a key release or for any
// other kind of record) to out.
void append_key_event_bytes(ConsoleKeyText& text, const INPUT_RECORD& record, std::string& out);

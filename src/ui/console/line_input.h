#pragma once
// The console's line input: typed characters are echoed at the cursor, Backspace
// edits, Enter ends the line with a line break.
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/console/console.h"

std::string read_line(Console& console);

// One text item: writes "? ", reads the reply by the folder reply rules (blanks
// skipped, double quotes, up to a comma, trailing blanks removed); anything but
// blanks after the value gives "Redo from start" and "? " again.
std::string input_text_item(Console& console);

// One single-precision number: writes the prompt, reads the line; anything that
// is not exactly one number gives "Redo from start" and the prompt again; a number
// too large for a single gives "Overflow" then "Redo from start". Empty is 0.
float input_single(Console& console, std::string_view prompt);

// The number reading of input_single on a reply's text: one single-precision
// number, rounded once from its decimal value; an empty reply is 0.
enum class NumberReply : uint8_t { number, not_a_number, overflow };
NumberReply parse_single(std::string_view reply, float& value);

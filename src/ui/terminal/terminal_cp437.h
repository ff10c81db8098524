#pragma once
// Every byte of the console as its code page 437 glyph in UTF-8. Control bytes
// show as their pictures (byte 0 as a blank), so no byte of a text on the screen
// can reach the terminal as a control character.
#include <cstdint>
#include <string>

uint32_t cp437_code_point(uint8_t byte);
void append_utf8(std::string& out, uint32_t code_point);

#pragma once
// A line of the batch's messages: "dcw2dmf: " and the text, every control byte
// in it (codes 0 to 31 and 127, as a file name may hold them) shown as a
// backslash and three octal digits, as GNU tools show such names, so that no
// name can act on the terminal; then a line end.
#include <exception>
#include <string>
#include <string_view>

std::string message_line(std::string_view text);
// The text alone, its control bytes shown as in message_line: a name as a
// listing shows it.
std::string shown_name(std::string_view text);

// What an error that ends the batch says: its own message, or "Out of memory"
// when the memory asked for could not be had (the batch ends with the run-time
// error line and status 1, never by an abort).
inline constexpr const char* kOutOfMemory = "Out of memory";
const char* message_of(const std::exception& error);

#pragma once
// A line of the batch's messages: "dcw2dmf: " and the text, every control byte
// in it (codes 0 to 31 and 127, as a file name may hold them) shown as a
// backslash and three octal digits, as GNU tools show such names, so that no
// name can act on the terminal; then a line end.
#include <string>
#include <string_view>

std::string message_line(std::string_view text);

#pragma once
// Bytes of a file (header fields, names) shown without letting any of them act
// on a terminal or break a line: in double quotes, printable ASCII as it is, a
// double quote and a backslash after a backslash, every other byte as \xNN; and
// the same bytes as a JSON string, every byte outside printable ASCII as \u00NN
// (the byte read as a Latin-1 character).
#include <string>
#include <string_view>

std::string quoted_text(std::string_view bytes);
std::string json_string(std::string_view bytes);

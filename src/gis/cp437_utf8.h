#pragma once
// Texts of source and target map files (bytes of code page 437) in UTF-8, as GIS
// data holds them.
#include <string>
#include <string_view>

std::string utf8_of_cp437(std::string_view bytes);

// The same without the zero bytes and blanks at its end (trailing names).
std::string utf8_of_cp437_trimmed(std::string_view bytes);

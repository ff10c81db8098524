#pragma once
// Label texts for source map tiles: UTF-8 (as GDAL gives every text) to code
// page 437, cut to the 31 bytes a label record holds before its zero byte. A
// text whose every character has a glyph in code page 437 keeps them ("Zürich"
// keeps its ü, byte 0x81); a text with any letter that code page 437 lacks is
// written in plain letters throughout, so that a name is never half glyphs and
// half transliteration ("Łódź" becomes "Lodz", "São Paulo" "Sao Paulo",
// "Москва" "Moskva"). Characters neither way can write become "?"; tabs and
// line breaks become blanks, other control characters are left out.
#include <string>
#include <string_view>

inline constexpr std::size_t kLabelTextBytes = 31;

std::string label_text(std::string_view utf8);

#pragma once
// Free format of a number: a blank or "-", the digits, one trailing blank
// (" 1234 ", "-80.25 ", " .5 ", " 1.234568E+07 ").
#include <string>

#include "format/number_template.h"

std::string format_free(const Item& item);
inline std::string format_free(int16_t value) {
  return format_free(item_int16(value));
}
inline std::string format_free(int32_t value) {
  return format_free(item_int32(value));
}
inline std::string format_free(float value) {
  return format_free(item_single(value));
}

// Appends the free-format text of the item to out. A text item is appended
// unchanged, without the sign position and the trailing blank.
void append_free(std::string& out, const Item& item);

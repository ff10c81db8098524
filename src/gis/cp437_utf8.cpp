/*
 * Converts bytes one at a time through their code points, trimming before converting.
 */
#include "gis/cp437_utf8.h"

#include <cstdint>

#include "ui/terminal/terminal_cp437.h"

std::string utf8_of_cp437(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    // Where char is signed, bytes from 128 up would be negative without the cast.
    append_utf8(text, cp437_code_point(static_cast<uint8_t>(byte)));
  }
  return text;
}

std::string utf8_of_cp437_trimmed(std::string_view bytes) {
  while (!bytes.empty() && (bytes.back() == '\0' || bytes.back() == ' ')) bytes.remove_suffix(1);
  return utf8_of_cp437(bytes);
}

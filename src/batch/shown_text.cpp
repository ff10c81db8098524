/*
 * Quotes bytes with one shared loop; the two public functions differ only in the printf form they
 * hand it for bytes outside printable ASCII.
 */
#include "batch/shown_text.h"

#include <cstdio>

namespace {

bool printable(unsigned char c) {
  return c >= 0x20 && c < 0x7F;
}

std::string escaped(std::string_view bytes, const char* byte_form) {
  std::string shown = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      shown += '\\';
      shown += c;
    } else if (printable(byte)) {
      shown += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, byte_form, static_cast<unsigned>(byte));
      shown += code;
    }
  }
  return shown + "\"";
}

}  // namespace

std::string quoted_text(std::string_view bytes) {
  return escaped(bytes, "\\x%02X");
}

std::string json_string(std::string_view bytes) {
  return escaped(bytes, "\\u%04X");
}

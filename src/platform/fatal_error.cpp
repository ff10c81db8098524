#include "platform/fatal_error.h"

#include <cstdio>
#include <functional>

namespace {

// A short, stable code location: a hash of the source file as segment, the line
// as offset, written like a real-mode address ("1A2F:00C4").
std::string location_text(const std::source_location& where) {
  const auto segment = static_cast<unsigned>(std::hash<std::string_view>{}(where.file_name()) & 0xFFFFu);
  const auto offset = static_cast<unsigned>(where.line() & 0xFFFFu);
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", segment, offset);
  return text;
}

}  // namespace

void raise_fatal(std::string_view message, std::source_location where) {
  throw FatalError(message, location_text(where));
}

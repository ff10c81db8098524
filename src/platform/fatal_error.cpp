#include "platform/fatal_error.h"

#include <cstdio>
#include <functional>

namespace {

// A short, stable code location: a hash of the source file as segment, the line
// as offset, written like a real-mode address ("1A2F:00C4").
std::string location_text(const char* file, unsigned line) {
  const std::size_t hash = std::hash<std::string_view>{}(file);
  const auto segment = static_cast<unsigned>(hash & 0xFFFFu);
  const auto offset = line & 0xFFFFu;
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", segment, offset);
  return text;
}

}  // namespace

void raise_fatal(std::string_view message, const char* file, unsigned line) {
  throw FatalError(message, location_text(file, line));
}

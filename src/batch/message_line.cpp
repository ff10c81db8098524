#include "batch/message_line.h"

#include <new>
#include <stdexcept>

const char* message_of(const std::exception& error) {
  const bool memory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr ||
                      dynamic_cast<const std::length_error*>(&error) != nullptr;
  return memory ? kOutOfMemory : error.what();
}

std::string message_line(std::string_view text) {
  std::string line = "dcw2dmf: ";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      line += c;
      continue;
    }
    line += '\\';
    line += static_cast<char>('0' + (byte >> 6));
    line += static_cast<char>('0' + ((byte >> 3) & 7));
    line += static_cast<char>('0' + (byte & 7));
  }
  line += '\n';
  return line;
}

/*
 * Builds message text in which control bytes show as octal escapes, and picks the words for an
 * error that ends the run.
 */
#include "batch/message_line.h"

#include <new>
#include <stdexcept>

const char* message_of(const std::exception& error) {
  // A string or vector asked to grow past its maximum size throws length_error, not bad_alloc, so
  // both count as memory running out.
  const bool memory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr ||
                      dynamic_cast<const std::length_error*>(&error) != nullptr;
  return memory ? kOutOfMemory : error.what();
}

std::string shown_name(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      shown += c;
      continue;
    }
    shown += '\\';
    // Three bits a digit, highest first: byte 27 gives 0, 3 and 3, shown as \033.
    shown += static_cast<char>('0' + (byte >> 6));
    shown += static_cast<char>('0' + ((byte >> 3) & 7));
    shown += static_cast<char>('0' + (byte & 7));
  }
  return shown;
}

std::string message_line(std::string_view text) {
  return "dcw2dmf: " + shown_name(text) + "\n";
}

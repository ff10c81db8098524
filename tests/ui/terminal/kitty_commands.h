#pragma once
// The kitty tests' reading of a graphics stream: its commands, the pictures they
// carry, and pictures to send.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/terminal/terminal_colours.h"

namespace kitty_commands {

inline std::string base64_decode(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    group = (group << 6) | static_cast<uint32_t>(digits.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((group >> bits) & 0xFF);
    }
  }
  return out;
}

// The zlib stream inflated; empty when it is not a whole, sound stream of at most
// limit bytes.
inline std::string inflate_bytes(const std::string& stream, size_t limit) {
  std::string out(limit + 1, '\0');
  uLongf size = static_cast<uLongf>(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(stream.data()),
                 static_cast<uLong>(stream.size())) != Z_OK) {
    return {};
  }
  out.resize(size);
  return out;
}

// One graphics command of the stream: its control keys and its payload.
struct Command {
  std::string controls;
  std::string payload;
};

// The graphics commands of a stream. Other bytes between them fail the test,
// unless they are allowed (the other output of a terminal).
inline std::vector<Command> parse_commands(const std::string& bytes, bool other_bytes = false) {
  std::vector<Command> commands;
  size_t at = 0;
  while (at < bytes.size()) {
    if (other_bytes) {
      at = bytes.find("\x1b_G", at);
      if (at == std::string::npos) break;
    }
    EXPECT_EQ(bytes.compare(at, 3, "\x1b_G"), 0) << "at " << at;
    size_t end = bytes.find("\x1b\\", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "unterminated command at " << at;
      break;
    }
    size_t semicolon = bytes.find(';', at);
    if (semicolon < end) {
      commands.push_back({bytes.substr(at + 3, semicolon - at - 3),
                          bytes.substr(semicolon + 1, end - semicolon - 1)});
    } else {
      commands.push_back({bytes.substr(at + 3, end - at - 3), ""});
    }
    at = end + 2;
  }
  return commands;
}

// The picture that a run of transmission chunks carries: the payloads joined,
// base64-decoded and inflated.
inline std::string carried_picture(const std::vector<Command>& commands, size_t first, size_t last,
                                   size_t limit) {
  std::string data;
  for (size_t i = first; i <= last; ++i) data += commands[i].payload;
  return inflate_bytes(base64_decode(data), limit);
}

inline std::string rgb_of(const std::vector<uint8_t>& pixels) {
  std::string rgb;
  for (uint8_t pixel : pixels) {
    Rgb colour = colour_rgb(pixel);
    rgb += static_cast<char>(colour.red);
    rgb += static_cast<char>(colour.green);
    rgb += static_cast<char>(colour.blue);
  }
  return rgb;
}

// A picture of colours that zlib cannot squeeze much.
inline std::vector<uint8_t> noisy_picture(size_t count, uint32_t seed) {
  std::vector<uint8_t> pixels(count);
  for (uint8_t& pixel : pixels) {
    seed = seed * 1103515245u + 12345u;
    pixel = static_cast<uint8_t>((seed >> 16) & 15u);
  }
  return pixels;
}

// The controls of the commands, in order.
inline std::vector<std::string> controls_of(const std::vector<Command>& commands) {
  std::vector<std::string> controls;
  for (const Command& command : commands) controls.push_back(command.controls);
  return controls;
}

}  // namespace kitty_commands

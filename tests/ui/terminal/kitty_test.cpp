#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "ui/console/console.h"
#include "ui/terminal/kitty.h"
#include "ui/terminal/pseudo_terminal.h"
#include "ui/terminal/terminal.h"
#include "ui/terminal/terminal_colours.h"

namespace {

std::string base64_decode(const std::string& text) {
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
std::string inflate_bytes(const std::string& stream, size_t limit) {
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
std::vector<Command> parse_commands(const std::string& bytes, bool other_bytes = false) {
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
std::string carried_picture(const std::vector<Command>& commands, size_t first, size_t last,
                            size_t limit) {
  std::string data;
  for (size_t i = first; i <= last; ++i) data += commands[i].payload;
  return inflate_bytes(base64_decode(data), limit);
}

std::string rgb_of(const std::vector<uint8_t>& pixels) {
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
std::vector<uint8_t> noisy_picture(size_t count, uint32_t seed) {
  std::vector<uint8_t> pixels(count);
  for (uint8_t& pixel : pixels) {
    seed = seed * 1103515245u + 12345u;
    pixel = static_cast<uint8_t>((seed >> 16) & 15u);
  }
  return pixels;
}

TEST(Kitty, Base64) {
  EXPECT_EQ(base64_encode(""), "");
  EXPECT_EQ(base64_encode("f"), "Zg==");
  EXPECT_EQ(base64_encode("fo"), "Zm8=");
  EXPECT_EQ(base64_encode("foo"), "Zm9v");
  EXPECT_EQ(base64_encode("foob"), "Zm9vYg==");
}

TEST(Kitty, ChunkedCompressedRgbPicture) {
  const int width = 160, height = 100;  // some 18,000 base64 characters: five chunks
  const std::vector<uint8_t> pixels = noisy_picture(width * height, 7);
  const std::vector<Command> commands = parse_commands(encode_kitty(pixels, width, height, 1));
  std::vector<std::string> controls;
  for (const Command& command : commands) controls.push_back(command.controls);
  ASSERT_GE(controls.size(), 3u);
  std::vector<std::string> expected(controls.size(), "m=1");
  expected.front() = "a=T,f=24,o=z,s=160,v=100,i=1,p=1,q=2,C=1,m=1";
  expected.back() = "m=0";
  EXPECT_EQ(controls, expected);
  for (size_t i = 0; i + 1 < commands.size(); ++i) EXPECT_EQ(commands[i].payload.size(), 4096u);
  EXPECT_EQ(carried_picture(commands, 0, commands.size() - 1, pixels.size() * 3), rgb_of(pixels));
}

// A mostly black canvas with a few lines, as a cell is: one chunk, a few per cent
// of its RGB data.
TEST(Kitty, SparseCanvasIsSmall) {
  const int width = 640, height = 350;
  std::vector<uint8_t> pixels(width * height, 0);
  for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(100 * width + x)] = 14;
  for (int y = 0; y < height; ++y) pixels[static_cast<size_t>(y * width + 300)] = 9;
  const std::string bytes = encode_kitty(pixels, width, height, 2);
  EXPECT_LT(bytes.size(), 8000u);
  const std::vector<Command> commands = parse_commands(bytes);
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front().controls.rfind("a=T,f=24,o=z,s=640,v=350,i=2,", 0), 0u);
  EXPECT_EQ(carried_picture(commands, 0, commands.size() - 1, pixels.size() * 3), rgb_of(pixels));
}

// Three cells in a row: each picture goes under the other id and is placed
// whole before the image it replaces is deleted with its data.
TEST(Kitty, CellsInARowTakeTheTwoIdsInTurn) {
  const int width = 160, height = 100;
  const std::vector<std::vector<uint8_t>> cells = {noisy_picture(width * height, 1),
                                                   noisy_picture(width * height, 2),
                                                   noisy_picture(width * height, 3)};
  const std::vector<uint32_t> ids = {1, 2, 1};
  uint32_t shown = 0;
  for (size_t cell = 0; cell < cells.size(); ++cell) {
    SCOPED_TRACE(cell);
    const std::vector<Command> commands =
        parse_commands(kitty_replace_picture(cells[cell], width, height, shown));
    EXPECT_EQ(shown, ids[cell]);
    ASSERT_GE(commands.size(), 2u);
    const std::string id = std::to_string(ids[cell]);
    EXPECT_EQ(commands.front().controls, "a=T,f=24,o=z,s=160,v=100,i=" + id + ",p=1,q=2,C=1,m=1");
    // The transmission ends with its last chunk; then the old image goes.
    size_t last_chunk = 0;
    while (last_chunk < commands.size() &&
           commands[last_chunk].controls.find("m=0") == std::string::npos) {
      ++last_chunk;
    }
    ASSERT_LT(last_chunk, commands.size());
    EXPECT_EQ(carried_picture(commands, 0, last_chunk, cells[cell].size() * 3),
              rgb_of(cells[cell]));
    std::vector<std::string> after;
    for (size_t i = last_chunk + 1; i < commands.size(); ++i) {
      after.push_back(commands[i].controls);
    }
    if (cell == 0) {
      EXPECT_TRUE(after.empty());
    } else {
      EXPECT_EQ(after,
                (std::vector<std::string>{"a=d,d=I,i=" + std::to_string(ids[cell - 1]) + ",q=2"}));
    }
  }
}

// The controls of the commands, in order.
std::vector<std::string> controls_of(const std::vector<Command>& commands) {
  std::vector<std::string> controls;
  for (const Command& command : commands) controls.push_back(command.controls);
  return controls;
}

// The terminal front end on a pseudo-terminal that answers as a kitty graphics
// terminal: two cells in a row as the terminal gets them, then a frame in which
// the canvas did not change.
TEST(Kitty, TerminalShowsCellsInARowWithoutABlackFrame) {
  pseudo_terminal::PseudoTerminal pty(44, 80,
                                      {{"\x1b[c", "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;22c"}});
  ASSERT_TRUE(pty.ok());
  Terminal terminal;
  ASSERT_TRUE(terminal_open(terminal));
  size_t seen = pty.settled_output().size();
  auto frame = [&] {
    std::string output = pty.settled_output();
    std::string bytes = output.substr(seen);
    seen = output.size();
    return bytes;
  };
  Console console = make_console();
  console_set_graphics_mode(console);
  std::vector<std::vector<uint8_t>> canvases;
  std::vector<std::string> frames;
  for (uint32_t cell = 0; cell < 2; ++cell) {
    console.pixels = noisy_picture(console.pixels.size(), cell + 1);
    canvases.push_back(console.pixels);
    terminal_present(terminal, console);
    frames.push_back(frame());
  }
  terminal_present(terminal, console);
  frames.push_back(frame());
  terminal_close(terminal);

  const size_t limit = console.pixels.size() * 3;
  const std::string head = "a=T,f=24,o=z,s=640,v=350,i=";
  // The first picture: whatever was on the screen goes, then image 1.
  const std::vector<Command> first = parse_commands(frames[0], true);
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first.front().controls, head + "1,p=1,q=2,C=1,m=1");
  EXPECT_EQ(first.back().controls, "m=0");
  EXPECT_EQ(carried_picture(first, 0, first.size() - 1, limit), rgb_of(canvases[0]));
  // The second: image 2, all of it, and only then image 1 deleted.
  const std::vector<Command> second = parse_commands(frames[1], true);
  ASSERT_GE(second.size(), 3u);
  std::vector<std::string> expected(second.size(), "m=1");
  expected.front() = head + "2,p=1,q=2,C=1,m=1";
  expected[second.size() - 2] = "m=0";
  expected.back() = "a=d,d=I,i=1,q=2";
  EXPECT_EQ(controls_of(second), expected);
  EXPECT_EQ(carried_picture(second, 0, second.size() - 2, limit), rgb_of(canvases[1]));
  EXPECT_EQ(frames[1].find("\x1b[2J"), std::string::npos);
  // Nothing changed: nothing sent.
  EXPECT_EQ(frames[2], "");
}

TEST(Kitty, ReplyOk) {
  EXPECT_TRUE(kitty_reply_ok("i=31;OK"));
  EXPECT_FALSE(kitty_reply_ok("i=31;ENOTSUPPORTED:no"));
  EXPECT_FALSE(kitty_reply_ok("i=31"));
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/console/console.h"
#include "ui/terminal/kitty.h"
#include "ui/terminal/kitty_commands.h"
#include "ui/terminal/terminal.h"
#include "ui/terminal/terminal_colours.h"

namespace {

using namespace kitty_commands;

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

TEST(Kitty, ReplyOk) {
  EXPECT_TRUE(kitty_reply_ok("i=31;OK"));
  EXPECT_FALSE(kitty_reply_ok("i=31;ENOTSUPPORTED:no"));
  EXPECT_FALSE(kitty_reply_ok("i=31"));
}

}  // namespace

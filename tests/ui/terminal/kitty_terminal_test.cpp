// Kitty pictures as a terminal gets them, through a pseudo-terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/console/console.h"
#include "ui/terminal/kitty_commands.h"
#include "ui/terminal/pseudo_terminal.h"
#include "ui/terminal/terminal.h"

namespace {

using namespace kitty_commands;

// The terminal front end on a pseudo-terminal that answers as a kitty graphics
// terminal: two cells in a row as the terminal gets them, then a frame in which
// the canvas did not change. At the canvas's own size (DCW_PREVIEW=native).
TEST(Kitty, TerminalShowsCellsInARowWithoutABlackFrame) {
  const pseudo_terminal::PreviewSetting native("native");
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

// In a window of 200x60 cells of 8x16 pixels the terminal scales the picture
// to the largest 4:3 size of whole cells, 160x60, centred: the data stays the
// canvas, placed at column 21 with those columns and rows.
TEST(Kitty, TerminalScalesThePictureToTheWindow) {
  pseudo_terminal::PseudoTerminal pty(60, 200,
                                      {{"\x1b[c", "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;22c"}});
  ASSERT_TRUE(pty.ok());
  Terminal terminal;
  ASSERT_TRUE(terminal_open(terminal));
  const size_t opened = pty.settled_output().size();
  Console console = make_console();
  console_set_graphics_mode(console);
  console.pixels = noisy_picture(console.pixels.size(), 5);
  terminal_present(terminal, console);
  const std::string frame = pty.settled_output().substr(opened);
  terminal_close(terminal);
  const size_t first_command = frame.find("\x1b_G");
  ASSERT_NE(first_command, std::string::npos);
  EXPECT_TRUE(frame.substr(0, first_command).ends_with("\x1b[1;21H")) << frame.substr(0, 40);
  const std::vector<Command> commands = parse_commands(frame, true);
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands.front().controls, "a=T,f=24,o=z,s=640,v=350,i=1,p=1,q=2,C=1,c=160,r=60,m=1");
  EXPECT_EQ(carried_picture(commands, 0, commands.size() - 1, console.pixels.size() * 3),
            rgb_of(console.pixels));
}

}  // namespace

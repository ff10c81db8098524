// The terminal front end on a pseudo-terminal: a key wait that finds a key typed
// ahead draws nothing; a wait that blocks draws the screen of that wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/console/console.h"
#include "ui/terminal/pseudo_terminal.h"
#include "ui/terminal/terminal.h"

namespace {

using pseudo_terminal::PseudoTerminal;

// Eight letters, each unlike the letter at its place of every other wait's text,
// so that a wait that draws sends them all.
std::string wait_text(int wait) {
  std::string text;
  for (int k = 0; k < 8; ++k) text += static_cast<char>('a' + ((wait - 1) * 8 + k) % 26);
  return text;
}

TEST(TypedAhead, OnlyTheWaitsThatBlockDrawTheTerminal) {
  // Waits 1 and 2 find keys typed ahead; wait 3 blocks until the terminal shows
  // its text, then three keys come at once, for waits 3, 4 and 5; wait 6 blocks.
  PseudoTerminal pty(25, 80,
                     {{"\x1b[c", "\x1b[?62;22c"}, {wait_text(3), "cde"}, {wait_text(6), "f"}});
  ASSERT_TRUE(pty.ok());
  Terminal terminal;
  ASSERT_TRUE(terminal_open(terminal));
  pty.type_ahead("ab");
  Console console = make_console();
  console.front_end = &terminal;
  std::string keys;
  for (int wait = 1; wait <= 6; ++wait) {
    console_locate(console, 1, 1);
    console_write(console, wait_text(wait));
    keys += poll_key(console);
  }
  terminal_close(terminal);
  EXPECT_EQ(keys, "abcdef");
  const std::string output = pty.output();
  for (int wait = 1; wait <= 6; ++wait) {
    EXPECT_EQ(output.find(wait_text(wait)) != std::string::npos, wait == 3 || wait == 6)
        << "wait " << wait;
  }
  EXPECT_LT(output.find(wait_text(3)), output.find(wait_text(6)));
}

// Keys in the console's own queue are taken first, without a look at the
// terminal; the wait after them blocks and draws.
TEST(TypedAhead, KeysOfTheConsoleQueueDrawNothingEither) {
  PseudoTerminal pty(25, 80, {{"\x1b[c", "\x1b[?62;22c"}, {wait_text(3), "z"}});
  ASSERT_TRUE(pty.ok());
  Terminal terminal;
  ASSERT_TRUE(terminal_open(terminal));
  Console console = make_console();
  console.front_end = &terminal;
  push_keys(console, "xy");
  std::string keys;
  for (int wait = 1; wait <= 3; ++wait) {
    console_locate(console, 1, 1);
    console_write(console, wait_text(wait));
    keys += poll_key(console);
  }
  terminal_close(terminal);
  EXPECT_EQ(keys, "xyz");
  const std::string output = pty.output();
  EXPECT_EQ(output.find(wait_text(1)), std::string::npos);
  EXPECT_EQ(output.find(wait_text(2)), std::string::npos);
  EXPECT_NE(output.find(wait_text(3)), std::string::npos);
}

}  // namespace

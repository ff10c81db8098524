/*
 * Checks the console's key queue and the screen snapshots taken as keys are polled. Plain and
 * extended keys share one queue, and poll_key takes from its front and throws NoKeyAvailable when
 * it is empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_rows.h"
#include "ui/console/console.h"

namespace {

using namespace std::string_literals;

TEST(Keys, KeysComeInTheOrderTheyWereTyped) {
  Console console = make_console();
  push_keys(console, "a\r");
  push_extended_key(console, kKeyUp);
  push_keys(console, "\0"s);
  push_extended_key(console, kKeyCtrlLeft);
  // An extended key arrives as a zero byte and a code byte, a typed zero byte as one byte alone.
  // The s suffix keeps these zeros in the strings.
  const std::vector<std::string> expected = {"a", "\r", "\0H"s, "\0"s, "\0s"s};
  std::vector<std::string> taken;
  for (size_t i = 0; i < expected.size(); ++i) taken.push_back(poll_key(console));
  EXPECT_EQ(taken, expected);
  EXPECT_THROW(poll_key(console), NoKeyAvailable);
}

TEST(Keys, EveryWaitRecordsWhatTheScreenShowed) {
  Console console = make_console();
  push_keys(console, "xy");
  console_write(console, "first");
  poll_key(console);
  console_set_colour(console, 14);
  console_show_cursor(console, true);
  console_write_line(console, " second");
  poll_key(console);
  // The failed wait records a snapshot before it throws, which makes three.
  EXPECT_THROW(poll_key(console), NoKeyAvailable);
  ASSERT_EQ(console.snapshots.size(), 3u);
  const ScreenSnapshot& first = console.snapshots[0];
  EXPECT_EQ(first.lines, expected_rows(25, {"first"}));
  EXPECT_EQ(first.cursor_column, 6);
  EXPECT_FALSE(first.cursor_visible);
  const ScreenSnapshot& second = console.snapshots[1];
  EXPECT_EQ(second.mode, ScreenMode::text);
  EXPECT_EQ(second.rows, 25);
  EXPECT_EQ(second.lines, expected_rows(25, {"first second"}));
  // Each cell keeps the colour it was written in: five in 7, seven for " second" in 14, and 68
  // untouched ones make 80.
  EXPECT_EQ(second.colours[0],
            std::string(5, '\x07') + std::string(7, '\x0e') + std::string(68, '\x07'));
  EXPECT_EQ(second.cursor_row, 2);
  EXPECT_EQ(second.cursor_column, 1);
  EXPECT_TRUE(second.cursor_visible);
}

TEST(Keys, SnapshotsCanBeSwitchedOff) {
  Console console = make_console();
  console.record_snapshots = false;
  push_keys(console, "k");
  EXPECT_EQ(poll_key(console), "k");
  EXPECT_TRUE(console.snapshots.empty());
}

}  // namespace

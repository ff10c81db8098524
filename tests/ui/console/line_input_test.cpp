/*
 * Checks reading a typed line and the two prompts built on it, one for a text item and one for a
 * single number. Keys are queued beforehand, since a read that runs out of them throws; each reply
 * ends with a carriage return. Tests compare the value returned and the whole screen, because
 * echo, error messages and repeated prompts are part of the behaviour. The parameterised tests
 * queue a second, valid reply only where the first must be refused.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "model_rows.h"
#include "ui/console/console.h"
#include "ui/console/line_input.h"

namespace {

TEST(LineInput, TypedCharactersAreEchoedAndBackspaceTakesTheLastOneBack) {
  Console console = make_console();
  console_set_colour(console, 10);
  push_keys(console, "abc\bd\r");
  EXPECT_EQ(read_line(console), "abd");
  EXPECT_EQ(screen_rows(console), expected_rows(25, {"abd"}));
  // Only the three echoed cells take colour 10; the cell of the erased c is reused by the d.
  EXPECT_EQ(screen_colours(console, 1), std::string(3, '\x0a') + std::string(77, '\x07'));
  EXPECT_EQ(console.cursor_row, 2);
  EXPECT_EQ(console.cursor_column, 1);
}

TEST(LineInput, BackspaceOnAnEmptyLineDoesNothing) {
  Console console = make_console();
  console_write(console, ">");
  // Both \b and \x7f erase. Those typed with nothing to erase must leave the prompt's ">" alone;
  // only the x is taken back.
  push_keys(console, "\b\x7fx\x7f\by\r");
  EXPECT_EQ(read_line(console), "y");
  EXPECT_EQ(screen_rows(console), expected_rows(25, {">y"}));
}

TEST(LineInput, BackspaceFollowsTheEchoBackOverAWrap) {
  Console console = make_console();
  console_locate(console, 1, 79);
  // a and b fill columns 79 and 80, c and d go on to the next row. The three backspaces return to
  // column 80, where Z replaces b.
  push_keys(console, "abcd\b\b\bZ\r");
  EXPECT_EQ(read_line(console), "aZ");
  EXPECT_EQ(screen_rows(console), expected_rows(25, {std::string(78, ' ') + "aZ"}));
  // Filling column 80 and then ending the line moves down one row in all, not two.
  EXPECT_EQ(console.cursor_row, 2);
}

TEST(LineInput, ExtendedKeysAndControlCharactersAreIgnored) {
  Console console = make_console();
  push_keys(console, "a");
  push_extended_key(console, kKeyLeft);
  // A line feed is ignored like the other control characters; it does not end the line.
  push_keys(console, "\t\x1b\n");
  push_extended_key(console, kKeyDelete);
  push_keys(console, "b\r");
  EXPECT_EQ(read_line(console), "ab");
  EXPECT_EQ(screen_rows(console), expected_rows(25, {"ab"}));
}

TEST(LineInput, ALineHoldsAtMost255Characters) {
  Console console = make_console();
  // The last 45 characters are dropped, but the return still ends the full line. The echo takes 3
  // * 80 + 15 = 255 cells.
  push_keys(console, std::string(300, 'x') + "\r");
  EXPECT_EQ(read_line(console), std::string(255, 'x'));
  const std::string row(80, 'x');
  EXPECT_EQ(screen_rows(console), expected_rows(25, {row, row, row, std::string(15, 'x')}));
}

TEST(LineInput, TheCursorShowsWhileALineIsTyped) {
  Console console = make_console();
  push_keys(console, "q\r");
  read_line(console);
  // One snapshot for each key waited for; the cursor is hidden again afterwards.
  ASSERT_EQ(console.snapshots.size(), 2u);
  EXPECT_TRUE(console.snapshots[0].cursor_visible);
  EXPECT_TRUE(console.snapshots[1].cursor_visible);
  EXPECT_FALSE(console.cursor_visible);
}

// value is compared only for accepted replies.
struct TextCase {
  std::string typed;
  bool accepted;
  std::string value;
};

class LineInputTextItem : public testing::TestWithParam<TextCase> {};

TEST_P(LineInputTextItem, RepliesFollowTheFolderReplyRules) {
  const TextCase& c = GetParam();
  Console console = make_console();
  console_write(console, "default is current directory");
  push_keys(console, c.typed + "\r");
  // Without a second reply, a refused first one would leave the prompt waiting on an empty queue.
  if (!c.accepted) push_keys(console, "ok\r");
  const std::string value = input_text_item(console);
  const std::string first = "default is current directory? " + c.typed;
  if (c.accepted) {
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(screen_rows(console), expected_rows(25, {first}));
  } else {
    EXPECT_EQ(value, "ok");
    // After a refusal only the "? " is shown again, not the text the caller wrote before it.
    EXPECT_EQ(screen_rows(console), expected_rows(25, {first, "Redo from start", "? ok"}));
  }
}

// Spaces around a reply are dropped. An opening quote protects commas and inner spaces, and may
// stay unclosed; a quote further in is an ordinary character. A bare comma refuses the reply, as
// does anything but spaces after the closing quote.
INSTANTIATE_TEST_SUITE_P(Replies, LineInputTextItem,
                         testing::Values(TextCase{"", true, ""}, TextCase{"   ", true, ""},
                                         TextCase{"c:\\maps\\", true, "c:\\maps\\"},
                                         TextCase{"   d:\\dcw\\  ", true, "d:\\dcw\\"},
                                         TextCase{"My Maps", true, "My Maps"},
                                         TextCase{"\"a, b\"", true, "a, b"},
                                         TextCase{"  \"  a,b \"  ", true, "  a,b "},
                                         TextCase{"\"unclosed, yes", true, "unclosed, yes"},
                                         TextCase{"a\"b\"", true, "a\"b\""},
                                         TextCase{"a,b", false, ""}, TextCase{"maps,", false, ""},
                                         TextCase{",", false, ""}, TextCase{"\"a\" b", false, ""},
                                         TextCase{"\"a\",b", false, ""}));

// An overflow is refused like a redo, with "Overflow" shown first.
enum class Outcome { number, redo, overflow };

struct NumberCase {
  std::string typed;
  Outcome outcome;
  float value;
};

class LineInputSingle : public testing::TestWithParam<NumberCase> {};

TEST_P(LineInputSingle, RepliesAreExactlyOneNumber) {
  const NumberCase& c = GetParam();
  Console console = make_console();
  push_keys(console, c.typed + "\r");
  if (c.outcome != Outcome::number) push_keys(console, "5\r");
  // This prompt is shown exactly as given, with no "? " added, and is repeated in full after a
  // refusal.
  const float value = input_single(console, "Your choice");
  const std::string first = "Your choice" + c.typed;
  if (c.outcome == Outcome::number) {
    // Compared exactly, so a value one single-precision step off fails.
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(screen_rows(console), expected_rows(25, {first}));
  } else if (c.outcome == Outcome::redo) {
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(screen_rows(console), expected_rows(25, {first, "Redo from start", "Your choice5"}));
  } else {
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(screen_rows(console),
              expected_rows(25, {first, "Overflow", "Redo from start", "Your choice5"}));
  }
}

// The limit lies halfway between this value and 2^128, at the integer ending in 448: one less
// rounds down to kLargest, and the half itself overflows.
constexpr float kLargest = std::numeric_limits<float>::max();

// A blank reply is 0, D works as E does, an exponent without digits counts as 0, and a value too
// small becomes 0 without complaint. The long decimal above 1 must be rounded once: going through
// a double would land on the half and then fall to 1.
INSTANTIATE_TEST_SUITE_P(
    Replies, LineInputSingle,
    testing::Values(
        NumberCase{"", Outcome::number, 0.0f}, NumberCase{"   ", Outcome::number, 0.0f},
        NumberCase{"5", Outcome::number, 5.0f}, NumberCase{"7.5", Outcome::number, 7.5f},
        NumberCase{"-10", Outcome::number, -10.0f}, NumberCase{"  30  ", Outcome::number, 30.0f},
        NumberCase{"+.5", Outcome::number, 0.5f}, NumberCase{"50.", Outcome::number, 50.0f},
        NumberCase{"1.5e-1", Outcome::number, 0.15f}, NumberCase{"2D2", Outcome::number, 200.0f},
        NumberCase{"4.99E+0", Outcome::number, 4.99f}, NumberCase{"3e", Outcome::number, 3.0f},
        NumberCase{"1e-50", Outcome::number, 0.0f},
        // The decimal lies just above the half between 1 and the next single.
        NumberCase{"1.0000000596046447753906250001", Outcome::number, 1.0f + 0x1p-23f},
        NumberCase{"340282356779733661637539395458142568447", Outcome::number, kLargest},
        NumberCase{"340282356779733661637539395458142568448", Outcome::overflow, 0.0f},
        NumberCase{"1e39", Outcome::overflow, 0.0f}, NumberCase{"-1D39", Outcome::overflow, 0.0f},
        NumberCase{"30 nm", Outcome::redo, 0.0f}, NumberCase{"1,2", Outcome::redo, 0.0f},
        NumberCase{"1 2", Outcome::redo, 0.0f}, NumberCase{"abc", Outcome::redo, 0.0f},
        NumberCase{"-", Outcome::redo, 0.0f}, NumberCase{".", Outcome::redo, 0.0f},
        NumberCase{"+.e5", Outcome::redo, 0.0f}, NumberCase{"1e5x", Outcome::redo, 0.0f},
        NumberCase{"--1", Outcome::redo, 0.0f}));

TEST(LineInput, RedoRepeatsUntilTheReplyIsANumber) {
  Console console = make_console();
  // All three replies are queued at once; each read stops at its own return and leaves the rest
  // for the next.
  push_keys(console, "x\r1e40\r12.25\r");
  EXPECT_EQ(input_single(console, "Your choice"), 12.25f);
  EXPECT_EQ(screen_rows(console),
            expected_rows(25, {"Your choicex", "Redo from start", "Your choice1e40", "Overflow",
                               "Redo from start", "Your choice12.25"}));
}

}  // namespace

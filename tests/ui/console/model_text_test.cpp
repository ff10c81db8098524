/*
 * Checks the console model's text mode: wrapping, colours, scrolling, clearing and refused
 * arguments. The screen has a scrolling area, which is every row but the last, and a fixed last
 * row. The scroll tests fill each row with its own number, place the cursor, act once, and compare
 * all rows with a computed picture. Those in ModelScroll run for both screen heights.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_rows.h"
#include "platform/fatal_error.h"
#include "ui/console/console.h"

namespace {

// The alphabet repeats every 26 letters and 80 is no multiple of that, so a wrapped row starts
// with 'c' and a wrong split point is noticed.
std::string letters(size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text.push_back(static_cast<char>('a' + i % 26));
  return text;
}

// Every row r holds "row r".
Console numbered_screen(int rows) {
  Console console = make_console();
  console_set_text_mode(console, rows);
  for (int row = 1; row <= rows; ++row) {
    // Placing the cursor for each row avoids line breaks, which would scroll the area once the
    // last rows are reached.
    console_locate(console, row, 1);
    console_write(console, "row " + std::to_string(row));
  }
  return console;
}

// The numbered screen after its scrolling area moved up by `scrolled` rows.
std::vector<std::string> numbered_after_scroll(int rows, int scrolled) {
  std::vector<std::string> expected;
  for (int row = 1; row < rows; ++row) {
    // With 25 rows and a scroll of 1, row 23 shows "row 24" and row 24 is blank, since source 25
    // is the fixed last row. A scroll of 0 gives the untouched screen.
    const int source = row + scrolled;
    expected.push_back(row_of(source < rows ? "row " + std::to_string(source) : ""));
  }
  expected.push_back(row_of("row " + std::to_string(rows)));
  return expected;
}

TEST(ModelText, NewConsoleIsABlankTextScreenOf25Rows) {
  const Console console = make_console();
  EXPECT_EQ(console.mode, ScreenMode::text);
  EXPECT_EQ(screen_rows(console), expected_rows(25, {}));
  EXPECT_EQ(screen_colours(console, 1), std::string(80, '\x07'));
  EXPECT_EQ(console.cursor_row, 1);
  EXPECT_EQ(console.cursor_column, 1);
}

TEST(ModelText, TextPastColumn80WrapsToTheNextRow) {
  Console console = make_console();
  const std::string text = letters(85);
  console_write(console, text);
  EXPECT_EQ(screen_rows(console), expected_rows(25, {text.substr(0, 80), text.substr(80)}));
  EXPECT_EQ(console.cursor_row, 2);
  EXPECT_EQ(console.cursor_column, 6);
}

TEST(ModelText, Exactly80CharactersAndALineBreakGiveOneLineBreak) {
  Console console = make_console();
  const std::string text = letters(80);
  console_write(console, text);
  EXPECT_EQ(console.cursor_row, 1);
  // Column 81 means the row is full but the wrap is still pending. The line break that follows
  // uses it up, so no blank row appears between the two texts.
  EXPECT_EQ(console.cursor_column, 81);
  console_line_break(console);
  console_write_line(console, text);
  console_write(console, "x");
  EXPECT_EQ(screen_rows(console), expected_rows(25, {text, text, "x"}));
}

TEST(ModelText, WritesInTheCurrentColour) {
  Console console = make_console();
  console_set_colour(console, 12);
  console_write(console, "red");
  console_set_colour(console, 3);
  console_write(console, "cy");
  EXPECT_EQ(screen_line(console, 1), row_of("redcy"));
  // The 75 cells not written keep the default colour 7, although the current colour is now 3.
  EXPECT_EQ(screen_colours(console, 1),
            std::string("\x0c\x0c\x0c\x03\x03") + std::string(75, '\x07'));
}

TEST(ModelText, LineBreakAboveTheScrollingAreasLastRowOnlyMovesTheCursor) {
  Console console = numbered_screen(25);
  // Row 24 ends the scrolling area of a 25-row screen, so from row 23 there is still room to move
  // down.
  console_locate(console, 23, 7);
  console_line_break(console);
  EXPECT_EQ(screen_rows(console), numbered_after_scroll(25, 0));
  EXPECT_EQ(console.cursor_row, 24);
  EXPECT_EQ(console.cursor_column, 1);
}

// The parameter is the number of screen rows.
class ModelScroll : public testing::TestWithParam<int> {};

TEST_P(ModelScroll, LineBreakOnTheScrollingAreasLastRowScrollsItAndStays) {
  const int rows = GetParam();
  Console console = numbered_screen(rows);
  console_locate(console, rows - 1, 9);
  console_line_break(console);
  EXPECT_EQ(screen_rows(console), numbered_after_scroll(rows, 1));
  EXPECT_EQ(console.cursor_row, rows - 1);
  EXPECT_EQ(console.cursor_column, 1);
}

TEST_P(ModelScroll, LineBreakOnTheLastRowScrollsTheAreaAndLeavesTheLastRow) {
  const int rows = GetParam();
  Console console = numbered_screen(rows);
  console_locate(console, rows, 3);
  console_line_break(console);
  EXPECT_EQ(screen_rows(console), numbered_after_scroll(rows, 1));
  // The cursor does not return to the last row but lands at the start of the row that the scroll
  // has just blanked.
  EXPECT_EQ(console.cursor_row, rows - 1);
  EXPECT_EQ(console.cursor_column, 1);
}

TEST_P(ModelScroll, TextOnTheLastRowNeverScrolls) {
  const int rows = GetParam();
  Console console = numbered_screen(rows);
  console_locate(console, rows, 1);
  const std::string text = letters(85);
  console_write(console, text);
  std::vector<std::string> expected = numbered_after_scroll(rows, 0);
  // The first 80 letters stay and the other 5 are dropped. The cursor rests at column 81.
  expected.back() = text.substr(0, 80);
  EXPECT_EQ(screen_rows(console), expected);
  EXPECT_EQ(console.cursor_row, rows);
  EXPECT_EQ(console.cursor_column, 81);
}

INSTANTIATE_TEST_SUITE_P(TextModes, ModelScroll, testing::Values(25, 43));

TEST(ModelText, ClearBlanksTheScreenAndHomesTheCursor) {
  Console console = numbered_screen(43);
  console_clear(console);
  EXPECT_EQ(screen_rows(console), expected_rows(43, {}));
  EXPECT_EQ(console.cursor_row, 1);
  EXPECT_EQ(console.cursor_column, 1);
}

TEST(ModelText, TextModeSwitchSetsTheSizeAndClears) {
  Console console = numbered_screen(25);
  console_set_text_mode(console, 43);
  EXPECT_EQ(console.rows, 43);
  EXPECT_EQ(screen_rows(console), expected_rows(43, {}));
  console_set_text_mode(console, 25);
  EXPECT_EQ(screen_rows(console), expected_rows(25, {}));
}

TEST(ModelText, PlacesOffTheScreenAreIllegalFunctionCalls) {
  Console console = make_console();
  // Each place lies one step outside rows 1 to 25 or columns 1 to 80. Column 81 is refused here
  // even though a full row leaves the cursor there.
  const std::vector<std::pair<int, int>> places = {{0, 1}, {26, 1}, {1, 0}, {1, 81}};
  for (const auto& [row, column] : places) {
    try {
      console_locate(console, row, column);
      // Reached when console_locate accepts the place, which would otherwise pass unnoticed.
      ADD_FAILURE() << row << "," << column;
    } catch (const FatalError& error) {
      EXPECT_STREQ(error.what(), "Illegal function call");
    }
  }
  // 30 lies between the two heights used above, 25 and 43, and 16 is one past the highest colour,
  // 15.
  EXPECT_THROW(console_set_text_mode(console, 30), FatalError);
  EXPECT_THROW(console_set_colour(console, 16), FatalError);
}

}  // namespace

// The map radius prompt: the explanation, the range test against 5 and 50, the
// refusal message with the value in free format, and input that is asked again.
#include "ui/radius_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace {

using program_fixture::padded;

// One entry for each of the rows 1 to 17, trailing spaces aside; the prompt follows on row 18.
const std::vector<std::string> kExplanation = {
    "Map radius:",
    "TARVEX maps have a 4:3 horizontal/vertical aspect ratio",
    "DCW maps are based on a 5 deg lat. by 5 deg long. 'tile.'",
    "A tile is always 300 nautical miles (540km) in the N-S direction. ",
    "Its width in the E-W varies from 300 nm at the equator to",
    "only 150 nm at 60 deg N and goes rapidly to zero further ",
    "north towards the pole. This program produces a grid of",
    "maps that 5x4 near the equator or 5x2 in the far north for",
    "a 30 mile radius map",
    "",
    "Please enter a map radius from the following values:",
    "Recommended values:",
    " 30 nm - this is about the biggest dos map one came make;",
    "         any bigger gets too large for dosTARVEX.",
    " 15 nm - a good value that faciltates the use of GRIDSEW",
    "         to splice maps together.",
    " 7.5 nm - use only in very densely featured areas",
};

// The typed text needs a "\r" after each answer. An empty queue afterwards shows that every answer
// was read and none was left over.
float ask_with(Console& console, const std::string& typed) {
  push_keys(console, typed);
  const float radius = ask_map_radius(console);
  EXPECT_TRUE(console.keys.empty());
  return radius;
}

TEST(RadiusPrompt, ExplanationThenPromptInLightGrey) {
  Console console = make_console();
  // Starting from another colour shows that the prompt sets light grey itself.
  console_set_colour(console, 12);
  EXPECT_EQ(ask_with(console, "30\r"), 30.0f);
  // Recorded before the first key is read, so row 18 still has the bare prompt. The typed 30
  // appears there later, right behind it without a space.
  const ScreenSnapshot& first = console.snapshots.at(0);
  for (int row = 1; row <= 17; ++row) {
    EXPECT_EQ(first.lines[row - 1], padded(kExplanation[row - 1], 80)) << "row " << row;
    EXPECT_EQ(first.colours[row - 1], std::string(80, '\7')) << "row " << row;
  }
  EXPECT_EQ(first.lines[17], padded("Your choice", 80));
  EXPECT_EQ(screen_line(console, 18), padded("Your choice30", 80));
  EXPECT_EQ(console.colour, 7);
}

// One run of the prompt: all keys typed, including refused answers, the radius finally returned
// and what the screen then shows.
struct RadiusCase {
  std::string typed;
  float radius;
  std::vector<std::string> rows;  // screen rows from row 18 on
};

TEST(RadiusPrompt, AnswersAcceptedOrAskedAgain) {
  const std::string refusal_tail = "  is not a good value, try again. but";
  const std::string range = "this time use a value between 5 and 50 nm";
  // Both limits are accepted, 4.99 and 50.01 are not. An empty answer counts as 0 and is refused
  // by the range test. Text that is no number is asked again without the range message, and 1e39
  // is too large for a float, so "Overflow" comes first. In the refusal a positive value has a
  // leading space, which -10 uses for its sign.
  const std::vector<RadiusCase> cases = {
      {"5\r", 5.0f, {"Your choice5"}},
      {"50\r", 50.0f, {"Your choice50"}},
      {"7.5\r", 7.5f, {"Your choice7.5"}},
      {"4.99\r5\r", 5.0f, {"Your choice4.99", " 4.99" + refusal_tail, range, "Your choice5"}},
      {"50.01\r50\r", 50.0f, {"Your choice50.01", " 50.01" + refusal_tail, range, "Your choice50"}},
      {"\r30\r", 30.0f, {"Your choice", " 0" + refusal_tail, range, "Your choice30"}},
      {"-10\r30\r", 30.0f, {"Your choice-10", "-10" + refusal_tail, range, "Your choice30"}},
      {"60\r30\r", 30.0f, {"Your choice60", " 60" + refusal_tail, range, "Your choice30"}},
      {"30 nm\r30\r", 30.0f, {"Your choice30 nm", "Redo from start", "Your choice30"}},
      {"1e39\r30\r", 30.0f, {"Your choice1e39", "Overflow", "Redo from start", "Your choice30"}},
  };
  for (const RadiusCase& radius_case : cases) {
    SCOPED_TRACE(radius_case.typed);
    Console console = make_console();
    // The accepted values 5, 7.5, 30 and 50 are exact in a float, so plain equality is enough.
    EXPECT_EQ(ask_with(console, radius_case.typed), radius_case.radius);
    const int rows = static_cast<int>(radius_case.rows.size());
    // Runs one row past the expected ones to show that nothing more was written, but stops at row
    // 25, the end of the screen. For 4.99 the texts fill rows 18 to 21 and row 22 must be blank.
    for (int index = 0; index <= rows && 18 + index <= 25; ++index) {
      const std::string expected = index < rows ? radius_case.rows[index] : "";
      EXPECT_EQ(screen_line(console, 18 + index), padded(expected, 80)) << "row " << 18 + index;
    }
  }
}

}  // namespace

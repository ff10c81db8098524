// The feature selection and colour screen: introduction, instructions, the six
// rows in their working colours, the key rules and the colour table it writes.
#include "ui/feature_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace {

using program_fixture::colour_row;
using program_fixture::padded;

// Extended keys are two characters, a zero and a scan code. The zero is built with a count because
// a literal starting with it would be read as an empty C string. The scan codes 72, 80, 77, 75, 83
// and 115 are also the character codes of H, P, M, K, S and s, which is why the key rules below
// expect those letters to act like the special keys.
const std::string kUp = std::string(1, '\0') + char(72);
const std::string kDown = std::string(1, '\0') + char(80);
const std::string kRight = std::string(1, '\0') + char(77);
const std::string kLeft = std::string(1, '\0') + char(75);
const std::string kDelete = std::string(1, '\0') + char(83);
const std::string kCtrlLeft = std::string(1, '\0') + char(115);

// Each string is queued as one key press, so the two characters of an extended key stay together.
void push(Console& console, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) console.keys.push_back(key);
}

// Runs the screen with one key for the introduction, then the keys given.
ColourTable run_with(Console& console, const std::vector<std::string>& keys) {
  // The space answers "Hit any key to continue". The given keys must end with Enter, which closes
  // the screen.
  push(console, {" "});
  push(console, keys);
  ColourTable table{};
  run_feature_screen(console, table);
  // A key left over would mean that the screen ended earlier than the test meant it to.
  EXPECT_TRUE(console.keys.empty());
  return table;
}

// In screen order, from row 8 to row 13. Contour lines are the one row that starts out as {N}.
const std::vector<std::string> kRowTexts = {
    "{Y}        RD       All roads",
    "{Y}        PP       Populated places",
    "{Y}        P/O      Politcal/Ocean boundaries",
    "{Y}        RR       Railroads",
    "{Y}        ST       Rivers, Stream and lakes",
    "{N}        TO       1000ft contour lines",
};

TEST(FeatureScreen, IntroductionThenInstructionsAndRowsInTheirColours) {
  Console console = make_console();
  run_with(console, {"\r"});
  // The screen is recorded at each wait for a key, before that key acts: snapshot 0 is the
  // introduction, snapshot 1 the rows before Enter.
  ASSERT_EQ(console.snapshots.size(), 2u);

  const ScreenSnapshot& intro = console.snapshots[0];
  const std::vector<std::string> intro_lines = {
      "WinTARVEX DCW map to dosTARVEX map conversion",
      "Version 1.1 Dec 1997",
      "Written by the dcw2dmf developers",
      "",
      " The DCW maps have many features available. Not all of these",
      "will be of interest to dosTARVEX users.  In addition, some of colors",
      "assigned to features do not follow the dosTARVEX convention. This",
      "initialization process gives the user the chance to skip the",
      "conversion of some feature and to set the colors for all features",
      "",
      "The initial colors are the closest  match to the dosTARVEX convention",
      "",
      "Hit any key to continue",
      "Where's the any key?",
  };
  for (int row = 1; row <= 25; ++row) {
    const std::string expected = row <= 14 ? intro_lines[row - 1] : "";
    EXPECT_EQ(intro.lines[row - 1], padded(expected, 80)) << "row " << row;
  }

  const ScreenSnapshot& rows = console.snapshots[1];
  const std::vector<std::string> screen_lines = {
      "",
      "Use up/down arrow keys to move between feature",
      "The 'S' key toggles selection of features",
      "The left/right arrow keys change the color for this feature ",
      "The 'ENTER' key terminates selection and color change",
      "",
      "Select   Feature   Description",
  };
  for (int row = 1; row <= 25; ++row) {
    std::string expected;
    if (row <= 7) expected = screen_lines[row - 1];
    if (row >= 8 && row <= 13) expected = kRowTexts[row - 8];
    EXPECT_EQ(rows.lines[row - 1], padded(expected, 80)) << "row " << row;
  }
  // Working colours in row order. Every row uses the same 53, although the texts differ in length.
  const int row_colours[] = {12, 14, 11, 8, 3, 7};
  for (int row = 8; row <= 13; ++row) {
    EXPECT_EQ(rows.colours[row - 1], colour_row({{row_colours[row - 8], 53}})) << "row " << row;
  }
  EXPECT_EQ(rows.colours[6], colour_row({})) << "the header row is light grey";
  EXPECT_TRUE(rows.cursor_visible);
  EXPECT_EQ(rows.cursor_row, 8);
  EXPECT_EQ(rows.cursor_column, 1);
}

TEST(FeatureScreen, DefaultTableSkipsContourLines) {
  // The table is indexed by feature code, not by screen row: roads, the first row, are entry 10
  // and populated places are entry 12. Entries left at 0 are features that are not converted.
  ColourTable expected{};
  expected[0] = 11;
  expected[3] = 3;
  expected[6] = 8;
  expected[10] = 12;
  expected[12] = 14;
  Console console = make_console();
  EXPECT_EQ(run_with(console, {"\r"}), expected);

  ColourTable defaults = expected;
  // The default table holds colour 7 for contour lines, while the screen returns 0 for them as
  // long as their row says {N}.
  defaults[7] = 7;
  EXPECT_EQ(default_colour_table(), defaults);
}

// A case lists just the entries that differ from the table an immediate Enter gives. Skipping a
// feature shows up as a change to 0.
struct KeyCase {
  const char* name;
  std::vector<std::string> keys;
  std::vector<std::pair<int, int>> changes;  // feature code, colour table entry
};

TEST(FeatureScreen, KeyRulesGiveTheColourTable) {
  // Populated places start at 14, so two steps right go 15, then 0, and one step left from there
  // gives 15. For P, P, H, S the cursor goes from row 8 to 9, 10 and back to 9, where S turns off
  // entry 12.
  const std::vector<KeyCase> cases = {
      {"up from the first row wraps to contour lines", {kUp, "S"}, {{7, 7}}},
      {"down from the last row wraps to roads", {kUp, kDown, "s"}, {{10, 0}}},
      {"right past 15 wraps to 0", {kDown, kRight, kRight}, {{12, 0}}},
      {"left from 0 wraps to 15", {kDown, kRight, kRight, kLeft}, {{12, 15}}},
      {"colour change on a skipped row has no effect", {kUp, kRight}, {}},
      {"toggling the changed row back in brings its colour", {kUp, kRight, "S"}, {{7, 8}}},
      {"S twice restores the flag", {"S", "S"}, {}},
      {"capital K lowers, small k does nothing", {"k", "K"}, {{10, 11}}},
      {"capital M raises", {"M"}, {{10, 13}}},
      {"capital H and P move", {"P", "P", "H", "S"}, {{12, 0}}},
      {"Delete toggles", {kDelete}, {{10, 0}}},
      {"Ctrl with the left arrow toggles", {kDown, kDown, kCtrlLeft}, {{0, 0}}},
      {"other keys do nothing", {"x", std::string(1, '\0') + char(71), "1"}, {}},
  };
  for (const KeyCase& key_case : cases) {
    SCOPED_TRACE(key_case.name);
    ColourTable expected{};
    expected[0] = 11;
    expected[3] = 3;
    expected[6] = 8;
    expected[10] = 12;
    expected[12] = 14;
    for (const auto& [code, colour] : key_case.changes)
      expected[code] = static_cast<int16_t>(colour);
    std::vector<std::string> keys = key_case.keys;
    // Enter ends every case, so the lists above hold the keys under test alone.
    keys.push_back("\r");
    Console console = make_console();
    EXPECT_EQ(run_with(console, keys), expected);
  }
}

TEST(FeatureScreen, RowsRedrawnWithEveryChange) {
  Console console = make_console();
  // Populated places to colour 0 (drawn black on black), contour lines to 8,
  // then the cursor moves from row 13 down to row 8.
  run_with(console, {kDown, kRight, kRight, kDown, kDown, kDown, kDown, kRight, kDown, "\r"});
  // The last snapshot was taken while waiting for Enter, after the final down key had wrapped from
  // row 13 to row 8.
  const ScreenSnapshot& last = console.snapshots.back();
  EXPECT_EQ(last.cursor_row, 8);
  EXPECT_EQ(last.lines[8], padded(kRowTexts[1], 80));
  EXPECT_EQ(last.colours[8], colour_row({{0, 53}}));
  EXPECT_EQ(last.lines[12], padded(kRowTexts[5], 80));
  EXPECT_EQ(last.colours[12], colour_row({{8, 53}}));
  // Snapshot 0 precedes the introduction's space, so snapshot 8 precedes the eighth key given, the
  // last right arrow. Five down keys have by then moved the cursor from row 8 to row 13.
  EXPECT_EQ(console.snapshots[8].cursor_row, 13) << "before the right arrow on contour lines";

  // Entry 12 stays 0 here: colour 0 and a skipped feature look the same in the table.
  ColourTable zero_colour{};
  zero_colour[0] = 11;
  zero_colour[3] = 3;
  zero_colour[6] = 8;
  zero_colour[10] = 12;
  Console again = make_console();
  EXPECT_EQ(run_with(again, {kDown, kRight, kRight, "\r"}), zero_colour)
      << "a {Y} row in colour 0 is not converted";
}

TEST(FeatureScreen, ToggledFlagShowsAtOnce) {
  Console console = make_console();
  run_with(console, {kDelete, "\r"});
  // Snapshot 2 follows Delete and precedes Enter, so the new flag must be drawn before the screen
  // closes. Index 7 is row 8.
  EXPECT_EQ(console.snapshots[2].lines[7], padded("{N}        RD       All roads", 80));
}

}  // namespace

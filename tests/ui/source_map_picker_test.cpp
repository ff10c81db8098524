// The source map picker: the four-column list with the STOP entry, the prompt
// row, the red highlight and its edge rules, the chosen entry's colours and the
// remembered cursor from call to call.
#include "ui/source_map_picker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"
#include "platform/fatal_error.h"

namespace {

using program_fixture::colour_row;
using program_fixture::padded;
using program_fixture::ScratchFolder;

// Held as the exact text the tests expect. It stands on the row after the last list row, so its
// place moves with the number of files.
const std::string kPrompt = "USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE";
// Padded with eight blanks to 12 cells, the width of every file entry, so one colour run of 12
// covers the highlight on either.
const std::string kStop = "STOP        ";

// A scratch folder holding count empty files M000.MAP, M001.MAP, ...
struct MapFolder {
  // Must stay declared before text: members are initialised in declaration order, and the
  // initialiser of text reads scratch.path.
  ScratchFolder scratch;
  std::string text;  // the map folder text with its closing separator

  explicit MapFolder(int count) : text(scratch.path.string() + "/") {
    for (int index = 0; index < count; ++index) {
      char name[16];
      std::snprintf(name, sizeof name, "M%03d.MAP", index);
      program_fixture::write_file(scratch.path / name, "");
    }
  }
};

// The entry as the list shows it: the base name filled to eight cells, then the extension. Index 0
// gives "M000    .MAP", 12 characters, while the file itself is M000.MAP.
std::string entry(int index) {
  char text[16];
  std::snprintf(text, sizeof text, "M%03d    .MAP", index);
  return text;
}

// The text of a picker row: the entries first to last, 18 columns apart.
std::string list_row(const std::vector<std::string>& entries) {
  std::string row;
  for (const std::string& text : entries) row += padded(text, 18);
  return padded(row, 80);
}

// The index under the red highlight in a snapshot, or -1.
int highlighted(const ScreenSnapshot& snapshot, int count) {
  for (int index = 0; index <= count; ++index) {
    if (snapshot.colours[index / 4][(index % 4) * 18] == 4) return index;
  }
  return -1;
}

void push(Console& console, const std::vector<uint8_t>& scan_codes) {
  for (uint8_t code : scan_codes) push_extended_key(console, code);
}

// Both Enters are queued beforehand and each call consumes one. The same state goes into both
// calls: the first leaves the cursor on 1, which with one file is STOP, so the second Enter picks
// it.
TEST(SourceMapPicker, OneFileThenStopOnTheSecondCall) {
  MapFolder folder(1);
  Console console = make_console();
  PickerState state;
  push_keys(console, "\r\r");

  const PickedEntry first = pick_source_map(console, state, folder.text);
  EXPECT_EQ(first.entry_text, entry(0));
  EXPECT_EQ(first.file_name, "M000.MAP");
  EXPECT_EQ(state.initialised, -1);
  EXPECT_EQ(state.count, 1);
  EXPECT_EQ(state.remembered_cursor, 1);

  // A snapshot holds the screen as it was before a key took effect, so the first still shows entry
  // 0 in red. The cyan is read from the live screen after the call. Snapshot rows count from 0,
  // screen rows from 1.
  const ScreenSnapshot& shown = console.snapshots.at(0);
  EXPECT_EQ(shown.rows, 43);
  EXPECT_EQ(shown.lines[0], list_row({entry(0), kStop}));
  EXPECT_EQ(shown.colours[0], colour_row({{4, 12}, {7, 6}, {7, 12}}));
  EXPECT_EQ(shown.lines[1], padded(kPrompt, 80));
  EXPECT_EQ(shown.lines[2], padded("", 80));
  EXPECT_EQ(screen_colours(console, 1), colour_row({{3, 12}})) << "the chosen entry in cyan";
  EXPECT_EQ(console.cursor_row, 2);
  EXPECT_EQ(console.cursor_column, 1);

  const PickedEntry second = pick_source_map(console, state, folder.text);
  EXPECT_EQ(second.entry_text, kStop);
  EXPECT_EQ(second.file_name, "");
  const ScreenSnapshot& again = console.snapshots.at(1);
  EXPECT_EQ(again.lines[0], list_row({entry(0), kStop}));
  // The entry taken by the first call now shows in colour 11, not the 3 it had when that call
  // returned, and the red has moved to STOP.
  EXPECT_EQ(again.colours[0], colour_row({{11, 12}, {7, 6}, {4, 12}}));
  EXPECT_EQ(state.remembered_cursor, 1) << "choosing STOP does not advance";
}

// Four files fill the first row exactly, so STOP, index 4, falls on row 4 / 4 = 1, counted from 0,
// and pushes the prompt down to row 2.
TEST(SourceMapPicker, FourFilesPutStopAloneOnTheSecondRow) {
  MapFolder folder(4);
  Console console = make_console();
  PickerState state;
  push_keys(console, "\r");
  pick_source_map(console, state, folder.text);
  const ScreenSnapshot& shown = console.snapshots.at(0);
  EXPECT_EQ(shown.lines[0], list_row({entry(0), entry(1), entry(2), entry(3)}));
  EXPECT_EQ(shown.lines[1], list_row({kStop}));
  EXPECT_EQ(shown.lines[2], padded(kPrompt, 80));
  EXPECT_EQ(shown.colours[2], colour_row({}));
}

// 92 entries are 23 full rows of four, rows 0 to 22. STOP at index 92 then opens row 23 and the
// prompt takes row 24; M092 to M099 are not listed.
TEST(SourceMapPicker, HundredFilesOfferTheFirstNinetyTwo) {
  MapFolder folder(100);
  Console console = make_console();
  PickerState state;
  push_keys(console, "\r");
  pick_source_map(console, state, folder.text);
  EXPECT_EQ(state.count, 92);
  const ScreenSnapshot& shown = console.snapshots.at(0);
  EXPECT_EQ(shown.lines[0], list_row({entry(0), entry(1), entry(2), entry(3)}));
  EXPECT_EQ(shown.lines[22], list_row({entry(88), entry(89), entry(90), entry(91)}));
  EXPECT_EQ(shown.lines[23], list_row({kStop}));
  EXPECT_EQ(shown.lines[24], padded(kPrompt, 80));
  EXPECT_EQ(shown.lines[25], padded("", 80));
}

TEST(SourceMapPicker, ArrowKeysAndTheirEdges) {
  MapFolder folder(6);  // entries 0 to 5, STOP at 6 on row 2, column 3
  Console console = make_console();
  PickerState state;
  struct Step {
    std::string key;  // one character, or a zero and a scan code
    int highlight_after;
  };
  const std::string up = std::string(1, '\0') + char(72), down = std::string(1, '\0') + char(80);
  const std::string left = std::string(1, '\0') + char(75), right = std::string(1, '\0') + char(77);
  // Each step moves from where the one before left the highlight, so inserting or removing one
  // changes what the later ones must expect. The plain letters H, P, K and M have the same byte
  // values as the arrow scan codes (72, 80, 75, 77) but lack the leading zero, so they must move
  // nothing.
  const std::vector<Step> steps = {
      {up, 0},    {left, 0},  {right, 1}, {right, 2}, {right, 3},
      {down, 3},  // 3 + 4 is above the count although row 2 has entries
      {up, 0},    // up on the first row goes to entry 0
      {right, 1}, {right, 2}, {down, 6},  {right, 6}, {up, 2},
      {"H", 2},   {"P", 2},   {"K", 2},   {"M", 2},   {std::string(1, '\0') + char(71), 2},
      {left, 1},  {down, 5},  {right, 6}, {left, 5},
  };
  for (const Step& step : steps) console.keys.push_back(step.key);
  push_keys(console, "\r");
  const PickedEntry picked = pick_source_map(console, state, folder.text);

  // One snapshot per key read, the closing Enter included. Snapshot 0 is the screen before the
  // first step, so the result of step n is in snapshot n + 1.
  ASSERT_EQ(console.snapshots.size(), steps.size() + 1);
  EXPECT_EQ(highlighted(console.snapshots[0], 6), 0);
  for (std::size_t index = 0; index < steps.size(); ++index) {
    EXPECT_EQ(highlighted(console.snapshots[index + 1], 6), steps[index].highlight_after)
        << "after step " << index;
  }
  // Snapshot 10 follows step 9, the down from 2 to 6. Entries 4 and 5 take 2 * 18 = 36 grey cells
  // before the red STOP.
  EXPECT_EQ(console.snapshots[10].colours[1], colour_row({{7, 36}, {4, 12}}))
      << "the other entries keep their colours while the highlight moves";
  EXPECT_EQ(picked.entry_text, entry(5));
  EXPECT_EQ(state.remembered_cursor, 6);
}

// The cursor is remembered as the chosen index plus one, not as the first entry still unchosen:
// after 1 it starts on 2, and after 5 on 6, although 0, 2, 3 and 4 were passed over.
TEST(SourceMapPicker, EntryChosenOutOfOrder) {
  MapFolder folder(8);
  Console console = make_console();
  PickerState state;
  push_extended_key(console, kKeyRight);
  push_keys(console, "\r");  // entry 1
  push(console, {kKeyRight, kKeyRight, kKeyRight});
  push_keys(console, "\r");  // entry 5, the highlight starting on 2
  push_keys(console, "\r");  // entry 6
  EXPECT_EQ(pick_source_map(console, state, folder.text).entry_text, entry(1));
  EXPECT_EQ(pick_source_map(console, state, folder.text).entry_text, entry(5));
  EXPECT_EQ(state.remembered_cursor, 6);
  EXPECT_EQ(highlighted(console.snapshots.at(2), 8), 2);
  EXPECT_EQ(pick_source_map(console, state, folder.text).entry_text, entry(6));

  // The calls read two, four and one keys, so their snapshots are 0 to 1, 2 to 5 and 6. Number 6
  // shows both earlier choices, 1 and 5, in colour 11.
  const ScreenSnapshot& third = console.snapshots.at(6);
  EXPECT_EQ(third.colours[0], colour_row({{7, 12}, {7, 6}, {11, 12}, {7, 6}, {7, 12}, {7, 6}}));
  EXPECT_EQ(third.colours[1], colour_row({{7, 12}, {7, 6}, {11, 12}, {7, 6}, {4, 12}, {7, 6}}));
}

TEST(SourceMapPicker, EmptyFolderIsFileNotFoundBeforeAnythingIsShown) {
  MapFolder folder(0);
  // The folder is not empty on disk: a file with another extension must not count as a map.
  program_fixture::write_file(folder.scratch.path / "NOTES.TXT", "");
  Console console = make_console();
  PickerState state;
  try {
    pick_source_map(console, state, folder.text);
    // Reached only when the picker returns without throwing.
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_STREQ(error.what(), kFileNotFound);
  }
  for (int row = 1; row <= console.rows; ++row) {
    EXPECT_EQ(screen_line(console, row), padded("", 80)) << "row " << row;
  }
}

}  // namespace

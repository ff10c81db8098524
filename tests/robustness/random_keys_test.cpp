// Bad keyboard input never ends the program: thousands of random keys (ordinary
// bytes, control bytes, extended keys with any scan code) typed into each screen,
// leaving out only Enter where Enter leaves the screen. Afterwards the screen is
// still there, still answers its keys, and the run goes on to its normal end.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "grid/grid_planner.h"
#include "robustness/whole_run.h"

namespace {

using program_fixture::KeyScript;
using program_fixture::padded;
using program_fixture::ScratchFolder;
using whole_run::convert_first_then_stop;
using whole_run::run_typed_ahead;
using whole_run::set_up;
using whole_run::WholeRun;

constexpr int kRandomKeys = 3000;
constexpr int kEnoughBackspaces = 300;  // more than the longest line the input takes

enum class Leaves {
  nothing,      // every key goes (a key wait that takes any key)
  enter_byte,   // the line input: the one-character key 13 ends the line
  any_code_13,  // the feature screen and the picker: a key whose code is 13
};

// One random key: a printable byte, a control byte, a byte above 127 or an
// extended key (zero, then a scan code of any value).
std::string random_key(std::mt19937& engine, Leaves leaves) {
  for (;;) {
    const uint32_t kind = engine() % 4;
    const auto code = static_cast<char>(kind == 0   ? 32 + engine() % 95
                                        : kind == 1 ? (engine() % 33 == 32 ? 127 : engine() % 32)
                                        : kind == 2 ? 128 + engine() % 128
                                                    : engine() % 256);
    const std::string key = kind == 3 ? std::string{'\0', code} : std::string(1, code);
    const bool leaving = code == '\r' && (leaves == Leaves::any_code_13 || key.size() == 1);
    if (leaves == Leaves::nothing || !leaving) return key;
  }
}

KeyScript& type_random_keys(KeyScript& keys, std::mt19937& engine, int count, Leaves leaves) {
  for (int index = 0; index < count; ++index) {
    const std::string key = random_key(engine, leaves);
    if (key.size() == 2) {
      keys.extended(static_cast<uint8_t>(key[1]));
    } else {
      keys.type(key);
    }
  }
  return keys;
}

void expect_rows(const ScreenSnapshot& shown, int first, const std::vector<std::string>& rows) {
  for (size_t index = 0; index < rows.size(); ++index) {
    EXPECT_EQ(shown.lines.at(static_cast<size_t>(first - 1) + index), padded(rows[index], 80))
        << "row " << first + static_cast<int>(index);
  }
}

void expect_blank_rows(const ScreenSnapshot& shown, int first, int last) {
  for (int row = first; row <= last; ++row) {
    EXPECT_EQ(shown.lines.at(static_cast<size_t>(row - 1)), padded("", 80)) << "row " << row;
  }
}

// The folder with the road and town tile; a conversion of it has three cells.
void write_road_tile() {
  program_fixture::write_file("ABCDEFGH.MAP",
                              program_fixture::tile_bytes(program_fixture::road_and_town_tile()));
}

void expect_normal_end(const WholeRun& run, const KeyScript& keys) {
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keys_left, 0u);
  EXPECT_EQ(static_cast<int>(run.snapshots.size()), keys.waits);
  EXPECT_EQ(run.files.size(), 4u) << "three target map files and the log";
}

const std::vector<std::string> kTitle = {
    "winTARVEX to dos TARVEX map conversion code",
    "Version 1.1 by the dcw2dmf developers, December 1997",
    "Please enter dos path to DCW winTARVEX maps",
};

TEST(RandomKeys, FolderPrompt) {
  ScratchFolder scratch;
  write_road_tile();
  std::mt19937 engine(1);
  Console console = make_console();
  KeyScript keys{console};
  type_random_keys(keys, engine, kRandomKeys, Leaves::enter_byte);
  const int after_random = keys.waits;
  keys.type(std::string(kEnoughBackspaces, '\b'));
  const int erased = keys.waits;
  keys.type("\r").type(" ").type("\r").type("50\r");
  convert_first_then_stop(keys, 3);
  const WholeRun run = run_typed_ahead(console);
  expect_normal_end(run, keys);

  const ScreenSnapshot& typed = run.snapshots.at(static_cast<size_t>(after_random));
  expect_rows(typed, 1, kTitle);
  EXPECT_EQ(typed.lines[3].substr(0, 30), "default is current directory? ");
  expect_blank_rows(typed, 8, 25);
  // Every character erased again: the reply is empty, the current folder.
  const ScreenSnapshot& empty = run.snapshots.at(static_cast<size_t>(erased));
  expect_rows(empty, 1, kTitle);
  expect_rows(empty, 4, {"default is current directory? "});
  expect_blank_rows(empty, 5, 25);
  EXPECT_EQ(empty.cursor_row, 4);
  EXPECT_EQ(empty.cursor_column, 31);
}

// The feature screen whatever its selections: the instructions, and the six
// rows each with a flag and its description.
void expect_feature_screen(const ScreenSnapshot& shown) {
  expect_rows(shown, 1,
              {"", "Use up/down arrow keys to move between feature",
               "The 'S' key toggles selection of features",
               "The left/right arrow keys change the color for this feature ",
               "The 'ENTER' key terminates selection and color change", "",
               "Select   Feature   Description"});
  for (int index = 0; index < 6; ++index) {
    const std::string row = shown.lines.at(static_cast<size_t>(7 + index));
    EXPECT_TRUE(row.substr(0, 3) == "{Y}" || row.substr(0, 3) == "{N}") << row;
    EXPECT_EQ(row.substr(3),
              padded(program_fixture::kFeatureDescriptions[static_cast<size_t>(index)], 77));
  }
  expect_blank_rows(shown, 14, 25);
  EXPECT_GE(shown.cursor_row, 8);
  EXPECT_LE(shown.cursor_row, 13);
  EXPECT_EQ(shown.cursor_column, 1);
}

TEST(RandomKeys, FeatureScreen) {
  ScratchFolder scratch;
  write_road_tile();
  std::mt19937 engine(2);
  Console console = make_console();
  KeyScript keys{console};
  keys.type("\r");
  type_random_keys(keys, engine, 1, Leaves::nothing);  // the introduction takes any key
  const int first = keys.waits;
  type_random_keys(keys, engine, kRandomKeys, Leaves::any_code_13);
  const int after_random = keys.waits;
  keys.extended(kKeyDown).type("S").type("\r");
  const int radius_prompt = keys.waits;
  keys.type("50\r");
  convert_first_then_stop(keys, 3);
  const WholeRun run = run_typed_ahead(console);
  expect_normal_end(run, keys);

  expect_feature_screen(run.snapshots.at(static_cast<size_t>(first)));
  const ScreenSnapshot& typed = run.snapshots.at(static_cast<size_t>(after_random));
  expect_feature_screen(typed);
  // Down moves to the next row (round to the first), S toggles that row's flag.
  const ScreenSnapshot& moved = run.snapshots.at(static_cast<size_t>(after_random + 1));
  expect_feature_screen(moved);
  EXPECT_EQ(moved.cursor_row, (typed.cursor_row - 8 + 1) % 6 + 8);
  const ScreenSnapshot& toggled = run.snapshots.at(static_cast<size_t>(after_random + 2));
  expect_feature_screen(toggled);
  for (int row = 8; row <= 13; ++row) {
    const std::string before = moved.lines.at(static_cast<size_t>(row - 1)).substr(0, 3);
    const std::string after = toggled.lines.at(static_cast<size_t>(row - 1)).substr(0, 3);
    EXPECT_EQ(after, row != moved.cursor_row ? before
                     : before == "{Y}"       ? "{N}"
                                             : "{Y}")
        << "row " << row;
  }
  EXPECT_EQ(run.snapshots.at(static_cast<size_t>(radius_prompt)).lines[0],
            padded("Map radius:", 80));
}

TEST(RandomKeys, RadiusPrompt) {
  ScratchFolder scratch;
  write_road_tile();
  std::mt19937 engine(3);
  Console console = make_console();
  KeyScript keys{console};
  keys.type("\r").type(" ").type("\r");
  const int first = keys.waits;
  type_random_keys(keys, engine, kRandomKeys, Leaves::enter_byte);
  keys.type(std::string(kEnoughBackspaces, '\b'));
  const int erased = keys.waits;
  keys.type("50\r");
  convert_first_then_stop(keys, 3);
  const WholeRun run = run_typed_ahead(console);
  expect_normal_end(run, keys);

  const ScreenSnapshot& asked = run.snapshots.at(static_cast<size_t>(first));
  const ScreenSnapshot& empty = run.snapshots.at(static_cast<size_t>(erased));
  for (int row = 1; row <= 17; ++row) {
    EXPECT_EQ(empty.lines.at(static_cast<size_t>(row - 1)),
              asked.lines.at(static_cast<size_t>(row - 1)))
        << "row " << row;
  }
  EXPECT_EQ(asked.lines[0], padded("Map radius:", 80));
  EXPECT_EQ(asked.lines[16], padded(" 7.5 nm - use only in very densely featured areas", 80));
  expect_rows(empty, 18, {"Your choice"});
  expect_blank_rows(empty, 19, 25);
  EXPECT_EQ(empty.cursor_row, 18);
  EXPECT_EQ(empty.cursor_column, 12);
}

// The entry under the red highlight, or -1 unless exactly one entry has it.
int highlighted_entry(const ScreenSnapshot& shown, int entries) {
  int found = -1;
  for (int index = 0; index < entries; ++index) {
    const std::string colours = shown.colours.at(static_cast<size_t>(index / 4));
    const std::string cells = colours.substr(static_cast<size_t>(index % 4) * 18, 12);
    if (cells == std::string(12, '\4')) {
      if (found != -1) return -1;
      found = index;
    } else if (cells != std::string(12, '\7') && cells != std::string(12, '\13')) {
      return -1;
    }
  }
  return found;
}

TEST(RandomKeys, Picker) {
  ScratchFolder scratch;
  const std::string tile = program_fixture::tile_bytes(program_fixture::road_and_town_tile());
  for (const char* name : {"TILE1.MAP", "TILE2.MAP", "TILE3.MAP", "TILE4.MAP", "TILE5.MAP"}) {
    program_fixture::write_file(name, tile);
  }
  std::mt19937 engine(4);
  Console console = make_console();
  KeyScript keys{console};
  set_up(keys);
  const int first = keys.waits;
  type_random_keys(keys, engine, kRandomKeys, Leaves::any_code_13);
  const int after_random = keys.waits;
  for (int step = 0; step < 6; ++step) keys.extended(kKeyLeft);
  const int at_first_entry = keys.waits;
  keys.type("\r").type(" ").type("   ").type(" ");  // TILE1: summary, three cells, final key
  const int picker_again = keys.waits;
  for (int step = 0; step < 6; ++step) keys.extended(kKeyRight);
  keys.type("\r");  // STOP
  const WholeRun run = run_typed_ahead(console);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keys_left, 0u);
  EXPECT_EQ(static_cast<int>(run.snapshots.size()), keys.waits);
  EXPECT_EQ(run.files.size(), 4u);
  EXPECT_EQ(run.files.count("E1.log"), 1u);

  const std::vector<std::string> list = {
      "TILE1   .MAP      TILE2   .MAP      TILE3   .MAP      TILE4   .MAP",
      "TILE5   .MAP      STOP",
      "USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE",
  };
  for (const int wait : {first, after_random, at_first_entry, picker_again}) {
    SCOPED_TRACE(wait);
    const ScreenSnapshot& shown = run.snapshots.at(static_cast<size_t>(wait));
    expect_rows(shown, 1, list);
    expect_blank_rows(shown, 4, 43);
    EXPECT_NE(highlighted_entry(shown, 6), -1);
  }
  EXPECT_EQ(highlighted_entry(run.snapshots.at(static_cast<size_t>(at_first_entry)), 6), 0);
  EXPECT_EQ(highlighted_entry(run.snapshots.at(static_cast<size_t>(picker_again)), 6), 1);
  EXPECT_EQ(highlighted_entry(run.snapshots.back(), 6), 5) << "STOP";
}

// Every key wait that takes any key takes exactly one: the header summary, each
// cell's status line and the final wait, across the hundreds of cells of a
// tile near the equator at the smallest radius.
TEST(RandomKeys, EveryWaitForAnyKeyTakesOneKey) {
  ScratchFolder scratch;
  program_fixture::Tile tile;
  tile.north_edge = 85 * 36000;
  tile.south_edge = 90 * 36000;
  program_fixture::write_file("ABCDEFGH.MAP", program_fixture::tile_bytes(tile));
  int cells = 0;
  for (int16_t row = 1; row <= row_count(5.0f); ++row) {
    cells += plan_row(tile.north_edge, 5.0f, row).column_count;
  }
  ASSERT_GT(cells, 500);

  std::mt19937 engine(5);
  Console console = make_console();
  KeyScript keys{console};
  set_up(keys, "", "5").type("\r");
  const int summary = keys.waits;
  type_random_keys(keys, engine, 1 + cells + 1, Leaves::nothing);
  const int picker_again = keys.waits;
  keys.type("\r");
  const WholeRun run = run_typed_ahead(console);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keys_left, 0u);
  ASSERT_EQ(static_cast<int>(run.snapshots.size()), keys.waits);
  ASSERT_EQ(run.files.size(), static_cast<size_t>(cells) + 1);

  EXPECT_EQ(run.snapshots.at(static_cast<size_t>(summary)).lines[11],
            padded("Hit any key to continue", 80));
  // Cell k's wait shows cell k's status line; the log lists the cells in order.
  const std::string& log = run.files.at("DEFGH.log");
  size_t line_start = 0;
  for (int line = 0; line < 2; ++line) line_start = log.find("\r\n", line_start) + 2;
  for (int cell = 0; cell < cells; ++cell) {
    const std::string name = log.substr(line_start, 11);
    line_start = log.find("\r\n", line_start) + 2;
    const ScreenSnapshot& shown = run.snapshots.at(static_cast<size_t>(summary + 1 + cell));
    ASSERT_EQ(shown.lines[42].substr(0, 16), "File:" + name) << "cell " << cell;
  }
  const ScreenSnapshot& final_wait = run.snapshots.at(static_cast<size_t>(picker_again - 1));
  EXPECT_EQ(final_wait.lines[final_wait.cursor_row - 2],
            padded("Hit any key for next DCW file", 80));
  EXPECT_EQ(run.snapshots.at(static_cast<size_t>(picker_again)).lines[1],
            padded("USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE", 80));
}

}  // namespace

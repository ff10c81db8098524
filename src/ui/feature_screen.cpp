/*
 * Lets the user choose which of six map features are converted and in what colours, then writes
 * the result to the caller's colour table. After an introduction and a key press, a loop redraws
 * the rows, waits for a key and applies it to the flags, a working copy of the colours or the
 * current row. The caller's table holds the defaults during the loop and takes the selection once
 * Enter ends it.
 */
#include "ui/feature_screen.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// These bounds must span as many rows as there are FeatureRow entries: 13 - 8 + 1 = 6.
constexpr int kFirstFeatureScreenRow = 8;
constexpr int kLastFeatureScreenRow = 13;
constexpr int kDescriptionWidth = 50;

std::string padded_description(std::string_view text) {
  std::string description(text);
  description.resize(kDescriptionWidth, ' ');
  return description;
}

void write_introduction(Console& console) {
  static constexpr std::array<std::string_view, 14> kLines = {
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
  for (std::string_view line : kLines) console_write_line(console, line);
}

void write_instructions(Console& console) {
  console_clear(console);
  console_line_break(console);
  console_write_line(console, "Use up/down arrow keys to move between feature");
  console_write_line(console, "The 'S' key toggles selection of features");
  console_write_line(console, "The left/right arrow keys change the color for this feature ");
  console_write_line(console, "The 'ENTER' key terminates selection and color change");
  console_line_break(console);
  // Row 7 puts the heading directly above the first feature row, 8.
  console_locate(console, 7, 1);
  console_write_line(console, "Select   Feature   Description");
}

void draw_feature_rows(Console& console, const std::array<FeatureRow, 6>& rows,
                       const ColourTable& working) {
  console_locate(console, kFirstFeatureScreenRow, 1);
  console_show_cursor(console, true);
  for (const FeatureRow& row : rows) {
    console_set_colour(console, working[row.feature_code]);
    console_write(console, row.flag);
    console_write_line(console, row.description);
  }
}

// The code a key acts with: the second character of an extended key.
uint8_t key_code(const std::string& key) {
  // The unsigned cast keeps codes above 127 positive; an empty key gives code 0, which matches no
  // rule in act_on_key.
  return static_cast<uint8_t>(key.size() == 2 ? key[1] : key[0]);
}

// The key rules, tested one after the other on the same code.
bool act_on_key(uint8_t code, int& current_row, std::array<FeatureRow, 6>& rows,
                ColourTable& working) {
  // current_row must be within 8 to 13 here, giving index 0 to 5. Both references are bound before
  // the arrow rules move current_row.
  FeatureRow& row = rows[current_row - kFirstFeatureScreenRow];
  int16_t& colour = working[row.feature_code];
  // The step is taken only when the code matches, since && stops early. Up from 8 gives 7, which
  // wraps to 13.
  if (code == 72 && --current_row < kFirstFeatureScreenRow) current_row = kLastFeatureScreenRow;
  if (code == 80 && ++current_row > kLastFeatureScreenRow) current_row = kFirstFeatureScreenRow;
  // Colours stay within 0 to 15: 15 steps to 16 and becomes 0, 0 steps to -1 and becomes 15.
  if (code == 77 && ++colour > 15) colour = 0;
  if (code == 75 && --colour < 0) colour = 15;
  if (code == 'S' || code == 's') {
    // 167 is 'Y' (89) plus 'N' (78), so subtracting either letter gives the other.
    row.flag[1] = static_cast<char>(167 - static_cast<uint8_t>(row.flag[1]));
  }
  return code == 13;
}

}  // namespace

// The order fixes the screen row, and each code needs its starting colour in default_colour_table.
std::array<FeatureRow, 6> default_feature_rows() {
  return {{
      {padded_description("        RD       All roads"), 10, "{Y}"},
      {padded_description("        PP       Populated places"), 12, "{Y}"},
      {padded_description("        P/O      Politcal/Ocean boundaries"), 0, "{Y}"},
      {padded_description("        RR       Railroads"), 6, "{Y}"},
      {padded_description("        ST       Rivers, Stream and lakes"), 3, "{Y}"},
      {padded_description("        TO       1000ft contour lines"), 7, "{N}"},
  }};
}

ColourTable selected_colours(const std::array<FeatureRow, 6>& rows, const ColourTable& working) {
  ColourTable table{};
  for (const FeatureRow& row : rows) {
    // TO starts as "{N}", so Enter pressed at once leaves slot 7 at 0 although its working colour
    // is 7.
    table[row.feature_code] = row.flag == "{Y}" ? working[row.feature_code] : int16_t{0};
  }
  return table;
}

ColourTable default_colour_table() {
  ColourTable table{};
  table[0] = 11;
  table[3] = 3;
  table[6] = 8;
  table[7] = 7;
  table[10] = 12;
  table[12] = 14;
  return table;
}

void run_feature_screen(Console& console, ColourTable& colour_table) {
  console_clear(console);
  colour_table = default_colour_table();
  console_set_colour(console, 7);
  ColourTable working = colour_table;
  std::array<FeatureRow, 6> rows = default_feature_rows();

  write_introduction(console);
  poll_key(console);
  write_instructions(console);

  int current_row = kFirstFeatureScreenRow;
  bool finished = false;
  while (!finished) {
    draw_feature_rows(console, rows, working);
    console_locate(console, current_row, 1);
    finished = act_on_key(key_code(poll_key(console)), current_row, rows, working);
  }
  colour_table = selected_colours(rows, working);
}

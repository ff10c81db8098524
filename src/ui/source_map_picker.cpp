/*
 * Shows the map folder's files with a closing STOP entry and returns the one chosen with Enter.
 * PickerState carries the list, the entry colours and the cursor between calls: the first call
 * collects the list, and later calls redraw it without reading the folder again. Chosen entries
 * keep a colour of their own, and the next call starts one entry further on.
 */
#include "ui/source_map_picker.h"

#include <algorithm>
#include <vector>

#include "platform/fatal_error.h"
#include "platform/folder_listing.h"

namespace {

constexpr int kPickerRows = 43;
constexpr int kHighlightColour = 4;
constexpr int kChosenDrawColour = 3;
constexpr int16_t kChosenEntryColour = 11;
constexpr int16_t kEntryColour = 7;

// The first call: the map folder's listing, kept for the rest of the run.
void collect_list(Console& console, PickerState& state, const std::string& map_folder) {
  console_set_text_mode(console, kPickerRows);
  state.colours.fill(kEntryColour);
  const std::vector<ListedName> listed = list_map_folder(map_folder);
  if (listed.empty()) raise_fatal(kFileNotFound);
  // Names past the 92nd are dropped; STOP then takes index 92, within the 161 slots.
  const int count = std::min(static_cast<int>(listed.size()), kPickerMaxEntries);
  for (int index = 0; index < count; ++index) {
    state.entries[index] = listed[index].entry_text;
    state.file_names[index] = listed[index].file_name;
  }
  state.count = static_cast<int16_t>(count);
  state.entries[count] = "STOP        ";
  state.file_names[count].clear();
  state.remembered_cursor = 0;
  state.initialised = -1;
}

void draw_entry(Console& console, const PickerState& state, int index, int colour) {
  // Four entries to a row, 18 columns apart: index 5 goes to row 2, column 19.
  console_locate(console, index / 4 + 1, (index % 4) * 18 + 1);
  console_set_colour(console, colour);
  console_write(console, state.entries[index]);
}

void draw_list(Console& console, const PickerState& state) {
  console_set_text_mode(console, kPickerRows);
  for (int index = 0; index <= state.count; ++index) {
    draw_entry(console, state, index, state.colours[index]);
  }
  console_line_break(console);
  console_set_colour(console, kEntryColour);
  console_write(console, "USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE");
  console_line_break(console);
}

// The cursor after an arrow key; other keys leave it where it is.
int moved_cursor(int cursor, uint8_t scan_code, int count) {
  switch (scan_code) {
    case 72:
      return std::max(cursor - 4, 0);
    case 80:
      // Stays put when no entry lies below: with count 9, 5 moves to 9 but 6 stays.
      return cursor + 4 > count ? cursor : cursor + 4;
    case 77:
      return std::min(cursor + 1, count);
    case 75:
      return std::max(cursor - 1, 0);
    default:
      return cursor;
  }
}

// Moves the red highlight until Enter; returns the index under it.
int choose_entry(Console& console, PickerState& state) {
  int cursor = state.remembered_cursor;
  for (;;) {
    draw_entry(console, state, cursor, kHighlightColour);
    state.remembered_cursor = static_cast<int16_t>(cursor);
    const std::string key = poll_key(console);
    const auto code = static_cast<uint8_t>(key.size() == 2 ? key[1] : key[0]);
    // Arrow keys are two characters long; the length test keeps a typed 'H', also 72, from moving
    // the cursor.
    if (key.size() == 2) cursor = moved_cursor(cursor, code, state.count);
    if (code == 13) return cursor;
    // remembered_cursor still holds the old position here, so the old highlight goes before the
    // next pass draws the new one.
    draw_entry(console, state, state.remembered_cursor, state.colours[state.remembered_cursor]);
  }
}

}  // namespace

PickedEntry pick_source_map(Console& console, PickerState& state, const std::string& map_folder) {
  if (state.initialised == 0) collect_list(console, state, map_folder);
  draw_list(console, state);
  const int chosen = choose_entry(console, state);
  state.remembered_cursor = static_cast<int16_t>(chosen);
  state.colours[chosen] = kChosenEntryColour;
  draw_entry(console, state, chosen, kChosenDrawColour);
  console_line_break(console);
  // STOP is the last index, so the cursor stays on it; after entry 8 of count 9 the next call
  // starts on 9.
  if (chosen < state.count) ++state.remembered_cursor;
  return {state.entries[chosen], state.file_names[chosen]};
}

#pragma once
// The source map picker: the map folder's source map files in four columns with
// the STOP entry, a red highlight moved with the arrow keys, Enter to choose.
#include <array>
#include <cstdint>
#include <string>

#include "ui/console/console.h"

inline constexpr int kPickerSlots = 161;
inline constexpr int kPickerMaxEntries = 92;

struct PickerState {
  int16_t initialised = 0;  // 0 until the list is collected, then -1
  std::array<std::string, kPickerSlots> entries;     // 12-character entry texts
  std::array<std::string, kPickerSlots> file_names;  // real file name of each listed entry
  std::array<int16_t, kPickerSlots> colours{};
  int16_t count = 0;              // listed names; also the index of the STOP entry
  int16_t remembered_cursor = 0;
};

struct PickedEntry {
  std::string entry_text;  // 12 characters
  std::string file_name;   // the real file name (empty for the STOP entry)
};

// "File not found" when the listing finds nothing.
PickedEntry pick_source_map(Console& console, PickerState& state, const std::string& map_folder);

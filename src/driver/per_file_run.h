#pragma once
// The per-file run: base name, header summary, conversion, final wait.
#include <string>

#include "driver/convert_cells.h"
#include "ui/source_map_picker.h"

// The base name of an entry text: name part, trailing blanks removed, first three
// characters removed (empty when fewer are left).
std::string base_name_of(const std::string& entry_text);

void convert_source_map(Console& console, const std::string& map_folder, const PickedEntry& entry,
                        const ConversionSettings& settings, PolylineState& polyline_state,
                        const CalendarClock& clock);

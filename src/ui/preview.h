#pragma once
// The conversion preview: every cell drawn on the 640x350 graphics screen while
// its target map file is written, then a status line and a key wait.
#include <cstdint>
#include <string>
#include <string_view>

#include "grid/cell_transform.h"
#include "ui/console/console.h"

void preview_begin_cell(Console& console, const std::string& target_file_name);
void preview_dot(Console& console, ScreenPoint point, int colour);
void preview_line_to(Console& console, ScreenPoint point, int colour);
void preview_label_text(Console& console, ScreenPoint point, std::string_view text);
// Writes the status line on row 43 (no line break) without waiting.
void preview_status_line(Console& console, const std::string& target_file_name,
                         float top_latitude, float left_longitude, int32_t point_total);
// The status line, then a key wait (the key is discarded).
void preview_end_cell(Console& console, const std::string& target_file_name, float top_latitude,
                      float left_longitude, int32_t point_total);

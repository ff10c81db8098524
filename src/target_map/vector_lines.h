#pragma once
// The lines of a vector section: the block marker, the vector header, the point
// lines and the end marker, formatted from number templates scanned once.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "format/number_template.h"
#include "format/template_plan.h"
#include "grid/cell_transform.h"

inline constexpr std::string_view kBlockMarkerLine = "   0,   0";
inline constexpr std::string_view kEndMarkerLine = "   0,  -1";
inline constexpr std::string_view kVectorHeaderTemplate = "####_,vec####";
inline constexpr std::string_view kPointTemplate = "#####_,#####";

// The text of a point line (without its line end), appended to out.
inline void append_point_text(std::string& out, const TemplatePlan& point_plan, TargetPoint point) {
  const std::array<Item, 2> items{item_int16(point.x), item_int16(point.y)};
  append_planned_template(out, point_plan, items);
}

// The text of the vector header line of a block in a colour under a vector
// number (without its line end), appended to out.
inline void append_vector_header_text(std::string& out, const TemplatePlan& header_plan,
                                      int16_t colour, int16_t vector_number) {
  const std::array<Item, 2> items{item_int16(colour), item_int16(vector_number)};
  append_planned_template(out, header_plan, items);
}

// The point line of a target point, in place of what line held.
inline void format_point_line(std::string& line, const TemplatePlan& point_plan,
                              TargetPoint point) {
  line.clear();
  append_point_text(line, point_plan, point);
}

// The vector header line, in place of what line held.
inline void format_vector_header(std::string& line, const TemplatePlan& header_plan, int16_t colour,
                                 int16_t vector_number) {
  line.clear();
  append_vector_header_text(line, header_plan, colour, vector_number);
}

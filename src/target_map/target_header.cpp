// The header of a target map file: the cell's corner, scale and centre, the map
// radius, the reserved line and the file's short name, each line ended by CR LF.
#include "target_map/target_header.h"

#include <string>

#include "format/number_template.h"

namespace {

void append_number_line(std::string& text, std::string_view tmpl, float value) {
  text += format_template(tmpl, {item_single(value)});
  text += "\r\n";
}

}  // namespace

std::string target_header_text(const GridCell& cell, float radius) {
  std::string text;
  append_number_line(text, "###.####_,", cell.top_latitude);
  append_number_line(text, "####.####_,", cell.left_longitude);
  append_number_line(text, "#####.##_,", cell.target_units_per_degree);
  append_number_line(text, "####.####_,", cell.centre_latitude);
  append_number_line(text, "####.####_,", cell.centre_longitude);
  append_number_line(text, "#####.##_,", radius);
  text += "0,Reservd\r\n*" + cell.target_file_name.substr(0, 8) + "\r\n";
  return text;
}

void write_target_header(TextSink& sink, const GridCell& cell, float radius) {
  write_lines(sink, target_header_text(cell, radius));
}

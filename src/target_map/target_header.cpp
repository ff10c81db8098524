// The header of a target map file: the cell's corner, scale and centre, the map
// radius, the reserved line and the file's short name, each line ended by CR LF.
#include "target_map/target_header.h"

#include <string>

#include "format/number_template.h"

namespace {

void write_number_line(TextSink& sink, std::string_view tmpl, float value) {
  write_line(sink, format_template(tmpl, {item_single(value)}));
}

}  // namespace

void write_target_header(TextSink& sink, const GridCell& cell, float radius) {
  write_number_line(sink, "###.####_,", cell.top_latitude);
  write_number_line(sink, "####.####_,", cell.left_longitude);
  write_number_line(sink, "#####.##_,", cell.target_units_per_degree);
  write_number_line(sink, "####.####_,", cell.centre_latitude);
  write_number_line(sink, "####.####_,", cell.centre_longitude);
  write_number_line(sink, "#####.##_,", radius);
  write_line(sink, "0,Reservd");
  write_line(sink, "*" + cell.target_file_name.substr(0, 8));
}

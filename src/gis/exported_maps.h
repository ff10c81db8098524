#pragma once
// Target map files as geographic features in WGS 84 (longitude East, latitude
// North, degrees): a line for every vector block, a point for every label line
// and every trailing line, and the outline of every cell. Texts are in UTF-8.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gis/target_map_cell.h"
#include "gis/target_map_file.h"

struct GeoPoint {
  double longitude = 0;  // degrees East
  double latitude = 0;   // degrees North
};

struct ExportedLine {
  std::string file;
  int32_t colour = 0;
  int32_t vector_number = 0;
  std::vector<GeoPoint> points;  // at least two (a block of one point has it twice)
};

struct ExportedLabel {
  std::string file;
  int32_t number = 0;
  std::string text;
  GeoPoint point;
};

struct ExportedTrailing {
  std::string file;
  std::string name;  // its trailing zero bytes and blanks left out
  GeoPoint point;
};

struct ExportedCell {
  std::string file;
  std::string row, column;          // the letters
  std::array<GeoPoint, 5> outline;  // counterclockwise from the south-west corner, closed
};

struct ExportedMaps {
  std::vector<ExportedLine> lines;
  std::vector<ExportedLabel> labels;
  std::vector<ExportedTrailing> trailing;
  std::vector<ExportedCell> cells;
};

GeoPoint geo_point_of_raw(double raw_x, double raw_y);

// file: the name the features carry (the file's name without its folder).
void add_target_map(ExportedMaps& maps, const std::string& file, const TargetMapContent& content,
                    const TargetMapCell& cell);

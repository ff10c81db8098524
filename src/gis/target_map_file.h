#pragma once
// A target map file (".dmf") read back: the header's numbers, the vector blocks,
// the label lines and the trailing lines, or the first line that does not belong
// to a target map file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grid/cell_transform.h"

struct TargetMapHeader {
  std::array<std::string, 8> lines;  // without their line ends
  double top_latitude = 0;           // degrees North
  double left_longitude = 0;         // degrees West
  double target_units_per_degree = 0;
  double centre_latitude = 0;
  double centre_longitude = 0;  // degrees West
  double radius = 0;            // nautical miles
};

struct TargetVectorBlock {
  int32_t colour = 0;
  int32_t vector_number = 0;
  std::vector<TargetPoint> points;  // one or more
};

struct TargetLabelLine {
  double latitude = 0;   // degrees North
  double longitude = 0;  // degrees West
  int32_t number = 0;
  std::string text;  // the bytes as written
};

struct TargetTrailingLine {
  double latitude = 0;
  double longitude = 0;  // degrees West
  std::string name;      // the 11 bytes as written
};

struct TargetMapContent {
  TargetMapHeader header;
  std::vector<TargetVectorBlock> blocks;
  bool label_heading = false;
  std::vector<TargetLabelLine> labels;
  std::vector<TargetTrailingLine> trailing;
};

struct TargetMapReading {
  TargetMapContent content;
  int wrong_line = 0;   // 0: the whole file is a target map file
  std::string problem;  // what is wrong with that line
};

// Lines end with CR LF (a line feed alone is taken too).
TargetMapReading read_target_map_text(std::string_view text);

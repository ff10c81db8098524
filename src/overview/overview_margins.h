#pragma once
// The margins of the overview picture around the tile's map: the title above
// (tile name, radius, date of the run), the coordinates of the tile's four
// corners beside them, and below, a legend of the converted features in their
// colours, the labels and the trailing places.
#include <cstdint>
#include <string>
#include <vector>

#include "overview/png_picture.h"

struct LegendEntry {
  uint8_t colour = 0;
  bool dot = false;  // a place's dot, else a polyline's stroke
  std::string name;
};

struct OverviewText {
  std::string title;
  std::string north_west, north_east, south_west, south_east;  // corner coordinates
  std::vector<LegendEntry> legend;
};

// Where the map stands in the whole picture.
inline constexpr int kMapLeft = 8;
inline constexpr int kMapTop = 40;

// The map with its margins: the map at (kMapLeft, kMapTop), the picture wide
// enough for the longest text.
Picture add_margins(const Picture& map, const OverviewText& text);

#pragma once
// A made-up GIS data set for the long runs of the import (a stop signal in the
// middle, the benchmark): lines that wander over a region of the world, as a
// GeoJSON file of one layer ("lines") whose features have a "kind" of "road".
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace generated_lines {

struct LinesLayout {
  int lines = 100;
  int points_per_line = 2000;
  double west = -100.0, east = 0.0, south = -30.0, north = 45.0;  // degrees
  double step = 0.1;                                              // degrees between points
};

// Writes the file; returns the number of points written, or -1 when it cannot.
inline int64_t write_generated_lines(const std::string& path, const LinesLayout& layout) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return -1;
  uint64_t state = 12345;
  const auto next = [&state] {  // 0 to 1
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  std::fputs("{\"type\": \"FeatureCollection\", \"features\": [\n", file);
  int64_t points = 0;
  for (int line = 0; line < layout.lines; ++line) {
    double east = layout.west + next() * (layout.east - layout.west);
    double north = layout.south + next() * (layout.north - layout.south);
    double heading = next() * 6.283185307179586;
    std::fprintf(file,
                 "%s{\"type\": \"Feature\", \"properties\": {\"kind\": \"road\"}, \"geometry\": "
                 "{\"type\": \"LineString\", \"coordinates\": [",
                 line > 0 ? ",\n" : "");
    for (int i = 0; i < layout.points_per_line; ++i, ++points) {
      std::fprintf(file, "%s[%.7f, %.7f]", i > 0 ? ", " : "", east, north);
      heading += (next() - 0.5) * 0.6;
      east += layout.step * std::cos(heading);
      north += layout.step * std::sin(heading);
      if (east < layout.west || east > layout.east) {
        heading = 3.141592653589793 - heading;
        east = std::fmin(layout.east, std::fmax(layout.west, east));
      }
      if (north < layout.south || north > layout.north) {
        heading = -heading;
        north = std::fmin(layout.north, std::fmax(layout.south, north));
      }
    }
    std::fputs("]}}", file);
  }
  std::fputs("\n]}\n", file);
  return std::fclose(file) == 0 ? points : -1;
}

}  // namespace generated_lines

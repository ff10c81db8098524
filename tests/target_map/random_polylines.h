#pragma once
// Random point records for the tests that hold a fast pass against a plain
// reading of the rules: polylines wandering in and out of cells, with repeated
// second points, unconverted features and odd flag bytes.
#include <cstdint>
#include <random>
#include <span>
#include <string>

#include "target_map/source_map_bytes.h"

namespace random_polylines {

struct Shape {
  int32_t west = 0, north = 0;  // where the polylines start: a raw area
  int32_t width = 1, height = 1;
  int longest = 40;                   // records in a polyline, at most
  std::span<const uint8_t> features;  // the feature codes drawn from
  bool repeated_points = false;       // now and then a point twice in a row
};

// records point records; last_second is the second point of the last polyline
// begun (continuation points now and then repeat it).
inline std::string polylines(std::mt19937& random, const Shape& shape, int32_t records,
                             source_map_bytes::RawPoint& last_second) {
  std::string bytes;
  for (int32_t written = 0; written < records;) {
    const int length = 1 + static_cast<int>(random() % static_cast<unsigned>(shape.longest));
    source_map_bytes::RawPoint at{
        shape.west + static_cast<int32_t>(random() % static_cast<unsigned>(shape.width)),
        shape.north + static_cast<int32_t>(random() % static_cast<unsigned>(shape.height))};
    for (int i = 0; i < length && written < records; ++i, ++written) {
      uint8_t flag = static_cast<uint8_t>(random() % 255);  // never the start flag
      if (i == 0) flag = 0xFF;
      if (i == 1) {
        const auto high_bits = random() % 16;
        const uint8_t feature = shape.features[random() % shape.features.size()];
        flag = static_cast<uint8_t>(high_bits << 4 | feature);
      }
      source_map_bytes::RawPoint point = at;
      if (i > 1 && random() % 7 == 0) point = last_second;
      if (i == 1) last_second = point;
      bytes += source_map_bytes::point(flag, point);
      if (shape.repeated_points && random() % 5 == 0) continue;
      at.x += static_cast<int32_t>(random() % 9001) - 4500;
      at.y += static_cast<int32_t>(random() % 6001) - 3000;
    }
  }
  return bytes;
}

}  // namespace random_polylines

#pragma once
// Shared by the import's whole-program tests: the program and ogr2ogr run in a
// scratch folder, imported tiles read back through the converter's own reader,
// line strings read from ogr2ogr's CSV output, and the pieces of a tile
// compared as segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "batch/program_binary.h"
#include "gis/tile_cut.h"
#include "gis/tile_file.h"
#include "source_map/point_records.h"
#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"

inline void PrintTo(const TilePoint& point, std::ostream* out) {
  *out << "(" << point.x << "," << point.y << ")";
}

namespace gis_fixture {

namespace fs = std::filesystem;
using batch_fixture::ProgramRun;
using batch_fixture::run_program_binary;

inline const std::string kMapnikData = "/usr/share/doc/mapnik-doc/examples/data";
inline const std::string kOsmData = "/usr/share/doc/python-osmnx-doc/examples/tests/input_data";

struct ReadPolyline {
  int feature_code = 0;
  std::vector<TilePoint> points;
};
struct ReadLabel {
  TilePoint at;
  uint16_t value = 0;
  std::string text;
};
struct ReadTile {
  SourceMapHeader header;
  std::vector<ReadPolyline> polylines;
  std::vector<ReadLabel> labels;
  int64_t size = 0;
};

// A tile as the converter's reader reads it.
inline ReadTile read_tile(const fs::path& path) {
  ReadTile tile;
  SourceMapReader reader = open_source_map(path.string());
  prepare_source_map_pass(reader);
  tile.header = read_header(reader);
  tile.size = static_cast<int64_t>(fs::file_size(path));
  int64_t offset = kFirstPointRecord;
  const int64_t end = kFirstPointRecord + int64_t{10} * tile.header.point_count;
  bool follower = false;
  for (; offset < end; offset += kPointRecordSize) {
    PointRecord record;
    read_point_record(reader, offset, record);
    if (follower) {
      tile.polylines.back().feature_code = record.flag & 0x0F;
      follower = false;
    } else if (record.flag == kStartFlag) {
      tile.polylines.emplace_back();
      follower = true;
    }
    tile.polylines.back().points.push_back({record.x, record.y});
  }
  for (int i = 0; i < tile.header.label_count_low; ++i, offset += 44) {
    uint8_t bytes[44];
    read_at(reader, offset, 44, bytes);
    ReadLabel label;
    label.at = {decode_be32(bytes + 2), decode_be32(bytes + 6)};
    label.value = static_cast<uint16_t>(decode_be16(bytes[10], bytes[11]));
    label.text = std::string(reinterpret_cast<const char*>(bytes + 12));
    tile.labels.push_back(label);
  }
  return tile;
}

// The tiles in a folder, by file name; fails the test on a file that is not a
// whole tile.
inline std::map<std::string, ReadTile> read_tiles(const fs::path& folder) {
  std::map<std::string, ReadTile> tiles;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".")) continue;
    ReadTile tile = read_tile(entry.path());
    EXPECT_EQ(tile.size, 256 + 10 * int64_t{tile.header.point_count} +
                             44 * int64_t{tile.header.label_count_low})
        << name;
    tiles[name] = std::move(tile);
  }
  return tiles;
}

inline bool have_ogr2ogr() {
  return std::system("ogr2ogr --version >/dev/null 2>&1") == 0;
}

inline std::string quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs ogr2ogr with the arguments; fails the test when it fails.
inline void ogr2ogr(const std::vector<std::string>& arguments) {
  std::string command = "ogr2ogr -q";
  for (const std::string& argument : arguments) command += " " + quoted(argument);
  ASSERT_EQ(std::system((command + " 2>/dev/null").c_str()), 0) << command;
}

// The line strings of a CSV file that ogr2ogr wrote with GEOMETRY=AS_WKT, in
// degrees, as raw points rounded.
inline std::vector<std::vector<TilePoint>> read_wkt_lines(const fs::path& csv) {
  std::ifstream in(csv);
  std::vector<std::vector<TilePoint>> lines;
  std::string row;
  while (std::getline(in, row)) {
    const std::size_t start = row.find("LINESTRING (");
    if (start == std::string::npos) continue;
    const std::size_t end = row.find(')', start);
    std::vector<TilePoint> line;
    std::size_t at = start + 12;
    while (at < end) {
      char* next = nullptr;
      const double east = std::strtod(row.c_str() + at, &next);
      const double north = std::strtod(next, &next);
      const TilePoint point{static_cast<int32_t>(std::nearbyint(raw_x_of(east))),
                            static_cast<int32_t>(std::nearbyint(raw_y_of(north)))};
      if (line.empty() || !(line.back() == point)) line.push_back(point);
      at = static_cast<std::size_t>(next - row.c_str());
      while (at < end && (row[at] == ',' || row[at] == ' ')) ++at;
    }
    if (line.size() >= 2) lines.push_back(line);
  }
  return lines;
}

struct Segment {
  TilePoint a, b;  // a before b in the points' order
};
inline bool operator<(const Segment& p, const Segment& q) {
  return std::tie(p.a.x, p.a.y, p.b.x, p.b.y) < std::tie(q.a.x, q.a.y, q.b.x, q.b.y);
}

inline std::vector<Segment> segments_of(const std::vector<std::vector<TilePoint>>& lines) {
  std::vector<Segment> segments;
  for (const auto& line : lines) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      Segment segment{line[i - 1], line[i]};
      if (segment.b.x < segment.a.x || (segment.b.x == segment.a.x && segment.b.y < segment.a.y)) {
        std::swap(segment.a, segment.b);
      }
      segments.push_back(segment);
    }
  }
  std::sort(segments.begin(), segments.end());
  return segments;
}

inline bool near(TilePoint p, TilePoint q) {
  return std::abs(p.x - q.x) <= 1 && std::abs(p.y - q.y) <= 1;
}

// The segments of one side that the other lacks, where a segment whose ends
// are each within one raw unit of the other's counts as the same (a crossing
// point computed one way or the other rounds to either neighbour).
inline std::vector<Segment> unmatched(std::vector<Segment> ours, std::vector<Segment> theirs,
                                      std::vector<Segment>& theirs_left) {
  std::vector<Segment> ours_left;
  std::vector<bool> used(theirs.size(), false);
  for (const Segment& segment : ours) {
    const auto exact = std::lower_bound(theirs.begin(), theirs.end(), segment);
    std::size_t found = theirs.size();
    for (auto it = exact; it != theirs.end() && !(segment < *it); ++it) {
      if (!used[static_cast<std::size_t>(it - theirs.begin())]) {
        found = static_cast<std::size_t>(it - theirs.begin());
        break;
      }
    }
    for (std::size_t i = 0; found == theirs.size() && i < theirs.size(); ++i) {
      if (!used[i] && ((near(theirs[i].a, segment.a) && near(theirs[i].b, segment.b)) ||
                       (near(theirs[i].a, segment.b) && near(theirs[i].b, segment.a)))) {
        found = i;
      }
    }
    if (found == theirs.size()) {
      ours_left.push_back(segment);
    } else {
      used[found] = true;
    }
  }
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    if (!used[i]) theirs_left.push_back(theirs[i]);
  }
  return ours_left;
}

inline std::string show(const std::vector<Segment>& segments) {
  std::string text;
  for (std::size_t i = 0; i < segments.size() && i < 10; ++i) {
    const Segment& s = segments[i];
    text += " (" + std::to_string(s.a.x) + "," + std::to_string(s.a.y) + ")-(" +
            std::to_string(s.b.x) + "," + std::to_string(s.b.y) + ")";
  }
  return text;
}

}  // namespace gis_fixture

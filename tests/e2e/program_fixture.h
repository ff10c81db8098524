#pragma once
// Shared by the whole-program tests: a scratch folder made the current folder,
// small source map files written byte by byte, keys typed ahead with a count of
// the key waits they feed, and whole-file and first-lines reads.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ui/console/console.h"

namespace program_fixture {

namespace fs = std::filesystem;

// A fresh folder under the temporary folder; the current folder while it lives.
struct ScratchFolder {
  fs::path path;
  fs::path previous;

  ScratchFolder() {
    std::string name = (fs::temp_directory_path() / "dcw2dmf-test-XXXXXX").string();
    path = ::mkdtemp(name.data());
    previous = fs::current_path();
    fs::current_path(path);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

inline std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

inline void append_be32(std::string& bytes, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(bits >> shift));
}

struct TilePoint {
  uint8_t flag = 0;
  int32_t longitude = 0, latitude = 0;  // raw
};

struct TileLabel {
  int32_t longitude = 0, latitude = 0;  // raw
  uint16_t value = 0;
  std::string text;  // up to 31 bytes; a zero byte follows
};

// A tile with its NW corner at 85 North, 125 West: with the radius 50 its grid is
// three rows of one cell each (the rows a, b and c), with the radius 30 five rows.
struct Tile {
  std::string map_type = "DCW1";
  std::string map_version = "V2.0";
  std::string file_name = "ABCDEFGH.MAP";
  std::string map_name = "Test tile";
  std::string map_maker = "DCWMAKER";
  int32_t west_edge = 1980000, east_edge = 2160000;
  int32_t north_edge = 180000, south_edge = 360000;
  std::vector<TilePoint> points;
  std::vector<TileLabel> labels;
  std::optional<int32_t> point_count;  // the header's counts when not those of the records
  std::optional<int32_t> label_count;
};

// One road (colour 12 by default) and one label, both in the first cell.
inline Tile road_and_town_tile() {
  Tile tile;
  tile.points = {{0xFF, 2000000, 190000}, {10, 2010000, 200000}};
  tile.labels = {{2100000, 210000, 7, "Town"}};
  return tile;
}

inline std::string tile_bytes(const Tile& tile) {
  std::string bytes;
  bytes += padded(tile.map_type, 4) + padded(tile.map_version, 4);
  bytes += padded(tile.file_name, 32) + padded(tile.map_name, 32) + padded(tile.map_maker, 8);
  bytes.append(4, '\0');
  for (int32_t edge : {tile.west_edge, tile.east_edge, tile.north_edge, tile.south_edge}) {
    append_be32(bytes, edge);
  }
  bytes.append(8, '\0');
  append_be32(bytes, tile.point_count.value_or(static_cast<int32_t>(tile.points.size())));
  append_be32(bytes, tile.label_count.value_or(static_cast<int32_t>(tile.labels.size())));
  bytes.resize(256, '\0');
  for (const TilePoint& point : tile.points) {
    bytes.push_back(static_cast<char>(point.flag));
    bytes.push_back('\0');
    append_be32(bytes, point.longitude);
    append_be32(bytes, point.latitude);
  }
  for (const TileLabel& label : tile.labels) {
    bytes.append(2, '\0');
    append_be32(bytes, label.longitude);
    append_be32(bytes, label.latitude);
    bytes.push_back(static_cast<char>(label.value >> 8));
    bytes.push_back(static_cast<char>(label.value & 0xFF));
    std::string text = label.text;
    text.resize(32, '\0');
    bytes += text;
  }
  return bytes;
}

inline void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Joins lines with CR LF after each, as the system writes its text files.
inline std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The first count lines of a text file, each with its CR LF.
inline std::string first_lines(const std::string& text, int count) {
  size_t end = 0;
  for (int line = 0; line < count; ++line) end = text.find("\r\n", end) + 2;
  return text.substr(0, end);
}

// The feature screen's six feature rows after their selection flag.
inline const std::vector<std::string> kFeatureDescriptions = {
    "        RD       All roads",
    "        PP       Populated places",
    "        P/O      Politcal/Ocean boundaries",
    "        RR       Railroads",
    "        ST       Rivers, Stream and lakes",
    "        TO       1000ft contour lines",
};

// Keys typed ahead into a headless console. Every key feeds one key wait, so the
// count of keys pushed before a screen is the index of its snapshot.
struct KeyScript {
  Console& console;
  int waits = 0;

  // Each byte one key.
  KeyScript& type(const std::string& text) {
    push_keys(console, text);
    waits += static_cast<int>(text.size());
    return *this;
  }
  KeyScript& extended(uint8_t scan_code) {
    push_extended_key(console, scan_code);
    ++waits;
    return *this;
  }
};

// A snapshot row as text, 1-based.
inline std::string snapshot_line(const ScreenSnapshot& snapshot, int row) {
  return snapshot.lines.at(row - 1);
}
inline std::string snapshot_colours(const ScreenSnapshot& snapshot, int row) {
  return snapshot.colours.at(row - 1);
}

// The 80 colour bytes of a row from runs of (colour, length); the rest colour 7.
inline std::string colour_row(const std::vector<std::pair<int, int>>& runs, int rest = 7) {
  std::string row;
  for (const auto& [colour, length] : runs) row.append(length, static_cast<char>(colour));
  row.resize(kScreenColumns, static_cast<char>(rest));
  return row;
}

}  // namespace program_fixture

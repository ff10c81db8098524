// The demo tiles are the same bytes on every run and machine, and each is a
// well-formed source map file with every feature layer, labels and trailing records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "demo/demo_tiles.h"
#include "source_map/decode.h"

namespace {

// Owns a fresh folder for one test. The destructor removes it with everything inside, so paths
// under it are valid only while the object lives.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a named, writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "demo_tiles_XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

// Binary mode keeps the bytes untranslated. A file that cannot be opened gives an empty vector,
// not an error.
std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 64-bit FNV-1a: the exclusive or comes before the multiplication, and the product wraps modulo
// 2^64. The pinned hashes depend on both.
uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

int32_t be32_at(const std::vector<uint8_t>& bytes, size_t offset) {
  return decode_be32(&bytes[offset]);
}

// Keeps zero bytes, so the label check can search the result for its terminator.
std::string text_at(const std::vector<uint8_t>& bytes, size_t offset, size_t length) {
  return std::string(bytes.begin() + static_cast<ptrdiff_t>(offset),
                     bytes.begin() + static_cast<ptrdiff_t>(offset + length));
}

// A polyline's length counts its start record and its follower, so 2 is the least a complete one
// can have. shortest starts at the maximum so that the first length replaces it.
struct Walk {
  std::set<int> codes;
  int32_t polylines = 0;
  int32_t shortest = INT32_MAX;
  int32_t outside_tile = 0;
  bool stray_flag = false;  // a continuation record flagged other than 0
};

// Walks the point records as the converter does: a record flagged 0xFF begins a
// polyline, its follower carries the feature code, the rest continue it.
Walk walk_points(const std::vector<uint8_t>& bytes, int32_t points) {
  Walk walk;
  const int32_t west = be32_at(bytes, 84), east = be32_at(bytes, 88);
  const int32_t north = be32_at(bytes, 92), south = be32_at(bytes, 96);
  int32_t length = 0;
  for (int32_t i = 0; i < points; ++i) {
    const size_t record = 256 + 10 * static_cast<size_t>(i);
    const int32_t x = be32_at(bytes, record + 2), y = be32_at(bytes, record + 6);
    // Points on the edge count as inside. North is the smaller y, since y grows southwards.
    if (x < west || x > east || y < north || y > south) ++walk.outside_tile;
    if (bytes[record] == 0xFF) {
      // A new start completes the polyline before it; the first start has none, and its length of
      // 0 must not count.
      if (walk.polylines > 0) walk.shortest = std::min(walk.shortest, length);
      ++walk.polylines;
      // The code is the low four bits of the next record's first byte. Were that byte itself 0xFF,
      // the next turn would see a new start and record a length of 1, which the tests reject.
      walk.codes.insert(bytes[record + 10] & 15);
      length = 1;
      continue;
    }
    // Length 1 means that the previous record was a start, so this flag byte holds the feature
    // code and need not be 0.
    const bool follower = length == 1;
    if (!follower && bytes[record] != 0) walk.stray_flag = true;
    ++length;
  }
  // No start record follows the last polyline, so its length is taken here.
  walk.shortest = std::min(walk.shortest, length);
  return walk;
}

struct Expected {
  std::string file_name;
  int32_t west, north;
  uint64_t hash;
};

// Matched by index with demo_tile_specs(), so the order counts. Coordinates run east from 180 W
// and south from 90 N at 36000 to the degree: N45W125 gives west 55 * 36000 = 1980000 and north 45
// * 36000 = 1620000.
const Expected kExpected[] = {
    {"N45W125.MAP", (180 - 125) * 36000, (90 - 45) * 36000, 0xA217458B014B9D2Cull},
    {"S35E150.MAP", (180 + 150) * 36000, (90 + 35) * 36000, 0x6A6683398931BD5Aull},
    {"N05E035.MAP", (180 + 35) * 36000, (90 - 5) * 36000, 0x96E786DF0BEC4A1Dull},
};

TEST(DemoTiles, AreWellFormedTilesWithEveryLayer) {
  TempFolder folder;
  const std::vector<DemoTileSpec> layouts = demo_tile_specs();
  ASSERT_EQ(layouts.size(), std::size(kExpected));
  for (size_t t = 0; t < layouts.size(); ++t) {
    const Expected& expected = kExpected[t];
    SCOPED_TRACE(expected.file_name);
    ASSERT_EQ(layouts[t].file_name, expected.file_name);
    const std::filesystem::path path = folder.path / expected.file_name;
    const TileSummary summary = write_demo_tile(layouts[t], path.string());
    const std::vector<uint8_t> bytes = read_bytes(path);

    EXPECT_EQ(text_at(bytes, 0, 8), "DCWT0110");
    EXPECT_EQ(text_at(bytes, 8, 32), expected.file_name + std::string(32 - 11, ' '));
    EXPECT_EQ(text_at(bytes, 72, 8), "DEMOGEN ");
    EXPECT_EQ(be32_at(bytes, 84), expected.west);
    EXPECT_EQ(be32_at(bytes, 88), expected.west + 5 * 36000);
    EXPECT_EQ(be32_at(bytes, 92), expected.north);
    EXPECT_EQ(be32_at(bytes, 96), expected.north + 5 * 36000);
    const int32_t points = be32_at(bytes, 108), labels = be32_at(bytes, 112);
    EXPECT_EQ(points, summary.points);
    EXPECT_EQ(labels, summary.labels);
    EXPECT_GT(points, 3000);
    EXPECT_LT(points, 8000);
    // The header's label count leaves out the trailing records, though they take 44 bytes each as
    // well. A wrong size stops the test before the walk reads by these counts.
    ASSERT_EQ(bytes.size(), 256 + 10 * static_cast<size_t>(points) +
                                44 * static_cast<size_t>(labels + summary.trailing));

    const Walk walk = walk_points(bytes, points);
    EXPECT_EQ(bytes[256], 0xFF);
    EXPECT_FALSE(walk.stray_flag);
    EXPECT_GE(walk.shortest, 2);
    EXPECT_EQ(walk.codes, (std::set<int>{0, 1, 3, 5, 6, 7, 10, 12, 13}));
    EXPECT_GT(walk.outside_tile, 0);
    EXPECT_LT(walk.outside_tile, points / 20);

    const size_t label_start = 256 + 10 * static_cast<size_t>(points);
    for (int32_t i = 0; i < labels; ++i) {
      // The text fills the last 32 bytes of a 44-byte label; it must be non-empty and end in a
      // zero byte within them.
      const std::string text = text_at(bytes, label_start + 44 * static_cast<size_t>(i) + 12, 32);
      EXPECT_NE(text.find('\0'), std::string::npos);
      EXPECT_NE(text[0], '\0');
    }
    EXPECT_GE(summary.trailing, 4);
  }
}

// The pinned fingerprints of the demo tiles: any change to the generator's
// output shows here, and the same bytes must come out on every machine.
TEST(DemoTiles, ComeOutByteForByteTheSame) {
  TempFolder folder;
  const std::vector<DemoTileSpec> layouts = demo_tile_specs();
  for (size_t t = 0; t < layouts.size(); ++t) {
    const std::filesystem::path path = folder.path / layouts[t].file_name;
    write_demo_tile(layouts[t], path.string());
    const std::vector<uint8_t> first = read_bytes(path);
    // Writing to the same path again must replace the file, not add to it.
    write_demo_tile(layouts[t], path.string());
    EXPECT_EQ(read_bytes(path), first) << layouts[t].file_name;
    EXPECT_EQ(fnv1a(first), kExpected[t].hash) << layouts[t].file_name;
  }
}

TEST(DemoTiles, LargeTileHoldsAMillionPoints) {
  TempFolder folder;
  const std::filesystem::path path = folder.path / "large.map";
  const TileSummary summary = write_demo_tile(large_tile_spec(), path.string());
  const std::vector<uint8_t> bytes = read_bytes(path);
  EXPECT_EQ(be32_at(bytes, 108), 1000000);
  const Walk walk = walk_points(bytes, 1000000);
  EXPECT_GE(walk.shortest, 2);
  EXPECT_FALSE(walk.stray_flag);
  EXPECT_GT(walk.polylines, 10000);
  EXPECT_EQ(fnv1a(bytes), 0xE77CCFA087A105F1ull);
  EXPECT_EQ(static_cast<int64_t>(bytes.size()), summary.bytes);
}

}  // namespace

// Imported tiles written as source map files, read back by the converter's reader.
#include "gis/tile_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/temp_folder.h"
#include "source_map/point_records.h"
#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"

namespace {

using namespace std::string_literals;

// Builds tiles in memory, writes them with write_tile_file and compares the file byte for byte
// with one put together by hand. The converter's own reader then opens the same file, so the
// writer is held both to the layout and to what the reader takes from it. The other tests cover
// the label limit and a folder that does not exist.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Most significant byte first, so 256 becomes 00 00 01 00. The value is made unsigned before the
// shifts, and each cast keeps the low eight bits.
std::string be32(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
          static_cast<char>(bits >> 8), static_cast<char>(bits)};
}

// Sorted because a folder is listed in no fixed order. Names with a leading dot are included, so a
// leftover part file would show up.
std::vector<std::string> folder_names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The tile 45N-40N 125W-120W with one road of three points and one label.
TEST(TileFile, TheWholeFileAsTheReaderTakesIt) {
  TempFolder folder;
  const TileKey tile{9, 11};
  ImportTiles tiles;
  // The tile reaches from 1980000 to 2160000 in x and from 1620000 to 1800000 in y, and these
  // points lie inside it.
  add_polyline(tiles, tile, {{2124000, 1764000}, {2125000, 1765000}, {2126000, 1766000}}, 10);
  add_label(tiles, tile, {2124500, 1764500}, 3, "Lod\x82");
  const TileFileResult result =
      write_tile_file(folder.path, tile, tiles.tiles[tile_number(tile)], "roads+places");
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.labels_left_out, 0u);
  EXPECT_EQ(folder_names(folder.path), std::vector<std::string>{"DCWN9W25.MAP"});

  std::string header = "DCWT0110";
  header += "DCWN9W25.MAP" + std::string(20, ' ');
  header += "roads+places" + std::string(20, ' ');
  header += "dcw2dmf ";
  // After the first number come the edges in the order west, east, north, south.
  header += be32(5) + be32(1980000) + be32(2160000) + be32(1620000) + be32(1800000);
  header += be32(0) + be32(1) + be32(3) + be32(1) + be32(0);
  // The rest of the header is zeros up to byte 256, where the point records begin.
  header.resize(256, '\0');
  std::string points;
  const int32_t xs[] = {2124000, 2125000, 2126000}, ys[] = {1764000, 1765000, 1766000};
  // The first record's 0xFF starts the polyline, the second carries its code 10, and the third has
  // nothing to say.
  const char flags[] = {'\xff', '\x0a', '\0'};
  for (int i = 0; i < 3; ++i) points += std::string{flags[i], '\0'} + be32(xs[i]) + be32(ys[i]);
  // A label takes 44 bytes: 2 zeros, 8 for the position, 2 for the number 3 and 32 for the text.
  // The s suffix keeps the zero byte, at which a plain literal would end.
  std::string label = std::string(2, '\0') + be32(2124500) + be32(1764500) + "\x00\x03"s;
  label += "Lod\x82" + std::string(28, '\0');
  EXPECT_EQ(file_bytes(folder.file("DCWN9W25.MAP")), header + points + label);

  SourceMapReader reader = open_source_map(folder.file("DCWN9W25.MAP"));
  const SourceMapHeader read = read_header(reader);
  EXPECT_EQ(read.point_count, 3);
  EXPECT_EQ(read.label_count_low, 1);
  EXPECT_EQ(read.west_edge, tile_west_edge(tile));
  EXPECT_EQ(read.north_edge, tile_north_edge(tile));
}

// The label count holds 16 bits: a tile keeps its first 65535 labels and says
// how many it left out.
TEST(TileFile, LabelsBeyondWhatTheCountHoldsAreLeftOut) {
  TempFolder folder;
  const TileKey tile{18, 36};
  ImportTiles tiles;
  // Each text is its label's index, so the file shows which labels were kept: 0 to 65534, with the
  // last two left out.
  for (int i = 0; i < 65537; ++i) add_label(tiles, tile, {6480000, 3240000}, 0, std::to_string(i));
  const TileFileResult result =
      write_tile_file(folder.path, tile, tiles.tiles[tile_number(tile)], "x");
  EXPECT_EQ(result.labels_left_out, 2u);
  SourceMapReader reader = open_source_map(folder.file("DCWS0E00.MAP"));
  EXPECT_EQ(read_header(reader).label_count_low, 65535);
  EXPECT_EQ(std::filesystem::file_size(folder.file("DCWS0E00.MAP")), 256u + 65535u * 44u);
  const std::string bytes = file_bytes(folder.file("DCWS0E00.MAP"));
  // The last kept label starts 65534 records after the header and its text 12 bytes further on.
  // The length 6 takes in the zero after the five digits.
  EXPECT_EQ(bytes.substr(256 + 65534 * 44 + 12, 6), std::string("65534\0", 6));
}

TEST(TileFile, AFailedWriteLeavesNoFile) {
  TempFolder folder;
  ImportTiles tiles;
  add_label(tiles, {0, 0}, {0, 0}, 0, "x");
  // The folder is missing, so creating the part file fails, and the error names that file rather
  // than the final one.
  const TileFileResult result =
      write_tile_file(folder.file("missing"), {0, 0}, tiles.tiles[0], "x");
  EXPECT_EQ(result.error, "cannot create " + folder.file("missing") +
                              "/.DCWNIW36.MAP.part: No such file or directory");
  // The missing folder must not have been created either.
  EXPECT_TRUE(folder_names(folder.path).empty());
}

}  // namespace

/*
 * Builds header images byte by byte, writes them to a temporary folder and checks what read_header
 * gives through a SourceMapReader. Numbers go in big-endian through be32 and text fields are
 * compared at their full array width. The cases cover a full 256-byte header, a file that ends
 * inside it, and a label count whose low half is zero.
 */
#include "source_map/source_map_header.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/temp_folder.h"

namespace {

std::string be32(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

template <std::size_t N>
std::string text_of(const std::array<char, N>& field) {
  // Takes the whole array, so zero bytes and whatever follows them are compared too.
  return std::string(field.begin(), field.end());
}

TEST(ReadHeader, EveryFieldDecoded) {
  // The explicit length 13 keeps the zero byte and "junk"; a plain C string would stop after
  // "TILE.MAP".
  const std::string file_name = std::string("TILE.MAP\0junk", 13) + std::string(19, ' ');
  const std::string map_name = "Tile of the world \xFF\x01" + std::string(12, '.');
  // 0xDEADBEEF (offset 80) and the 0x55 run (offset 100) match no expected value, so a field read
  // from a shifted offset shows up.
  std::string bytes = std::string("DCW ") + "V1.0" + file_name + map_name +
                      std::string("MAKER\0\0\0", 8) + be32(0xDEADBEEF) + be32(1980000) +
                      be32(2160000) + be32(1620000) + be32(1800000) + std::string(8, '\x55') +
                      be32(123456) + be32(0x00018000);
  bytes += std::string(256 - bytes.size(), '\x77');
  ASSERT_EQ(bytes.size(), 256u);
  TempFolder folder;
  SourceMapReader reader = open_source_map(folder.write("h.map", bytes + "records"));
  const SourceMapHeader header = read_header(reader);
  EXPECT_EQ(text_of(header.map_type), "DCW ");
  EXPECT_EQ(text_of(header.map_version), "V1.0");
  EXPECT_EQ(text_of(header.file_name), file_name);
  EXPECT_EQ(text_of(header.map_name), map_name);
  EXPECT_EQ(text_of(header.map_maker), std::string("MAKER\0\0\0", 8));
  EXPECT_EQ(header.west_edge, 1980000);
  EXPECT_EQ(header.east_edge, 2160000);
  EXPECT_EQ(header.north_edge, 1620000);
  EXPECT_EQ(header.south_edge, 1800000);
  EXPECT_EQ(header.point_count, 123456);
  EXPECT_EQ(header.label_count, 98304);
  // 0x00018000 is 98304; its low half 0x8000 must come out as 32768, not as a negative 16-bit
  // number.
  EXPECT_EQ(header.label_count_low, 32768);
  EXPECT_EQ(next_offset(reader), 256);
  EXPECT_FALSE(at_end(reader));
}

TEST(ReadHeader, FileShorterThanTheHeaderGivesZeroFields) {
  // 90 bytes: the west edge whole, the east edge's first two bytes only.
  const std::string bytes =
      std::string("TYPE") + std::string(80, 'x') + be32(0xFFFFFFFE) + "\x12\x34";
  TempFolder folder;
  SourceMapReader reader = open_source_map(folder.write("s.map", bytes));
  const SourceMapHeader header = read_header(reader);
  EXPECT_EQ(text_of(header.map_type), "TYPE");
  EXPECT_EQ(header.west_edge, -2);
  // Bytes 88 and 89 hold 12 34; the missing two count as zeros.
  EXPECT_EQ(header.east_edge, 0x12340000);
  EXPECT_EQ(header.north_edge, 0);
  EXPECT_EQ(header.point_count, 0);
  EXPECT_EQ(header.label_count_low, 0);
  EXPECT_EQ(next_offset(reader), 90);
  EXPECT_TRUE(at_end(reader));
}

TEST(ReadHeader, LowSixteenBitsOfTheLabelCount) {
  TempFolder folder;
  // 112 bytes put the next value at the label count's offset; 4 + 140 more complete the 256.
  std::string bytes(112, '\0');
  bytes += be32(0x00050000) + std::string(140, '\0');
  SourceMapReader reader = open_source_map(folder.write("l.map", bytes));
  const SourceMapHeader header = read_header(reader);
  EXPECT_EQ(header.label_count, 0x00050000);
  EXPECT_EQ(header.label_count_low, 0);
}

}  // namespace

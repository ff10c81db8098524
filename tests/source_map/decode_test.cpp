#include "source_map/decode.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(DecodeBe32, ExactTwosComplementOfTheBigEndianBytes) {
  struct Be32Case {
    uint8_t bytes[4];
    int32_t value;
  };
  const Be32Case cases[] = {
      {{0x00, 0x00, 0x8C, 0xA0}, 36000},      {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
      {{0x80, 0x00, 0x00, 0x00}, INT32_MIN},  {{0x7F, 0xFF, 0xFF, 0xFF}, INT32_MAX},
      {{0x01, 0x02, 0x03, 0x04}, 0x01020304}, {{0xFF, 0xFF, 0x73, 0x60}, -36000},
  };
  for (const Be32Case& c : cases) {
    EXPECT_EQ(decode_be32(c.bytes), c.value);
    EXPECT_EQ(decode_be32(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3]), c.value);
  }
}

TEST(DecodeBe16, NeverNegative) {
  EXPECT_EQ(decode_be16(0xFF, 0xFF), 65535);
  EXPECT_EQ(decode_be16(0x00, 0x01), 1);
  EXPECT_EQ(decode_be16(0x80, 0x00), 32768);
  EXPECT_EQ(decode_be16(0x01, 0x00), 256);
}

TEST(RawToDegrees, NorthAndWestFromThePoleAndTheDateLine) {
  EXPECT_EQ(raw_to_latitude(0), 90.0f);
  EXPECT_EQ(raw_to_latitude(1962000), 35.5f);  // 54.5 degrees south of the pole
  EXPECT_EQ(raw_to_latitude(3258000), -0.5f);  // south of the equator
  EXPECT_EQ(raw_to_longitude(0), 180.0f);
  EXPECT_EQ(raw_to_longitude(6480000), 0.0f);   // Greenwich
  EXPECT_EQ(raw_to_longitude(6498000), -0.5f);  // east of Greenwich
  EXPECT_EQ(raw_to_longitude(-36000), 181.0f);
}

TEST(RawToDegrees, RoundedToSingleOnlyWhenStored) {
  // One raw unit north of the equator: a quotient rounded to single first would
  // give 3.0517578e-05 instead.
  EXPECT_EQ(raw_to_latitude(3239999), 2.7777778e-05f);
  EXPECT_EQ(raw_to_longitude(6480001), -2.7777778e-05f);
}

}  // namespace

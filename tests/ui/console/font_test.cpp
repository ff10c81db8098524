/*
 * Checks the 256 glyphs of eight row bytes each: which of them are empty, and that the printable
 * ones can be told apart.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "ui/console/font.h"

namespace {

bool blank(const std::array<uint8_t, 8>& glyph) {
  for (const uint8_t row : glyph) {
    if (row != 0) return false;
  }
  return true;
}

TEST(Font, OnlyByteZeroAndTheBlankAreEmpty) {
  const auto& glyphs = font_glyphs();
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(blank(glyphs[static_cast<size_t>(code)]), code == 0 || code == ' ') << code;
  }
}

// Text on the canvas is recognised by its exact glyph.
TEST(Font, PrintableGlyphsAreAllDifferent) {
  const auto& glyphs = font_glyphs();
  std::map<std::array<uint8_t, 8>, int> owner;
  for (int code = 32; code <= 126; ++code) {
    // emplace keeps the first entry on a duplicate, so the message names the earlier code.
    const auto [place, added] = owner.emplace(glyphs[static_cast<size_t>(code)], code);
    EXPECT_TRUE(added) << code << " looks like " << place->second;
  }
}

}  // namespace

#pragma once
// The 8x8 text font of the graphics screen: 256 glyphs of 8 rows, bit 7 the
// leftmost pixel.
#include <array>
#include <cstdint>

const std::array<std::array<uint8_t, 8>, 256>& font_glyphs();

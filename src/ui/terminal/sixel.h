#pragma once
// The canvas as one sixel image: a 16-colour palette (register n holds colour
// number n), then the picture in bands of six pixel rows, each band one line of
// sixels per colour that occurs in it, run-length encoded.
#include <cstdint>
#include <string>
#include <vector>

// pixels: width x height colour numbers, row-major.
std::string encode_sixel(const std::vector<uint8_t>& pixels, int width, int height);

#pragma once
// A picture in the 16 PC colour numbers and its PNG file: a 4-bit palette image
// with the PC palette, no time stamp, so that the same picture gives the same file.
#include <cstdint>
#include <string>
#include <vector>

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width x height colour numbers 0..15, row-major
};

Picture make_picture(int width, int height);  // all black

// Writes the picture to a file at path, replacing one of the same name. A file that
// cannot be created is "Path/File access error"; one that cannot be written whole
// is "Disk full".
void write_png_picture(const std::string& path, const Picture& picture);

/*
 * Turns a grid of colour numbers into a PNG through libpng. write_png_picture owns the stream and
 * both libpng structs, lends them to write_image in a PngWrite, and releases them itself whether
 * or not the image was written. A failed write is raised only after that release, and the
 * incomplete file is left in place.
 */
#include "overview/png_picture.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>

#include "platform/fatal_error.h"
#include "platform/file_open.h"
#include "ui/terminal/terminal_colours.h"

namespace {

struct PngWrite {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
};

void set_palette(PngWrite& write) {
  std::array<png_color, 16> palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    const Rgb colour = colour_rgb(static_cast<uint8_t>(i));
    palette[i] = {colour.red, colour.green, colour.blue};
  }
  png_set_PLTE(write.png, write.info, palette.data(), static_cast<int>(palette.size()));
}

// Two pixels to a byte, the left one in the high half.
void pack_row(const Picture& picture, int y, std::vector<png_byte>& row) {
  // The buffer is shared by all rows and pixels are ORed in, so the previous row must be cleared
  // first. Colours 7 and 15 side by side give the byte 0x7F.
  std::fill(row.begin(), row.end(), png_byte{0});
  const uint8_t* pixels = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
  for (int x = 0; x < picture.width; ++x) {
    const auto colour = static_cast<png_byte>(pixels[x] & 15u);
    row[static_cast<size_t>(x / 2)] |= static_cast<png_byte>(x % 2 == 0 ? colour << 4 : colour);
  }
}

// The image through the library; false when it reports an error (a failing write
// among them). Every object that lives past the jump back is made before it.
bool write_image(PngWrite& write, const Picture& picture, std::vector<png_byte>& row) {
  // An error in any libpng call below resumes here with a nonzero value.
  if (setjmp(png_jmpbuf(write.png))) return false;
  png_init_io(write.png, write.file);
  png_set_IHDR(write.png, write.info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Must come before png_write_info, which writes the palette out ahead of the rows.
  set_palette(write);
  png_set_compression_level(write.png, 9);
  png_write_info(write.png, write.info);
  for (int y = 0; y < picture.height; ++y) {
    pack_row(picture, y, row);
    png_write_row(write.png, row.data());
  }
  png_write_end(write.png, nullptr);
  return true;
}

}  // namespace

Picture make_picture(int width, int height) {
  Picture picture{width, height, {}};
  picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return picture;
}

void write_png_picture(const std::string& path, const Picture& picture) {
  PngWrite write;
  write.file = open_stream_for_writing(path);
  if (write.file == nullptr) {
    raise_fatal(is_full_disk_error(errno) ? kDiskFull : kPathFileAccessError);
  }
  write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  write.info = write.png == nullptr ? nullptr : png_create_info_struct(write.png);
  // Rounded up for odd widths: 5 pixels take 3 bytes, the last one's low half staying 0.
  std::vector<png_byte> row(static_cast<size_t>((picture.width + 1) / 2));
  // A null info also covers a null png, which write_image could not take its jump buffer from.
  const bool written = write.info != nullptr && write_image(write, picture, row);
  png_destroy_write_struct(&write.png, &write.info);
  // Buffered bytes may fail only when flushed, so success is not known before this and the close.
  const bool flushed = std::fflush(write.file) == 0 && std::ferror(write.file) == 0;
  const bool closed = std::fclose(write.file) == 0;
  if (!written || !flushed || !closed) raise_fatal(kDiskFull);
}

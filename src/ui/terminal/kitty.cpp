// The kitty graphics protocol.
#include "ui/terminal/kitty.h"

#define ZLIB_CONST
#include <zlib.h>

#include <new>

#include "ui/terminal/terminal_colours.h"

namespace {

// A multiple of four, so each chunk but the last holds whole base64 groups, here 3072 bytes of
// data.
constexpr size_t kChunk = 4096;  // base64 characters per escape sequence
// The canvas is runs of one colour between thin lines, so its RGB bytes mostly
// repeat the byte before them. Matches at that distance alone shrink the densest
// cell to an eighth, as small and as fast as zlib's fastest full search and three
// times faster than its default level.
constexpr int kCompressionLevel = Z_BEST_SPEED;
constexpr int kStrategy = Z_RLE;

// Needs at least width * height entries in pixels. The palette is looked up once for its 16
// colours, and the mask keeps each index inside that table.
std::string rgb_bytes(const std::vector<uint8_t>& pixels, int width, int height) {
  std::string rgb;
  size_t count = static_cast<size_t>(width * height);
  rgb.resize(count * 3);
  Rgb colours[16];
  for (uint8_t colour = 0; colour < 16; ++colour) colours[colour] = colour_rgb(colour);
  for (size_t i = 0; i < count; ++i) {
    Rgb colour = colours[pixels[i] & 15u];
    rgb[3 * i] = static_cast<char>(colour.red);
    rgb[3 * i + 1] = static_cast<char>(colour.green);
    rgb[3 * i + 2] = static_cast<char>(colour.blue);
  }
  return rgb;
}

// The zlib stream (deflate with its header and check sum) of the bytes.
std::string compress_bytes(const std::string& bytes) {
  z_stream stream{};
  // Window bits of 15 select the zlib header and check sum, which o=z in encode_kitty announces; a
  // negative value would give raw deflate.
  if (deflateInit2(&stream, kCompressionLevel, Z_DEFLATED, 15, 8, kStrategy) != Z_OK) {
    throw std::bad_alloc();
  }
  // deflateBound covers the worst case, so a single deflate call with Z_FINISH can write the whole
  // stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  // Tested after deflateEnd, so the stream's memory is released before the throw.
  if (result != Z_STREAM_END) throw std::bad_alloc();
  return out;
}

}  // namespace

std::string base64_encode(const std::string& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // Each char passes through uint8_t first; a negative char would otherwise spread its sign bits
    // over the whole group.
    uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16 |
                     static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8 |
                     static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[group >> 18];
    out += kDigits[(group >> 12) & 63u];
    out += kDigits[(group >> 6) & 63u];
    out += kDigits[group & 63u];
  }
  // One or two bytes may remain, padded to a full group of four: "M" becomes "TQ==" and "Ma"
  // becomes "TWE=".
  size_t left = bytes.size() - i;
  if (left > 0) {
    uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
    if (left == 2) group |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
    out += kDigits[group >> 18];
    out += kDigits[(group >> 12) & 63u];
    out += left == 2 ? kDigits[(group >> 6) & 63u] : '=';
    out += '=';
  }
  return out;
}

std::string kitty_query() {
  // AAAA decodes to three bytes, just the one RGB pixel that s=1, v=1 and f=24 describe.
  return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
}

bool kitty_reply_ok(const std::string& reply) {
  size_t semicolon = reply.find(';');
  // A semicolon at the very end is harmless: compare then sees an empty rest and the result is
  // false.
  return semicolon != std::string::npos && reply.compare(semicolon + 1, 2, "OK") == 0;
}

std::string encode_kitty(const std::vector<uint8_t>& pixels, int width, int height,
                         uint32_t image_id, KittyPlacement placement) {
  std::string data = base64_encode(compress_bytes(rgb_bytes(pixels, width, height)));
  std::string out;
  out.reserve(data.size() + data.size() / kChunk * 16 + 80);
  // The test for at == 0 sends one sequence even without data. With 10000 characters the chunks
  // start at 0, 4096 and 8192, and only the third carries m=0.
  for (size_t at = 0; at < data.size() || at == 0; at += kChunk) {
    bool last = at + kChunk >= data.size();
    out += "\x1b_G";
    // Only the first chunk describes the picture. q=2 suppresses the terminal's answers, so
    // drawing puts no replies into the key input.
    if (at == 0) {
      out += "a=T,f=24,o=z,s=" + std::to_string(width) + ",v=" + std::to_string(height) +
             ",i=" + std::to_string(image_id) + ",p=1,q=2,C=1,";
      if (placement.columns > 0) {
        out +=
            "c=" + std::to_string(placement.columns) + ",r=" + std::to_string(placement.rows) + ",";
      }
    }
    out += last ? "m=0;" : "m=1;";
    out.append(data, at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

std::string kitty_replace_picture(const std::vector<uint8_t>& pixels, int width, int height,
                                  uint32_t& shown_image, KittyPlacement placement) {
  const uint32_t old_image = shown_image;
  // Ids go from 0 to 1, then alternate between 2 and 1, so the new picture never overwrites the
  // one still shown.
  shown_image = old_image == 1 ? 2 : 1;
  std::string out = encode_kitty(pixels, width, height, shown_image, placement);
  if (old_image != 0) out += kitty_delete_image(old_image);
  return out;
}

std::string kitty_delete_image(uint32_t image_id) {
  return "\x1b_Ga=d,d=I,i=" + std::to_string(image_id) + ",q=2\x1b\\";
}

std::string kitty_delete_all() {
  return "\x1b_Ga=d,d=A,q=2\x1b\\";
}

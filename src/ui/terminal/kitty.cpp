// The kitty graphics protocol.
#include "ui/terminal/kitty.h"

#include "ui/terminal/terminal_colours.h"

namespace {

constexpr size_t kChunk = 4096;  // base64 characters per escape sequence

std::string rgb_bytes(const std::vector<uint8_t>& pixels, int width, int height) {
  std::string rgb;
  size_t count = static_cast<size_t>(width * height);
  rgb.resize(count * 3);
  for (size_t i = 0; i < count; ++i) {
    Rgb colour = colour_rgb(pixels[i]);
    rgb[3 * i] = static_cast<char>(colour.red);
    rgb[3 * i + 1] = static_cast<char>(colour.green);
    rgb[3 * i + 2] = static_cast<char>(colour.blue);
  }
  return rgb;
}

}  // namespace

std::string base64_encode(const std::string& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16 |
                     static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8 |
                     static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[group >> 18];
    out += kDigits[(group >> 12) & 63u];
    out += kDigits[(group >> 6) & 63u];
    out += kDigits[group & 63u];
  }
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
  return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
}

bool kitty_reply_ok(const std::string& reply) {
  size_t semicolon = reply.find(';');
  return semicolon != std::string::npos && reply.compare(semicolon + 1, 2, "OK") == 0;
}

std::string encode_kitty(const std::vector<uint8_t>& pixels, int width, int height,
                         uint32_t image_id) {
  std::string data = base64_encode(rgb_bytes(pixels, width, height));
  std::string out;
  out.reserve(data.size() + data.size() / kChunk * 16 + 80);
  for (size_t at = 0; at < data.size() || at == 0; at += kChunk) {
    bool last = at + kChunk >= data.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=24,s=" + std::to_string(width) + ",v=" + std::to_string(height) +
             ",i=" + std::to_string(image_id) + ",p=1,q=2,C=1,";
    }
    out += last ? "m=0;" : "m=1;";
    out.append(data, at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

std::string kitty_delete_all() {
  return "\x1b_Ga=d,d=A,q=2\x1b\\";
}

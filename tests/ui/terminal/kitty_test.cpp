#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/terminal/kitty.h"
#include "ui/terminal/terminal_colours.h"

namespace {

std::string base64_decode(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    group = (group << 6) | static_cast<uint32_t>(digits.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((group >> bits) & 0xFF);
    }
  }
  return out;
}

TEST(Kitty, Base64) {
  EXPECT_EQ(base64_encode(""), "");
  EXPECT_EQ(base64_encode("f"), "Zg==");
  EXPECT_EQ(base64_encode("fo"), "Zm8=");
  EXPECT_EQ(base64_encode("foo"), "Zm9v");
  EXPECT_EQ(base64_encode("foob"), "Zm9vYg==");
}

TEST(Kitty, ChunkedRgbPicture) {
  const int width = 64, height = 40;  // 7680 RGB bytes: three chunks of base64
  std::vector<uint8_t> pixels(width * height);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 16);
  std::string bytes = encode_kitty(pixels, width, height, 1);

  std::vector<std::string> controls;
  std::string data;
  size_t at = 0;
  while (at < bytes.size()) {
    ASSERT_EQ(bytes.compare(at, 3, "\x1b_G"), 0);
    size_t end = bytes.find("\x1b\\", at);
    size_t semicolon = bytes.find(';', at);
    ASSERT_LT(semicolon, end);
    controls.push_back(bytes.substr(at + 3, semicolon - at - 3));
    data += bytes.substr(semicolon + 1, end - semicolon - 1);
    at = end + 2;
  }
  EXPECT_EQ(controls,
            (std::vector<std::string>{"a=T,f=24,s=64,v=40,i=1,p=1,q=2,C=1,m=1", "m=1", "m=0"}));
  std::string rgb = base64_decode(data);
  ASSERT_EQ(rgb.size(), pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    Rgb colour = colour_rgb(pixels[i]);
    ASSERT_EQ(static_cast<uint8_t>(rgb[3 * i]), colour.red) << i;
    ASSERT_EQ(static_cast<uint8_t>(rgb[3 * i + 1]), colour.green) << i;
    ASSERT_EQ(static_cast<uint8_t>(rgb[3 * i + 2]), colour.blue) << i;
  }
}

TEST(Kitty, ReplyOk) {
  EXPECT_TRUE(kitty_reply_ok("i=31;OK"));
  EXPECT_FALSE(kitty_reply_ok("i=31;ENOTSUPPORTED:no"));
  EXPECT_FALSE(kitty_reply_ok("i=31"));
}

}  // namespace

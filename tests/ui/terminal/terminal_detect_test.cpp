#include <gtest/gtest.h>

#include "ui/terminal/terminal_state.h"

namespace {

TerminalCapabilities from_replies(std::string_view bytes) {
  KeyDecoder decoder;
  key_decoder_feed_bytes(decoder, bytes);
  TerminalCapabilities capabilities;
  for (const TerminalReply& reply : decoder.replies) note_terminal_reply(capabilities, reply);
  return capabilities;
}

TEST(TerminalDetect, ProtocolFromRepliesAndWindow) {
  struct Case {
    const char* replies;
    WindowSize size;
    ImageProtocol protocol;
  };
  const Case cases[] = {
      {"\x1b[?62;4;22c", {24, 80, 640, 384}, ImageProtocol::sixel},
      {"\x1b[?62;22c", {24, 80, 640, 384}, ImageProtocol::none},
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", {24, 80, 640, 384}, ImageProtocol::kitty},
      {"\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62;22c", {24, 80, 640, 384}, ImageProtocol::none},
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", {24, 80, 640, 384}, ImageProtocol::sixel},
      // Too small for the whole picture: characters instead.
      {"\x1b[?62;4c", {24, 80, 560, 384}, ImageProtocol::none},
      {"\x1b[?62;4c", {22, 80, 640, 352}, ImageProtocol::none},
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", {22, 80, 640, 352}, ImageProtocol::kitty},
      // Pixel size unknown: the cell size reply, else cells of 8x8 at least.
      {"\x1b[6;16;8t\x1b[?62;4c", {24, 80, 0, 0}, ImageProtocol::sixel},
      {"\x1b[?62;4c", {24, 80, 0, 0}, ImageProtocol::none},
      {"\x1b[?62;4c", {45, 80, 0, 0}, ImageProtocol::sixel},
  };
  for (const Case& c : cases) {
    TerminalCapabilities capabilities = from_replies(c.replies);
    EXPECT_TRUE(capabilities.attributes_seen);
    EXPECT_EQ(choose_image_protocol(capabilities, c.size), c.protocol)
        << testing::PrintToString(std::string(c.replies)) << " " << c.size.rows;
  }
}

}  // namespace

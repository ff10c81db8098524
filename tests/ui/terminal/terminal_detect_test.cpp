#include <gtest/gtest.h>

#include "ui/terminal/terminal_state.h"

namespace {

// The capabilities that the bytes give, with or without the start-up questions
// waiting for their answers.
TerminalCapabilities from_replies(std::string_view bytes, bool asked = true) {
  KeyDecoder decoder;
  if (asked) {
    decoder.awaited =
        AwaitedReplies{.device_attributes = true, .kitty_graphics = true, .cell_size = true};
  }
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

// Answers that come when no question waits for them (typed or pasted during a
// run) change nothing that the terminal is thought to show.
TEST(TerminalDetect, AnswersNobodyAskedForChangeNothing) {
  const std::string forged =
      "\x1b_Gi=1;OK\x1b\\\x1b[6;16;8t\x1b[?62;4c\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t";
  const TerminalCapabilities capabilities = from_replies(forged, false);
  EXPECT_FALSE(capabilities.sixel);
  EXPECT_FALSE(capabilities.kitty);
  EXPECT_FALSE(capabilities.attributes_seen);
  EXPECT_EQ(capabilities.cell_width, 0);
  EXPECT_EQ(capabilities.cell_height, 0);
  // After the start-up answers (no images, cells unknown), the same text again.
  const TerminalCapabilities answered = from_replies("\x1b[?62;22c" + forged);
  EXPECT_TRUE(answered.attributes_seen);
  EXPECT_FALSE(answered.sixel);
  EXPECT_FALSE(answered.kitty);
  EXPECT_EQ(answered.cell_width, 0);
  EXPECT_EQ(choose_image_protocol(answered, WindowSize{44, 80, 0, 0}), ImageProtocol::none);
}

}  // namespace

namespace {

// The sixel graphics geometry, as xterm answers it; a failed read leaves it
// unknown.
TEST(TerminalDetect, SixelGeometryFromItsReply) {
  KeyDecoder decoder;
  decoder.awaited = AwaitedReplies{.device_attributes = true, .sixel_geometry = true};
  key_decoder_feed_bytes(decoder, "\x1b[?2;0;1000;800S\x1b[?62;4c");
  TerminalCapabilities capabilities;
  for (const TerminalReply& reply : decoder.replies) {
    EXPECT_TRUE(note_terminal_reply(capabilities, reply));
  }
  EXPECT_EQ(capabilities.sixel_width, 1000);
  EXPECT_EQ(capabilities.sixel_height, 800);
  TerminalCapabilities failed;
  EXPECT_FALSE(
      note_terminal_reply(failed, TerminalReply{ReplyKind::sixel_geometry, {2, 3, 0}, ""}));
  EXPECT_EQ(failed.sixel_width, 0);
}

}  // namespace

/*
 * Feeds terminal input bytes to a KeyDecoder and checks what comes out: keys in keys, terminal
 * answers in replies, and the interrupt and stop flags. A table pairs byte sequences with the key
 * each must give; one test decodes its entries singly, another strings them together in random
 * order with unknown sequences and typed characters. Tests that need awaited answers, a time-out
 * or the flags drive their own decoder, setting awaited before the bytes go in. Two tests use
 * random input from fixed seeds.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ui/terminal/key_decoder.h"

namespace {

// A key without a character is two bytes, NUL and then the scan code: ext(72) is "\0H". The NUL is
// built by count because a string made from the literal "\0" would end before it and be empty.
std::string ext(int scan_code) {
  return std::string(1, '\0') + static_cast<char>(scan_code);
}

// Works only for input that is complete and asks for no replies: the decoder is new on each call,
// so no state carries over and no answer is awaited. A trailing lone escape would fail the pending
// check here.
std::vector<std::string> decode(std::string_view bytes) {
  KeyDecoder decoder;
  key_decoder_feed_bytes(decoder, bytes);
  EXPECT_FALSE(key_decoder_pending(decoder)) << "sequence left open";
  EXPECT_TRUE(decoder.replies.empty());
  return {decoder.keys.begin(), decoder.keys.end()};
}

struct KeyCase {
  const char* bytes;
  // Kept beside the pointer because the bytes may hold a NUL, as the "\0" case does, where strlen
  // would give 0.
  size_t length;
  std::string key;  // empty: swallowed
};

// The array size N counts the literal's closing NUL, hence N - 1: "\x1b[A" has N = 4 and length 3,
// "\0" has N = 2 and length 1.
template <size_t N>
KeyCase k(const char (&bytes)[N], std::string key) {
  return {bytes, N - 1, std::move(key)};
}

// Each entry must be a complete sequence giving at most one key, since the random test joins
// entries in arbitrary order and expects their keys one after another.
const std::vector<KeyCase>& key_cases() {
  static const std::vector<KeyCase> cases = {
      // Ordinary bytes.
      k("a", "a"),
      k("\r", "\r"),
      k("\n", "\r"),
      k("\x7f", "\x7f"),
      k("\x08", "\x08"),
      k("\t", "\t"),
      k("\xe9", "\xe9"),
      k("\0", ext(3)),
      // CSI cursor keys, plain and with modifiers.
      k("\x1b[A", ext(72)),
      k("\x1b[B", ext(80)),
      k("\x1b[C", ext(77)),
      k("\x1b[D", ext(75)),
      k("\x1b[H", ext(71)),
      k("\x1b[F", ext(79)),
      k("\x1b[1;5D", ext(115)),
      k("\x1b[1;5C", ext(116)),
      k("\x1b[1;5H", ext(119)),
      k("\x1b[1;5F", ext(117)),
      k("\x1b[1;5A", ext(141)),
      k("\x1b[1;5B", ext(145)),
      k("\x1b[1;2A", ext(72)),
      k("\x1b[1;3D", ext(155)),
      k("\x1b[1;7C", ext(116)),
      // CSI ... ~ keys.
      k("\x1b[1~", ext(71)),
      k("\x1b[2~", ext(82)),
      k("\x1b[3~", ext(83)),
      k("\x1b[4~", ext(79)),
      k("\x1b[5~", ext(73)),
      k("\x1b[6~", ext(81)),
      k("\x1b[7~", ext(71)),
      k("\x1b[8~", ext(79)),
      k("\x1b[3;5~", ext(147)),
      k("\x1b[5;5~", ext(132)),
      k("\x1b[6;5~", ext(118)),
      k("\x1b[11~", ext(59)),
      k("\x1b[12~", ext(60)),
      k("\x1b[13~", ext(61)),
      k("\x1b[14~", ext(62)),
      k("\x1b[15~", ext(63)),
      k("\x1b[17~", ext(64)),
      k("\x1b[18~", ext(65)),
      k("\x1b[19~", ext(66)),
      k("\x1b[20~", ext(67)),
      k("\x1b[21~", ext(68)),
      k("\x1b[23~", ext(133)),
      k("\x1b[24~", ext(134)),
      k("\x1b[15;2~", ext(88)),
      k("\x1b[15;5~", ext(98)),
      k("\x1b[21;3~", ext(113)),
      k("\x1b[24;2~", ext(136)),
      k("\x1b[1;2P", ext(84)),
      k("\x1b[1;5S", ext(97)),
      k("\x1b[Z", ext(15)),
      // SS3 keys.
      k("\x1bOA", ext(72)),
      k("\x1bOB", ext(80)),
      k("\x1bOC", ext(77)),
      k("\x1bOD", ext(75)),
      k("\x1bOH", ext(71)),
      k("\x1bOF", ext(79)),
      k("\x1bOP", ext(59)),
      k("\x1bOQ", ext(60)),
      k("\x1bOR", ext(61)),
      k("\x1bOS", ext(62)),
      k("\x1bO5D", ext(115)),
      k("\x1bOd", ext(115)),
      k("\x1bOc", ext(116)),
      k("\x1bOM", "\r"),
      k("\x1bOp", "0"),
      k("\x1bOj", "*"),
      // The Linux console's function keys.
      k("\x1b[[A", ext(59)),
      k("\x1b[[E", ext(63)),
      // Sequences that are no keys: swallowed whole.
      k("\x1b[9~", ""),
      k("\x1b[200~", ""),
      k("\x1b[I", ""),
      k("\x1b[?1;2$y", ""),
      k("\x1b[>1;10;0c", ""),
      k("\x1b[c", ""),
      k("\x1b[[Z", ""),
      k("\x1bOz", ""),
      k("\x1b[97;5u", ""),
      k("\x1b]11;rgb:0000/0000/0000\x1b\\", ""),
      k("\x1b]11;rgb:0000/0000/0000\x07", ""),
      k("\x1bP1$r0m\x1b\\", ""),
      k("\x1b^private\x1b\\", ""),
      // Answers to questions, with no question of ours waiting: no replies either.
      k("\x1b[?62;4;22c", ""),
      k("\x1b_Gi=1;OK\x1b\\", ""),
      k("\x1b[6;16;8t", ""),
      k("\x1b[12;40R", ""),
      k("\x1b_notgraphics\x1b\\", ""),
  };
  return cases;
}

TEST(KeyDecoder, EveryKnownSequence) {
  for (const KeyCase& c : key_cases()) {
    std::string_view bytes(c.bytes, c.length);
    std::vector<std::string> expected;
    if (!c.key.empty()) expected.push_back(c.key);
    EXPECT_EQ(decode(bytes), expected) << "bytes: " << testing::PrintToString(std::string(bytes));
  }
}

// The start-up questions: their answers go apart from the keys, the device
// attributes end the wait for all of them; what is not asked (a cursor
// position, the text area's size) and whatever comes after is swallowed.
TEST(KeyDecoder, RepliesGoApartFromKeysWhileAsked) {
  KeyDecoder decoder;
  decoder.awaited =
      AwaitedReplies{.device_attributes = true, .kitty_graphics = true, .cell_size = true};
  // The second 6;…t answer is of a kind that was asked for, yet gives no reply: the attributes
  // before it have already ended the wait. The c between them shows that keys still get through
  // afterwards.
  key_decoder_feed_bytes(decoder,
                         "a\x1b_Gi=31;OK\x1b\\b\x1b[12;40R\x1b[8;24;80t\x1b[6;16;8t\x1b[?62;4;22c"
                         "c\x1b_Gi=1;OK\x1b\\\x1b[6;20;10t\x1b[?62;4c");
  EXPECT_EQ(std::vector<std::string>(decoder.keys.begin(), decoder.keys.end()),
            (std::vector<std::string>{"a", "b", "c"}));
  // An assertion that ends the test, since the lines below index the replies.
  ASSERT_EQ(decoder.replies.size(), 3u);
  EXPECT_EQ(decoder.replies[0].kind, ReplyKind::kitty_graphics);
  // The text is what stands between the leading G and the terminator; for the numeric replies
  // below, the prefix and the final letter are gone too.
  EXPECT_EQ(decoder.replies[0].text, "i=31;OK");
  EXPECT_EQ(decoder.replies[1].kind, ReplyKind::window_size);
  EXPECT_EQ(decoder.replies[1].numbers, (std::vector<int>{6, 16, 8}));
  EXPECT_EQ(decoder.replies[2].kind, ReplyKind::device_attributes);
  EXPECT_EQ(decoder.replies[2].numbers, (std::vector<int>{62, 4, 22}));
  EXPECT_FALSE(decoder.awaited.device_attributes || decoder.awaited.kitty_graphics ||
               decoder.awaited.cell_size);
}

// Each answer is taken once: a second one of a kind is swallowed even while the
// question still waits for the others.
TEST(KeyDecoder, EachAnswerTakenOnce) {
  KeyDecoder decoder;
  decoder.awaited =
      AwaitedReplies{.device_attributes = true, .kitty_graphics = true, .cell_size = true};
  key_decoder_feed_bytes(decoder,
                         "\x1b_Gi=31;OK\x1b\\\x1b_Gi=31;EBAD\x1b\\\x1b[6;16;8t\x1b[6;99;99t");
  ASSERT_EQ(decoder.replies.size(), 2u);
  EXPECT_EQ(decoder.replies[0].text, "i=31;OK");
  EXPECT_EQ(decoder.replies[1].numbers, (std::vector<int>{6, 16, 8}));
  // No device attributes were sent, so the wait is still on and the two repeats were refused for
  // their kind alone.
  EXPECT_TRUE(decoder.awaited.device_attributes);
}

// An escape byte may be the key itself or the start of a sequence; the decoder holds it back until
// the time-out settles which.
TEST(KeyDecoder, LoneEscapeAfterTheTimeOut) {
  KeyDecoder decoder;
  key_decoder_feed(decoder, 27);
  EXPECT_TRUE(key_decoder_pending(decoder));
  EXPECT_TRUE(decoder.keys.empty());
  key_decoder_time_out(decoder);
  EXPECT_FALSE(key_decoder_pending(decoder));
  EXPECT_EQ(std::vector<std::string>(decoder.keys.begin(), decoder.keys.end()),
            (std::vector<std::string>{"\x1b"}));
}

TEST(KeyDecoder, EscapeBeforeAByteThatStartsNoSequence) {
  // The x shows that the escape was a key, so both come out, in order. In the next line the second
  // escape does the same for the first and then opens a sequence of its own.
  EXPECT_EQ(decode("\x1bx"), (std::vector<std::string>{"\x1b", "x"}));
  EXPECT_EQ(decode("\x1b\x1b[A"), (std::vector<std::string>{"\x1b", ext(72)}));
}

TEST(KeyDecoder, UnfinishedSequences) {
  // Timed out: dropped without a key.
  KeyDecoder decoder;
  key_decoder_feed_bytes(decoder, "\x1b[1;5");
  key_decoder_time_out(decoder);
  EXPECT_TRUE(decoder.keys.empty());
  // Broken off by a byte that cannot belong to it: that byte is still a key.
  EXPECT_EQ(decode("\x1b[1;5\r"), (std::vector<std::string>{"\r"}));
  // An escape inside a sequence drops what was gathered and starts anew: \x1b[12 vanishes and
  // \x1b[B gives the key.
  EXPECT_EQ(decode("\x1b[12\x1b[B"), (std::vector<std::string>{ext(80)}));
  // Inside a string an escape may begin the terminator \x1b\\; the [ after it shows that it opens
  // a new sequence instead.
  EXPECT_EQ(decode("\x1b_Gi=1\x1b[A"), (std::vector<std::string>{ext(72)}));
}

TEST(KeyDecoder, CtrlCIsTheInterruptNotAKey) {
  KeyDecoder decoder;
  key_decoder_feed_bytes(decoder, "x\x03");
  EXPECT_TRUE(decoder.interrupt);
  EXPECT_FALSE(decoder.stop);
  EXPECT_EQ(std::vector<std::string>(decoder.keys.begin(), decoder.keys.end()),
            (std::vector<std::string>{"x"}));
}

TEST(KeyDecoder, CtrlZIsTheStopNotAKey) {
  KeyDecoder decoder;
  // The y shows that decoding goes on after the stop byte. A letter from a to f there would be
  // read as part of the hex escape.
  key_decoder_feed_bytes(decoder, "x\x1ay");
  EXPECT_TRUE(decoder.stop);
  EXPECT_FALSE(decoder.interrupt);
  EXPECT_EQ(std::vector<std::string>(decoder.keys.begin(), decoder.keys.end()),
            (std::vector<std::string>{"x", "y"}));
}

TEST(KeyDecoder, RandomBytesNeverBreakIt) {
  std::mt19937 random(20240601u);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 200; ++round) {
    KeyDecoder decoder;
    for (int i = 0; i < 2000; ++i) {
      // Mostly escape sequence material, so that long sequences occur.
      int value = byte(random);
      // Turns 40 of the 256 values into escapes, about one byte in six.
      if (value < 40) value = 27;
      key_decoder_feed(decoder, static_cast<uint8_t>(value));
      // Checked after every byte, so a string that never ends cannot make the buffer grow without
      // bound.
      EXPECT_LE(decoder.sequence.size(), 4096u);
    }
    // The bytes may stop in mid-sequence; one time-out must close whatever state is left.
    key_decoder_time_out(decoder);
    EXPECT_FALSE(key_decoder_pending(decoder));
    for (const std::string& key : decoder.keys) {
      ASSERT_TRUE(key.size() == 1 || (key.size() == 2 && key[0] == '\0'));
    }
  }
}

// Printable bytes typed between complete sequences all arrive, in order.
TEST(KeyDecoder, PrintableBytesBetweenSequencesAreNeverLost) {
  std::mt19937 random(7u);
  const auto& cases = key_cases();
  std::uniform_int_distribution<size_t> pick(0, cases.size() - 1);
  std::uniform_int_distribution<int> printable(32, 126);
  // 0 to 9 give that digit, 10 and 11 a semicolon: 1, 11, 5 and the final u make \x1b[1;5u.
  std::uniform_int_distribution<int> digit(0, 11);
  // Leaves out the final bytes that the table maps to keys, such as A, H, P, Z and ~, and the [ of
  // the console's function keys, so these sequences add nothing to expected.
  const std::string finals = "GIJKLMNTUVWXY`abdeghijklmnopqsuvwxyz{|}";
  std::uniform_int_distribution<size_t> final_pick(0, finals.size() - 1);
  for (int round = 0; round < 100; ++round) {
    std::string bytes;
    std::vector<std::string> expected;
    for (int item = 0; item < 200; ++item) {
      switch (random() % 3) {
        case 0: {
          const KeyCase& c = cases[pick(random)];
          bytes.append(c.bytes, c.length);
          if (!c.key.empty()) expected.push_back(c.key);
          break;
        }
        case 1: {  // an unknown CSI sequence
          bytes += "\x1b[";
          for (int n = static_cast<int>(random() % 6); n > 0; --n) {
            int d = digit(random);
            bytes += d < 10 ? static_cast<char>('0' + d) : ';';
          }
          bytes += finals[final_pick(random)];
          break;
        }
        default: {
          char c = static_cast<char>(printable(random));
          bytes += c;
          // Every item before this one is complete, so even a [ or O typed here stands for itself.
          expected.push_back(std::string(1, c));
          break;
        }
      }
    }
    ASSERT_EQ(decode(bytes), expected) << "round " << round;
  }
}

}  // namespace

namespace {

// The sixel graphics geometry, while asked: a reply of its own; not asked, or
// asked a second time, swallowed.
TEST(KeyDecoder, SixelGeometryReplyWhileAsked) {
  KeyDecoder decoder;
  decoder.awaited = AwaitedReplies{.device_attributes = true, .sixel_geometry = true};
  // Of the three geometry answers only the first counts: the second repeats it, and the third
  // comes after the attributes have ended the wait.
  key_decoder_feed_bytes(decoder,
                         "x\x1b[?2;0;1000;1000Sy\x1b[?2;0;50;50S\x1b[?62;4c\x1b[?2;0;9;9S");
  EXPECT_EQ(std::vector<std::string>(decoder.keys.begin(), decoder.keys.end()),
            (std::vector<std::string>{"x", "y"}));
  ASSERT_EQ(decoder.replies.size(), 2u);
  EXPECT_EQ(decoder.replies[0].kind, ReplyKind::sixel_geometry);
  EXPECT_EQ(decoder.replies[0].numbers, (std::vector<int>{2, 0, 1000, 1000}));
  EXPECT_EQ(decoder.replies[1].kind, ReplyKind::device_attributes);
}

}  // namespace

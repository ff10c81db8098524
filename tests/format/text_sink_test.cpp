/*
 * Checks a sink that writes text to a file while it counts the column. A zone gap writes blanks up
 * to the next multiple of 14, and a line end writes CR LF and sets the column back to 0. Each test
 * writes through the sink and then compares the bytes of the whole file.
 */
#include "format/text_sink.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

// A text file in a fresh temporary folder, removed with the folder.
class TextSinkFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/dcw_text_sink_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    name_ = folder_ + "/out.log";
    file_ = create_text_file(name_);
    sink_.file = &file_;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Closes the file before reading it back, so it has to come after the last write of a test.
  std::string written() {
    close_text_file(file_);
    return read_file_bytes(name_);
  }

  std::string folder_;
  std::string name_;
  TextFile file_;
  TextSink sink_;
};

TEST_F(TextSinkFile, JoinsPiecesZoneGapsAndLineEnds) {
  write_piece(sink_, "12-23-2024");
  write_zone_gap(sink_);  // column 10: 4 blanks
  write_piece(sink_, "13:45:07");
  EXPECT_EQ(sink_.column, 22);
  write_zone_gap(sink_);  // column 22: 6 blanks
  write_piece(sink_, " 30 ");
  end_line(sink_);
  EXPECT_EQ(sink_.column, 0);
  write_zone_gap(sink_);  // column 0: a whole zone
  write_line(sink_, "x");
  write_line(sink_, "");
  EXPECT_EQ(written(),
            "12-23-2024    13:45:07       30 \r\n"
            "              x\r\n"
            "\r\n");
}

// From column 31 the gap is 11 blanks. 28 is already a multiple of 14, and there the gap is a
// whole zone, not nothing.
TEST_F(TextSinkFile, ZoneGapsAtColumns31And28) {
  write_piece(sink_, std::string(31, 'a'));
  write_zone_gap(sink_);
  EXPECT_EQ(sink_.column, 42);
  end_line(sink_);
  write_piece(sink_, std::string(28, 'b'));
  write_zone_gap(sink_);
  EXPECT_EQ(sink_.column, 42);
  write_piece(sink_, "|");
  end_line(sink_);
  EXPECT_EQ(written(), std::string(31, 'a') + std::string(11, ' ') + "\r\n" + std::string(28, 'b') +
                           std::string(14, ' ') + "|\r\n");
}

TEST_F(TextSinkFile, ColumnCountsCodes32AndAbove) {
  // The tab and the code 1 do not count, which leaves 4 of the 6 bytes. The last two are negative
  // where char is signed, so the codes must be compared as unsigned.
  const std::string piece("a\tb\x01\xB0\xFF", 6);
  write_piece(sink_, piece);
  EXPECT_EQ(sink_.column, 4);
  write_zone_gap(sink_);  // 10 blanks
  end_line(sink_);
  EXPECT_EQ(written(), piece + std::string(10, ' ') + "\r\n");
}

}  // namespace

#include "driver/processing_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_file.h"
#include "target_map/source_map_bytes.h"

namespace {

using source_map_bytes::crlf_lines;
using source_map_bytes::pinned_clock;
using source_map_bytes::ScratchFolder;
using source_map_bytes::screen_row;

// Head line (the entry text, then zone gaps before the date and the time), the
// column heading and one line per cell; a total of six digits grows its field.
TEST(ProcessingLog, WholeLogOfTwoCells) {
  struct Case {
    const char* base_name;
    const char* entry_text;
    const char* log_name;
  };
  const Case cases[] = {{"DEFGH", "ABCDEFGH.MAP", "DEFGH.log"}, {"", "ABC     .MAP", ".log"}};
  for (const Case& c : cases) {
    const ScratchFolder folder;
    ProcessingLog log;
    open_processing_log(log, c.base_name, c.entry_text, pinned_clock());
    log_cell(log, "DEFGHab.dmf", 1234, 56, 36.25f, 80.5f);
    log_cell(log, "DEFGHac.dmf", 123456, 0, 36.0625f, -80.0005f);
    close_processing_log(log);
    EXPECT_EQ(log.name, c.log_name);
    const std::string head = std::string("Processing log for ") + c.entry_text +
                             std::string(11, ' ') + "12-23-2026" + std::string(4, ' ') + "09:53:07";
    ASSERT_EQ(head.size(), 64u);
    EXPECT_EQ(read_file_bytes(c.log_name),
              crlf_lines({head, "File         pts    labs  lat        long",
                          "DEFGHab.dmf  1234    56  36.250    80.500",
                          "DEFGHac.dmf %123456     0  36.063   -80.001"}))
        << c.log_name;
  }
}

// The head lines and each cell line are in the file as soon as they are written,
// before the log is closed: a run killed or ended by a full disk keeps them.
TEST(ProcessingLog, EachLineIsInTheFileWhenItIsWritten) {
  const ScratchFolder folder;
  ProcessingLog log;
  open_processing_log(log, "DEFGH", "ABCDEFGH.MAP", pinned_clock());
  std::vector<std::string> lines = {
      "Processing log for ABCDEFGH.MAP           12-23-2026    09:53:07",
      "File         pts    labs  lat        long"};
  EXPECT_EQ(read_file_bytes("DEFGH.log"), crlf_lines(lines));
  log_cell(log, "DEFGHaa.dmf", 12, 3, 36.25f, 80.5f);
  lines.push_back("DEFGHaa.dmf    12     3  36.250    80.500");
  EXPECT_EQ(read_file_bytes("DEFGH.log"), crlf_lines(lines));
  log_cell(log, "DEFGHab.dmf", 0, 0, 36.25f, 79.5f);
  lines.push_back("DEFGHab.dmf     0     0  36.250    79.500");
  EXPECT_EQ(read_file_bytes("DEFGH.log"), crlf_lines(lines));
  close_processing_log(log);
  EXPECT_EQ(read_file_bytes("DEFGH.log"), crlf_lines(lines));
}

TEST(ProcessingLog, LinesAsTheListingReadsThem) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\rB\r", {"A", "B"}},
      {"A\r\n\r\nB", {"A", "", "B"}},
      {"A\nB\r\n", {"A\nB"}},
      {std::string("A\0B\0\r\n", 6), {"AB"}},
      {"A\r\n\x1a"
       "B\r\n",
       {"A"}},
      {"A\x1a"
       "B\r\n",
       {"A\x1a"
        "B"}},
      {"\x1a"
       "A\r\n",
       {"\x1a"
        "A"}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(log_file_lines(c.bytes), c.lines) << c.bytes;
}

// The listing clears the graphics screen of the last cell and writes every line
// with a line break.
TEST(ProcessingLog, ListingOnTheScreen) {
  const ScratchFolder folder;
  source_map_bytes::write_file("ABC.log", "Head\r\nFile\r\nlone CR\rlast\r\n");
  Console console = make_console();
  console_set_graphics_mode(console);
  console_locate(console, 43, 1);
  console_write(console, "File:aa.dmf");
  list_processing_log(console, "ABC.log");
  const std::vector<std::string> lines = {"Head", "File", "lone CR", "last"};
  for (int row = 1; row <= kGraphicsTextRows; ++row) {
    const std::string expected = row <= 4 ? lines[static_cast<size_t>(row - 1)] : "";
    EXPECT_EQ(screen_line(console, row), screen_row(expected)) << "row " << row;
  }
  EXPECT_EQ(console.cursor_row, 5);
  EXPECT_EQ(console.cursor_column, 1);
}

}  // namespace

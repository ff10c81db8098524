/*
 * Plans one grid cell per base name, writes its header to a real file in a scratch folder and
 * compares the bytes read back, so number padding, CR LF endings and the shortened file name are
 * all checked.
 */
#include "target_map/target_header.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/text_file.h"
#include "target_map/source_map_bytes.h"

namespace {

std::string written_header(const std::string& base_name) {
  // Raw units run 36000 to a degree from 90 N 180 W: 1620000 gives 45 N, 1980000 gives 125 W.
  const GridCell cell = plan_cell(plan_row(1620000, 30, 1), 1980000, 30, base_name, 1);
  const source_map_bytes::ScratchFolder folder;
  const std::string name = (folder.path / cell.target_file_name).string();
  {
    TextFile file = create_text_file(name);
    TextSink sink{&file, 0};
    write_target_header(sink, cell, 30);
    // Closing writes out the buffered lines, which the read below needs.
    close_text_file(file);
  }
  return read_file_bytes(name);
}

TEST(TargetHeader, EightLinesOfTheFirstCell) {
  struct Case {
    const char* base_name;
    const char* name_line;
  };
  // The name line keeps eight characters at most: ABCaa.dmf loses its f, while aa.dmf fits whole.
  const Case cases[] = {{"DEFGH", "*DEFGHaa.\r\n"}, {"ABC", "*ABCaa.dm\r\n"}, {"", "*aa.dmf\r\n"}};
  for (const Case& c : cases) {
    EXPECT_EQ(written_header(c.base_name), std::string(" 45.0000,\r\n"
                                                       " 125.0000,\r\n"
                                                       " 1400.00,\r\n"
                                                       "  44.5000,\r\n"
                                                       " 124.0732,\r\n"
                                                       "   30.00,\r\n"
                                                       "0,Reservd\r\n") +
                                               c.name_line)
        << "base name " << c.base_name;
  }
}

}  // namespace

// The Windows form of opening a source map.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/temp_folder.h"
#include "source_map/source_map_reader.h"

namespace {

// A path through a file is a path not found on Windows: the reader takes it as a
// missing file. A folder is refused.
TEST(OpenSourceMapWindows, FolderIsPathFileAccessError) {
  TempFolder folder;
  std::filesystem::create_directory(folder.file("sub.map"));
  EXPECT_EQ(fatal_message_of([&] { open_source_map(folder.file("sub.map")); }),
            kPathFileAccessError);
  SourceMapReader through_file = open_source_map(folder.write("f", "x") + "/x.map");
  EXPECT_EQ(through_file.fd, -1);
}

}  // namespace

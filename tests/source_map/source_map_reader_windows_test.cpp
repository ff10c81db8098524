// The Windows form of opening a source map.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/temp_folder.h"
#include "source_map/source_map_reader.h"

namespace {

// A folder, and a device, are no regular files; a missing file, and a path
// through a file (a path not found on Windows), are File not found.
TEST(OpenSourceMapWindows, OnlyARegularFileIsRead) {
  TempFolder folder;
  std::filesystem::create_directory(folder.file("sub.map"));
  EXPECT_EQ(fatal_message_of([&] { open_source_map(folder.file("sub.map")); }),
            kPathFileAccessError);
  EXPECT_EQ(fatal_message_of([&] { open_source_map("NUL"); }), kPathFileAccessError);
  EXPECT_EQ(fatal_message_of([&] { open_source_map(folder.file("gone.map")); }), kFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(folder.file("gone.map")));
  EXPECT_EQ(fatal_message_of([&] { open_source_map(folder.write("f", "x") + "/x.map"); }),
            kFileNotFound);
  SourceMapReader reader = open_source_map(folder.write("real.map", "DCW"));
  EXPECT_EQ(reader.file_size, 3);
  EXPECT_EQ(reader.mapping, nullptr);
}

}  // namespace

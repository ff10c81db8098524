#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PathCase {
  const char* dos_path;
  const char* host;
};

TEST(HostPath, DriveLetterDroppedAndBackslashesBecomeSlashes) {
  const PathCase cases[] = {
      {"c:", ""},
      {"C:", ""},
      {"c:maps\\", "maps/"},
      {"d:\\tiles\\", "/tiles/"},
      {"Z:a\\b\\c.map", "a/b/c.map"},
      {"", ""},
      {"maps/", "maps/"},
      {"\\\\server\\x", "//server/x"},
      {"c", "c"},                 // no colon: not a drive
      {"1:maps\\", "1:maps/"},    // a digit is no drive letter
      {"cd:maps", "cd:maps"},     // the colon must follow a single letter
      {"maps\\c:x", "maps/c:x"},  // only a leading drive is dropped
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(host_path(c.dos_path), c.host) << "dos path: " << c.dos_path;
  }
}

TEST(MapFilePath, FolderConvertedFileNameKeptAsListed) {
  EXPECT_EQ(map_file_path("c:", "ABC.MAP"), "ABC.MAP");
  EXPECT_EQ(map_file_path("d:\\tiles\\", "x.map"), "/tiles/x.map");
  EXPECT_EQ(map_file_path("maps/", "a\\b.map"), "maps/a\\b.map");
}

}  // namespace

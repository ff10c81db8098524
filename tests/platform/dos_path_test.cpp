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

// A name prefix typed after the folder lists the names that begin with it; the
// file opened is the listed name in that folder, the prefix left out.
TEST(MapFilePath, NamePrefixIsNotPartOfThePath) {
  const PathCase cases[] = {
      {"tiles/dcw002", "tiles/"}, {"c:tiles\\dcw", "tiles/"}, {"dcw002", ""}, {"c:n4", ""},
      {"a/b/n?5", "a/b/"},        {"/tiles/*", "/tiles/"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(map_folder_part(c.dos_path), c.host) << "map folder: " << c.dos_path;
    EXPECT_EQ(map_file_path(c.dos_path, "DCW00200.MAP"), std::string(c.host) + "DCW00200.MAP")
        << "map folder: " << c.dos_path;
  }
}

}  // namespace

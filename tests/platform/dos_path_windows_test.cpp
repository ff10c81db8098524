// The Windows form of the map folder rule: drive letters are real, "c:" is drive
// C's current folder, and a backslash separates folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "platform/folder_listing.h"
#include "platform/temp_folder.h"
#include "platform/text_file.h"

namespace {

TEST(HostPathWindows, TheTextIsAlreadyAPathOfTheMachine) {
  for (const char* text : {"c:", "C:maps\\", "d:\\tiles\\", "\\\\server\\x\\", "maps/", ""}) {
    EXPECT_EQ(host_path(text), text);
  }
  EXPECT_EQ(map_file_path("c:", "ABC.MAP"), "c:ABC.MAP");
  EXPECT_EQ(map_file_path("d:\\tiles\\", "x.map"), "d:\\tiles\\x.map");
}

// A name prefix typed after the folder is not part of the path of a listed file.
TEST(MapFolderPartWindows, UpToTheLastSeparatorOrTheDrive) {
  struct PartCase {
    const char* map_folder;
    const char* folder;
  };
  const PartCase cases[] = {
      {"c:", "c:"},
      {"c:n4", "c:"},
      {"d:\\tiles\\dcw", "d:\\tiles\\"},
      {"tiles/dcw", "tiles/"},
      {"dcw002", ""},
      {"a\\b/n?5", "a\\b/"},
  };
  for (const PartCase& c : cases) {
    EXPECT_EQ(map_folder_part(c.map_folder), c.folder) << "map folder: " << c.map_folder;
    EXPECT_EQ(map_file_path(c.map_folder, "X.MAP"), std::string(c.folder) + "X.MAP");
  }
}

TEST(FolderPartLengthWindows, UpToTheLastSeparatorOrDriveColon) {
  struct LengthCase {
    const char* path;
    std::size_t length;
  };
  const LengthCase cases[] = {
      {"c:", 2}, {"c:ab", 2}, {"c:\\maps\\ab", 8},     {"maps/ab", 5}, {"a\\b/c", 4},
      {"ab", 0}, {"", 0},     {"\\\\server\\x\\", 11},
  };
  for (const LengthCase& c : cases) {
    EXPECT_EQ(folder_part_length(c.path), c.length) << "path: " << c.path;
  }
}

std::vector<std::string> file_names_of(const std::string& map_folder) {
  std::vector<std::string> names;
  for (const ListedName& listed : list_map_folder(map_folder)) names.push_back(listed.file_name);
  return names;
}

// The drive of the temporary folder, then its folders with backslashes, a name
// prefix after the last one; and the drive alone for its current folder.
TEST(ListMapFolderWindows, DriveLettersAreRealDrives) {
  TempFolder folder;
  for (const char* name : {"ab1.map", "AB2.MAP", "ac.map", "b.map"}) folder.write(name, "x");
  std::filesystem::create_directory(folder.file("sub"));
  folder.write("sub/deep.map", "x");
  std::string dos_folder = std::filesystem::path(folder.path).make_preferred().string();
  ASSERT_EQ(dos_folder[1], ':');
  dos_folder[0] = static_cast<char>(dos_folder[0] | 0x20);  // the drive letter in either case
  const std::string drive = dos_folder.substr(0, 2);
  EXPECT_EQ(file_names_of(dos_folder + "\\"),
            (std::vector<std::string>{"AB2.MAP", "ab1.map", "ac.map", "b.map"}));
  EXPECT_EQ(file_names_of(dos_folder + "\\a"),
            (std::vector<std::string>{"AB2.MAP", "ab1.map", "ac.map"}));
  EXPECT_EQ(file_names_of(dos_folder + "\\a?2"), std::vector<std::string>{"AB2.MAP"});
  EXPECT_EQ(file_names_of(dos_folder + "/sub\\"), std::vector<std::string>{"deep.map"});
  EXPECT_EQ(file_names_of(dos_folder + "\\missing\\"), std::vector<std::string>{});

  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path);
  const std::vector<std::string> here = file_names_of(drive);
  const std::vector<std::string> here_b = file_names_of(drive + "b");
  const std::vector<std::string> sub = file_names_of(drive + "sub\\");
  const std::string opened = map_file_path(drive + "sub\\", "deep.map");
  const std::string bytes = read_file_bytes(opened);
  std::filesystem::current_path(before);
  EXPECT_EQ(here, (std::vector<std::string>{"AB2.MAP", "ab1.map", "ac.map", "b.map"}));
  EXPECT_EQ(here_b, std::vector<std::string>{"b.map"});
  EXPECT_EQ(sub, std::vector<std::string>{"deep.map"});
  EXPECT_EQ(bytes, "x");
}

}  // namespace

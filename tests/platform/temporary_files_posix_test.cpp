// A new file put over whatever has its name, the earlier entry kept under the
// temporary name for the caller to remove: a file and a link are kept, a folder
// is put back, a name nothing has is simply given.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/temp_folder.h"
#include "platform/temporary_files.h"

namespace {

namespace fs = std::filesystem;

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RenameFileOverKeeping, KeepsAFileOrALinkAndPutsAFolderBack) {
  enum class Earlier { none, file, link_to_file, dangling_link, folder };
  const struct {
    Earlier earlier;
    bool renamed, kept;
  } cases[] = {{Earlier::none, true, false},
               {Earlier::file, true, true},
               {Earlier::link_to_file, true, true},
               {Earlier::dangling_link, true, true},
               {Earlier::folder, false, false}};
  for (const auto& [earlier, renamed, kept] : cases) {
    SCOPED_TRACE(static_cast<int>(earlier));
    TempFolder folder;
    const std::string name = folder.file("00000aa.dmf");
    const std::string temporary = folder.write(".dcw2dmf-1-1.tmp", "new bytes");
    const std::string other = folder.write("other", "other bytes");
    if (earlier == Earlier::file) folder.write("00000aa.dmf", "earlier bytes");
    if (earlier == Earlier::link_to_file) fs::create_symlink(other, name);
    if (earlier == Earlier::dangling_link) fs::create_symlink(folder.file("nowhere"), name);
    if (earlier == Earlier::folder) fs::create_directory(name);

    bool was_kept = true;
    EXPECT_EQ(rename_file_over_keeping(temporary, name, was_kept), renamed);
    EXPECT_EQ(was_kept, kept);
    if (renamed) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
      EXPECT_EQ(bytes_of(name), "new bytes");
      EXPECT_EQ(fs::exists(fs::symlink_status(temporary)), kept);
    } else {
      EXPECT_TRUE(fs::is_directory(name));
      EXPECT_EQ(bytes_of(temporary), "new bytes");
    }
    if (earlier == Earlier::file) {
      EXPECT_EQ(bytes_of(temporary), "earlier bytes");
    }
    if (earlier == Earlier::link_to_file) {
      EXPECT_TRUE(fs::is_symlink(temporary));
    }
    EXPECT_EQ(bytes_of(other), "other bytes");  // a link's file is left as it is
  }
}

}  // namespace

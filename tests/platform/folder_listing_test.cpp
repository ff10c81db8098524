/*
 * Lists real temporary folders through list_map_folder and compares the padded 8.3 entry texts and
 * the host file names, in order. The tests cover which entries are listed, how the last part of
 * the folder text narrows them, how a drive letter is treated and how long names are shortened.
 * The padding and shortening of a single name are checked directly through entry_text_for. One
 * test changes the current folder of the whole process and must put it back.
 */
#include "platform/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/temp_folder.h"

namespace {

// "entry text|file name" per listed name, for whole-listing comparisons.
std::vector<std::string> listing_of(const std::string& map_folder) {
  std::vector<std::string> rows;
  for (const ListedName& listed : list_map_folder(map_folder)) {
    rows.push_back(listed.entry_text + "|" + listed.file_name);
  }
  return rows;
}

TEST(ListMapFolder, MapFilesAndFoldersInNameOrder) {
  TempFolder folder;
  // Only the first three belong in the listing: the others are hidden, lack the dot, or end in
  // something other than .map in either case.
  for (const char* name :
       {"b.map", "A.MAP", "c.Map", ".hidden.map", "d.txt", "emap", "f.mapx", "g.map.txt"}) {
    folder.write(name, "x");
  }
  // A folder is listed under the same name rule as a file, so sub.map appears while other and
  // .git.map do not.
  std::filesystem::create_directory(folder.file("sub.map"));
  std::filesystem::create_directory(folder.file("other"));
  std::filesystem::create_directory(folder.file(".git.map"));
  // The link target is relative to the link's own folder, so link.map leads to the b.map written
  // above, while dead.map leads nowhere and is left out.
  std::filesystem::create_symlink("b.map", folder.file("link.map"));
  std::filesystem::create_symlink("nowhere", folder.file("dead.map"));
  // A pipe has a fitting name but is neither a file nor a folder, so it must stay out of the
  // listing.
  ASSERT_EQ(::mkfifo(folder.file("pipe.map").c_str(), 0644), 0);

  const std::vector<std::string> expected = {
      "A       .MAP|A.MAP",    "b       .map|b.map",   "c       .Map|c.Map",
      "link    .map|link.map", "sub     .map|sub.map",
  };
  EXPECT_EQ(listing_of(folder.path + "/"), expected);
}

TEST(ListMapFolder, LastPartOfTheFolderTextIsANamePrefix) {
  TempFolder folder;
  for (const char* name : {"ab1.map", "AB2.MAP", "ac.map", "b.map"}) folder.write(name, "x");
  // The same folder written the DOS way, with a drive letter and backslashes; /tmp/x would become
  // D:\tmp\x.
  const std::string dos_folder = [&] {
    std::string text = "D:" + folder.path;
    for (char& c : text) c = c == '/' ? '\\' : c;
    return text;
  }();
  struct PrefixCase {
    std::string map_folder;
    std::vector<std::string> names;
  };
  // Letters match in either case, yet the order is by byte value, which puts AB2.MAP before
  // ab1.map. A question mark takes one character, so a?2 leaves only AB2.MAP. Text after a star
  // does not narrow the list: a*1 still gives ac.map, which has no 1. A missing folder gives an
  // empty list rather than a fault.
  const PrefixCase cases[] = {
      {folder.path + "/", {"AB2.MAP", "ab1.map", "ac.map", "b.map"}},
      {folder.path + "/ab", {"AB2.MAP", "ab1.map"}},
      {folder.path + "/aB", {"AB2.MAP", "ab1.map"}},
      {folder.path + "/ab1", {"ab1.map"}},
      {folder.path + "/x", {}},
      // Wildcards of the system's file name patterns.
      {folder.path + "/a?", {"AB2.MAP", "ab1.map", "ac.map"}},
      {folder.path + "/?b", {"AB2.MAP", "ab1.map"}},
      {folder.path + "/a?2", {"AB2.MAP"}},
      {folder.path + "/*", {"AB2.MAP", "ab1.map", "ac.map", "b.map"}},
      {folder.path + "/a*1", {"AB2.MAP", "ab1.map", "ac.map"}},
      {folder.path + "/b??", {"b.map"}},
      {dos_folder + "\\a", {"AB2.MAP", "ab1.map", "ac.map"}},
      {folder.path + "/missing/", {}},
  };
  for (const PrefixCase& c : cases) {
    std::vector<std::string> names;
    for (const ListedName& listed : list_map_folder(c.map_folder))
      names.push_back(listed.file_name);
    EXPECT_EQ(names, c.names) << "map folder: " << c.map_folder;
  }
}

TEST(ListMapFolder, DriveAloneListsTheCurrentFolder) {
  TempFolder folder;
  folder.write("HERE.MAP", "x");
  std::filesystem::create_directory(folder.file("maps"));
  folder.write("maps/THERE.MAP", "x");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path);
  // Both listings are taken while the temporary folder is current and compared only after the old
  // one is back, so the guard folder is no longer in use when it is removed.
  const std::vector<std::string> here = listing_of("c:");
  const std::vector<std::string> there = listing_of("C:maps\\");
  std::filesystem::current_path(before);
  EXPECT_EQ(here, std::vector<std::string>{"HERE    .MAP|HERE.MAP"});
  EXPECT_EQ(there, std::vector<std::string>{"THERE   .MAP|THERE.MAP"});
}

TEST(ListMapFolder, NamesBeyond83GetNumberedShortForms) {
  TempFolder folder;
  for (const char* name : {"longername1.map", "longername2.map", "longer~1.map", "a.b.map",
                           "my file.map", "caf\xC3\xA9.map", "ABCDEFGH.MAP"}) {
    folder.write(name, "x");
  }
  for (int i = 0; i <= 10; ++i) {
    folder.write("manyfiles" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".map", "x");
  }
  // Rows follow the host names, not the short forms. A name that already fits keeps its own text,
  // so longer~1.map holds that number and longername1.map starts at ~2. The tenth manyfiles name
  // needs two digits, so its stem drops from six letters to five and manyf~10 still fills eight
  // places. Each byte of the two-byte é becomes an underscore.
  const std::vector<std::string> expected = {
      "ABCDEFGH.MAP|ABCDEFGH.MAP",    "a_b~1   .map|a.b.map",
      "caf__~1 .map|caf\xC3\xA9.map", "longer~2.map|longername1.map",
      "longer~3.map|longername2.map", "longer~1.map|longer~1.map",
      "manyfi~1.map|manyfiles00.map", "manyfi~2.map|manyfiles01.map",
      "manyfi~3.map|manyfiles02.map", "manyfi~4.map|manyfiles03.map",
      "manyfi~5.map|manyfiles04.map", "manyfi~6.map|manyfiles05.map",
      "manyfi~7.map|manyfiles06.map", "manyfi~8.map|manyfiles07.map",
      "manyfi~9.map|manyfiles08.map", "manyf~10.map|manyfiles09.map",
      "manyf~11.map|manyfiles10.map", "my_fil~1.map|my file.map",
  };
  EXPECT_EQ(listing_of(folder.path + "/"), expected);
}

TEST(EntryTextFor, NamePartAndExtensionPadded) {
  struct EntryCase {
    const char* file_name;
    const char* entry_text;
  };
  // An entry is always 12 characters: eight for the name, a dot, three for the extension. The last
  // dot splits the name, so a.map.map turns its first dot into an underscore. Any change, even one
  // in the extension alone, adds a number to the name part: name.long becomes name~1 with .lon.
  const EntryCase cases[] = {
      {"ABC.MAP", "ABC     .MAP"},
      {"ABCDEFGH.MAP", "ABCDEFGH.MAP"},
      {"x", "x       .   "},
      {"a.b", "a       .b  "},
      {"abcdefghi.map", "abcdef~1.map"},
      {"a.map.map", "a_map~1 .map"},
      {"name.long", "name~1  .lon"},
      {"tab\tx.map", "tab_x~1 .map"},
      {"x.m p", "x~1     .m_p"},
  };
  for (const EntryCase& c : cases) {
    EXPECT_EQ(entry_text_for(c.file_name), c.entry_text) << "file name: " << c.file_name;
  }
}

}  // namespace

/*
 * Checks that bytes handed to the text file writer reach the disk unchanged and in order, and that
 * refusals surface as fatal errors. Bytes may wait in the TextFile's buffer until a flush, a close
 * or the destructor delivers them. The tests therefore read the file back by name after one of
 * those steps, except where the waiting itself is checked.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/fatal_error.h"
#include "platform/temp_folder.h"

namespace {

TEST(TextFile, WritesBytesExactlyAsGiven) {
  TempFolder folder;
  const std::string name = folder.file("a.dmf");
  // The explicit length carries the text past its zero byte, where a plain C string would end.
  const std::string text = std::string("line one\r\nline two\r\n\0\x1A\xFF end", 26);
  TextFile file = create_text_file(name);
  write_bytes(file, text.substr(0, 5));
  write_bytes(file, text.substr(5));
  close_text_file(file);
  EXPECT_EQ(read_file_bytes(name), text);
}

TEST(TextFile, ManyPiecesBeyondTheBufferArriveInOrder) {
  TempFolder folder;
  const std::string name = folder.file("big.log");
  std::string expected;
  TextFile file = create_text_file(name);
  for (int i = 0; i < 30000; ++i) {
    const std::string piece = std::to_string(i) + (i % 7 == 0 ? "\r\n" : " ");
    write_bytes(file, piece);
    expected += piece;
  }
  const std::string large(150000, 'x');  // one piece larger than the buffer
  write_bytes(file, large);
  expected += large;
  write_bytes(file, "tail\r\n");
  expected += "tail\r\n";
  close_text_file(file);
  EXPECT_EQ(read_file_bytes(name), expected);
}

TEST(TextFile, ReplacesAnExistingFile) {
  TempFolder folder;
  // The old content is longer than the 5 new bytes, so a create that did not truncate would leave
  // 995 bytes of it behind.
  const std::string name = folder.write("old.dmf", std::string(1000, 'o'));
  TextFile file = create_text_file(name);
  write_bytes(file, "new\r\n");
  close_text_file(file);
  EXPECT_EQ(read_file_bytes(name), "new\r\n");
}

TEST(TextFile, FlushPutsTheBytesInTheFileBeforeClose) {
  TempFolder folder;
  const std::string name = folder.file("f.log");
  TextFile file = create_text_file(name);
  write_bytes(file, "head\r\n");
  // The empty result also shows that the file exists from the create on, as a missing one would
  // raise kFileNotFound.
  EXPECT_EQ(read_file_bytes(name), "");
  flush_text_file(file);
  EXPECT_EQ(read_file_bytes(name), "head\r\n");
  close_text_file(file);
}

TEST(TextFile, DestructorFlushesAndMovesKeepTheFile) {
  TempFolder folder;
  const std::string name = folder.file("m.dmf");
  {
    TextFile moved;
    {
      TextFile file = create_text_file(name);
      write_bytes(file, "one ");
      // The pending "one " has to move along with the file, and the destructor of the moved-from
      // object must not close it, or "two" would be lost.
      moved = std::move(file);
    }
    write_bytes(moved, "two\r\n");
  }
  EXPECT_EQ(read_file_bytes(name), "one two\r\n");
}

// Run as root, permissions are not enforced; these names are refused to anyone:
// a name that is an existing folder, and a new file in the kernel's read-only
// sysfs (refused, or missing where it is not mounted).
TEST(TextFile, RefusedCreateIsPathFileAccessError) {
  TempFolder folder;
  std::filesystem::create_directory(folder.file("taken.dmf"));
  const std::string refused[] = {folder.file("taken.dmf"), folder.file("no/such/folder.dmf"),
                                 "/sys/dcw-test.log"};
  for (const std::string& name : refused) {
    EXPECT_EQ(fatal_message_of([&] { create_text_file(name); }), kPathFileAccessError) << name;
  }
}

TEST(TextFile, WriteAfterCloseIsPathFileAccessError) {
  TempFolder folder;
  TextFile file = create_text_file(folder.file("c.dmf"));
  close_text_file(file);
  // The error has to come from write_bytes itself, since no flush or close follows that could
  // report it.
  EXPECT_EQ(fatal_message_of([&] { write_bytes(file, "x"); }), kPathFileAccessError);
}

TEST(ReadFileBytes, MissingFileIsFileNotFound) {
  TempFolder folder;
  EXPECT_EQ(fatal_message_of([&] { read_file_bytes(folder.file("none.log")); }), kFileNotFound);
}

}  // namespace

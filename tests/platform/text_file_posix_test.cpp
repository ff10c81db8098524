// The text file writer against what only POSIX systems have: devices, named
// pipes, the umask.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/fatal_error.h"
#include "platform/temp_folder.h"
#include "platform/text_file.h"

namespace {

// The writer over a device that takes no byte (/dev/full, opened here as
// create_text_file never opens a device): every failed write is "Disk full".
TextFile on_full_device() {
  TextFile file;
  file.fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  file.name = "/dev/full";
  return file;
}

TEST(TextFile, FullDeviceIsDiskFull) {
  TextFile on_close = on_full_device();
  ASSERT_GE(on_close.fd, 0);
  write_bytes(on_close, "a line\r\n");
  EXPECT_EQ(fatal_message_of([&] { close_text_file(on_close); }), kDiskFull);
  EXPECT_EQ(on_close.fd, -1);

  TextFile on_flush = on_full_device();
  write_bytes(on_flush, "a line\r\n");
  EXPECT_EQ(fatal_message_of([&] { flush_text_file(on_flush); }), kDiskFull);

  TextFile on_write = on_full_device();
  EXPECT_EQ(fatal_message_of([&] { write_bytes(on_write, std::string(200000, 'x')); }), kDiskFull);

  TextFile in_destructor = on_full_device();
  write_bytes(in_destructor, "lost, quietly\r\n");  // the destructor must not throw
}

// What is not a regular file under the name is refused at once and left as it
// is: a FIFO without a reader, one with a reader (which would otherwise get the
// bytes), a device through a symbolic link.
TEST(TextFile, ANameThatIsNotARegularFileIsRefusedAtOnce) {
  TempFolder folder;
  const std::string lonely = folder.file("lonely.dmf"), read = folder.file("read.dmf");
  const std::string device = folder.file("device.dmf");
  ASSERT_EQ(::mkfifo(lonely.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(read.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/full", device);
  const int reader = ::open(read.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ::alarm(10);  // ends the test should an open wait
  for (const std::string& name : {lonely, read, device}) {
    EXPECT_EQ(fatal_message_of([&] { create_text_file(name); }), kPathFileAccessError) << name;
  }
  ::alarm(0);
  char byte;
  EXPECT_EQ(::read(reader, &byte, 1), 0);  // no writer came
  ::close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo(lonely));
  EXPECT_EQ(std::filesystem::read_symlink(device), "/dev/full");
}

// Made with every permission the umask leaves, as other programs make files.
TEST(TextFile, CreatedWithMode0666UnderTheUmask) {
  TempFolder folder;
  const mode_t earlier = ::umask(027);
  TextFile file = create_text_file(folder.file("mode.dmf"));
  ::umask(earlier);
  close_text_file(file);
  struct stat status {};
  ASSERT_EQ(::stat(folder.file("mode.dmf").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// A file written whole under a name that is free shows no entry in its folder
// until it is closed complete, then has the name with mode 0666 under the
// umask it was opened under. Where something took the name in between, a regular file is replaced
// by it, a FIFO is refused and left as it is, and nothing of the file stays.
TEST(TextFile, WrittenWholeUnderAFreeNameAppearsOnlyWhenClosed) {
  enum class Meanwhile { nothing, regular_file, fifo };
  for (const Meanwhile meanwhile : {Meanwhile::nothing, Meanwhile::regular_file, Meanwhile::fifo}) {
    TempFolder folder;
    const std::string name = folder.file("W110aa.dmf");
    const mode_t earlier = ::umask(027);
    TextFile file = create_text_file(name, Writing::whole);
    ::umask(earlier);
    write_bytes(file, "whole\r\n");
    flush_text_file(file);
    const auto entries = [&] {
      return std::distance(std::filesystem::directory_iterator(folder.path),
                           std::filesystem::directory_iterator());
    };
    if (meanwhile == Meanwhile::nothing) {
      EXPECT_EQ(entries(), 0);
    }
    if (meanwhile == Meanwhile::regular_file) {
      TextFile other = create_text_file(name);
      write_bytes(other, "earlier");
      close_text_file(other);
    }
    if (meanwhile == Meanwhile::fifo) {
      ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
      EXPECT_EQ(fatal_message_of([&] { close_text_file(file); }), kPathFileAccessError);
      EXPECT_TRUE(std::filesystem::is_fifo(name));
      EXPECT_EQ(entries(), 1);
      continue;
    }
    close_text_file(file);
    EXPECT_EQ(read_file_bytes(name), "whole\r\n");
    EXPECT_EQ(entries(), 1);
    if (meanwhile == Meanwhile::regular_file) continue;
    struct stat status {};
    ASSERT_EQ(::stat(name.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
  }
}

}  // namespace

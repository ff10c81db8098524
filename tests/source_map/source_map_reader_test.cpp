#include "source_map/source_map_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/fatal_error.h"
#include "platform/temp_folder.h"

namespace {

// A file of the given length whose bytes are a known pattern.
std::string pattern_bytes(std::size_t length, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// What a read of n bytes at offset must give: the file's bytes, then zeros.
std::vector<uint8_t> expected_read(const std::string& file, int64_t offset, int32_t n) {
  std::vector<uint8_t> bytes(static_cast<std::size_t>(n), 0);
  for (int32_t i = 0; i < n; ++i) {
    const int64_t at = offset + i;
    if (at >= 0 && at < static_cast<int64_t>(file.size())) {
      bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(file[static_cast<std::size_t>(at)]);
    }
  }
  return bytes;
}

struct ReadResult {
  std::vector<uint8_t> bytes;
  int64_t next = 0;
  bool end = false;
};

// Opens the file as written, mapped; or, for the buffer's path, opens it with a
// longer tail, cuts the tail off and lets the reader notice: a file that shrinks
// is read through the buffer from then on.
SourceMapReader open_for_test(TempFolder& folder, const std::string& name, const std::string& file,
                              bool through_buffer) {
  if (!through_buffer) return open_source_map(folder.write(name, file));
  const std::string path = folder.write(name, file + std::string(4096, 'x'));
  SourceMapReader reader = open_source_map(path);
  std::filesystem::resize_file(path, file.size());
  prepare_source_map_pass(reader);
  return reader;
}

ReadResult read_once(SourceMapReader& reader, int64_t offset, int32_t n) {
  ReadResult result;
  result.bytes.assign(static_cast<std::size_t>(n), 0xEE);
  read_at(reader, offset, n, result.bytes.data());
  result.next = next_offset(reader);
  result.end = at_end(reader);
  return result;
}

class ReadAt : public testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(MappedAndBuffered, ReadAt, testing::Bool());

TEST_P(ReadAt, PositionEndStateAndZeroFillAtTheFilesEnd) {
  TempFolder folder;
  const std::string file = pattern_bytes(300, 1);  // header, one label record
  SourceMapReader reader = open_for_test(folder, "t.map", file, GetParam());
  struct ReadCase {
    int64_t offset;
    int32_t n;
    int64_t next;
    bool end;
  };
  const ReadCase cases[] = {
      {0, 256, 256, false},   // the header
      {256, 44, 300, false},  // ends exactly at the end: not yet short
      {300, 44, 300, true},   // the next read gets nothing
      {256, 10, 266, false},  // a complete read clears the end state
      {280, 44, 300, true},   // 20 bytes of the file, 24 zeros
      {1000, 10, 1000, true}, {100, 0, 100, false},
  };
  for (const ReadCase& c : cases) {
    const ReadResult result = read_once(reader, c.offset, c.n);
    EXPECT_EQ(result.bytes, expected_read(file, c.offset, c.n)) << "offset " << c.offset;
    EXPECT_EQ(result.next, c.next) << "offset " << c.offset;
    EXPECT_EQ(result.end, c.end) << "offset " << c.offset;
  }
}

TEST_P(ReadAt, AnyOffsetsAcrossTheWindowAgreeWithTheFile) {
  TempFolder folder;
  const std::string file = pattern_bytes(700 * 1024 + 17, 2);
  SourceMapReader reader = open_for_test(folder, "big.map", file, GetParam());
  const int64_t size = static_cast<int64_t>(file.size());
  std::mt19937 random(3);
  std::vector<int64_t> offsets;
  for (int64_t window_edge : {256 * 1024, 512 * 1024}) {
    for (int64_t back = 0; back <= 50; back += 5) offsets.push_back(window_edge - back);
  }
  for (int i = 0; i < 3000; ++i) offsets.push_back(static_cast<int64_t>(random() % (size + 200)));
  for (int64_t at = size - 60; at <= size + 5; ++at) offsets.push_back(at);
  for (int64_t at = 256; at < 256 + 10 * 30000; at += 10) offsets.push_back(at);  // a record pass
  for (const int64_t offset : offsets) {
    const int32_t n = offset % 3 == 0 ? 10 : static_cast<int32_t>(offset % 300);
    const ReadResult result = read_once(reader, offset, n);
    const int64_t supplied = std::clamp<int64_t>(size - offset, 0, n);
    ASSERT_EQ(result.bytes, expected_read(file, offset, n)) << "offset " << offset << " n " << n;
    ASSERT_EQ(result.next, offset + supplied) << "offset " << offset;
    ASSERT_EQ(result.end, supplied < n) << "offset " << offset;
  }
  EXPECT_LE(reader.buffer.size(), 1024u * 1024u);
  EXPECT_EQ(reader.mapping == nullptr, GetParam());
}

// Bytes written over the start of a file, without cutting it short.
void overwrite_in_place(const std::string& path, const std::string& bytes) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void append_to(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file rewritten and grown between passes: the next pass reads it as it is then.
TEST_P(ReadAt, EachPassReadsTheFileAsItIsThen) {
  TempFolder folder;
  const std::string before = pattern_bytes(300, 4);
  SourceMapReader reader = open_for_test(folder, "t.map", before, GetParam());
  EXPECT_EQ(read_once(reader, 0, 300).bytes, expected_read(before, 0, 300));
  EXPECT_TRUE(read_once(reader, 290, 20).end);
  const std::string path = folder.file("t.map");
  const std::string rewritten = pattern_bytes(300, 5), appended = pattern_bytes(100, 6);
  overwrite_in_place(path, rewritten);
  append_to(path, appended);
  prepare_source_map_pass(reader);
  const ReadResult after = read_once(reader, 0, 420);
  EXPECT_EQ(after.bytes, expected_read(rewritten + appended, 0, 420));
  EXPECT_EQ(after.next, 400);
  EXPECT_TRUE(after.end);
  EXPECT_FALSE(read_once(reader, 390, 10).end);
}

TEST(OpenSourceMap, MissingFileIsFileNotFoundAndNeverCreated) {
  TempFolder folder;
  EXPECT_EQ(fatal_message_of([&] { open_source_map(folder.file("gone.map")); }), kFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(folder.file("gone.map")));
  std::filesystem::create_symlink(folder.file("nowhere"), folder.file("dangling.map"));
  EXPECT_EQ(fatal_message_of([&] { open_source_map(folder.file("dangling.map")); }), kFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(folder.file("nowhere")));
}

// Only a regular file is read, and opening never waits: a FIFO without a writer
// is refused at once (the alarm ends the test should the open wait).
TEST(OpenSourceMap, WhatIsNotARegularFileIsPathFileAccessError) {
  TempFolder folder;
  std::filesystem::create_directory(folder.file("sub.map"));
  ASSERT_EQ(::mkfifo(folder.file("fifo.map").c_str(), 0644), 0);
  const std::string not_regular[] = {folder.file("sub.map"), folder.write("f", "x") + "/x.map",
                                     folder.file("fifo.map"), "/dev/null"};
  for (const std::string& path : not_regular) {
    ::alarm(10);
    EXPECT_EQ(fatal_message_of([&] { open_source_map(path); }), kPathFileAccessError) << path;
    ::alarm(0);
  }
  std::filesystem::create_symlink(folder.write("real.map", "DCW"), folder.file("link.map"));
  SourceMapReader through_link = open_source_map(folder.file("link.map"));
  EXPECT_EQ(read_once(through_link, 0, 3).bytes, std::vector<uint8_t>({'D', 'C', 'W'}));
}

TEST(OpenSourceMap, CloseAndMoveKeepTheReaderSound) {
  TempFolder folder;
  const std::string file = pattern_bytes(500, 4);
  SourceMapReader first = open_source_map(folder.write("a.map", file));
  SourceMapReader moved = std::move(first);
  EXPECT_EQ(first.fd, -1);
  EXPECT_EQ(read_once(moved, 490, 10).bytes, expected_read(file, 490, 10));
  close_source_map(moved);
  EXPECT_EQ(moved.fd, -1);
  EXPECT_EQ(read_once(moved, 0, 4).bytes, std::vector<uint8_t>(4, 0));
}

}  // namespace

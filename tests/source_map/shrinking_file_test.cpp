// A source map that shrinks while a pass reads it through its mapping (cut short,
// or emptied by a copy over it): the reads of that pass go on, with zeros past
// the file's new end, and the next pass reads the file as it is then. A fault
// that is not a read of a guarded mapping still ends the program.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/temp_folder.h"
#include "source_map/source_map_reader.h"

namespace {

namespace fs = std::filesystem;

const int64_t kPage = ::sysconf(_SC_PAGESIZE);

std::string pattern_bytes(std::size_t length, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

std::string bytes_read(SourceMapReader& reader, int64_t offset, int32_t n) {
  std::string bytes(static_cast<std::size_t>(n), 'E');
  read_at(reader, offset, n, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

void overwrite(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ShrinkingSourceMap, ReadsOfThePassGiveZerosPastTheNewEndAndTheNextPassTheFile) {
  const std::size_t length = static_cast<std::size_t>(8 * kPage + 100);
  for (const int64_t cut : {int64_t{0}, 2 * kPage + 123, 7 * kPage}) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    TempFolder folder;
    const std::string file = pattern_bytes(length, 7);
    const std::string path = folder.write("t.map", file);
    SourceMapReader reader = open_source_map(path);
    ASSERT_NE(reader.mapping, nullptr);
    prepare_source_map_pass(reader);
    EXPECT_EQ(bytes_read(reader, 0, 256), file.substr(0, 256));

    fs::resize_file(path, static_cast<uintmax_t>(cut));
    const std::string as_read =
        file.substr(0, static_cast<std::size_t>(cut)) + std::string(length - cut, '\0');
    // In place, as the point pass reads the records: every page of the window.
    const uint8_t* in_place = nullptr;
    ASSERT_EQ(window_from(reader, 0, in_place), static_cast<int64_t>(length));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(in_place), length), as_read);
    // Copied, as the label and trailing passes read: records across the cut and
    // past it, then the short read at the end of the length the pass began with.
    for (const int64_t offset :
         {cut > 20 ? cut - 20 : 0, 5 * kPage - 10, static_cast<int64_t>(length) - 44}) {
      EXPECT_EQ(bytes_read(reader, offset, 44),
                as_read.substr(static_cast<std::size_t>(offset), 44))
          << offset;
      EXPECT_EQ(next_offset(reader), offset + 44);
      EXPECT_FALSE(at_end(reader));
    }
    EXPECT_EQ(bytes_read(reader, static_cast<int64_t>(length) - 10, 44),
              as_read.substr(length - 10) + std::string(34, '\0'));
    EXPECT_EQ(next_offset(reader), static_cast<int64_t>(length));
    EXPECT_TRUE(at_end(reader));

    // The copy over it ends: the file has its length and its bytes again.
    overwrite(path, file);
    prepare_source_map_pass(reader);
    EXPECT_EQ(bytes_read(reader, 0, static_cast<int32_t>(length)), file);
    EXPECT_FALSE(at_end(reader));
  }
}

// A file cut short under a mapping that the reader does not hold, and SIGBUS
// sent from outside: both still end the process (the default action, or the
// handler that was in place before the reader's).
bool process_ended(int status) {
  return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

TEST(ShrinkingSourceMapDeathTest, FaultsOutsideTheReadersMappingsStillEndTheProcess) {
  TempFolder folder;
  const std::string file = pattern_bytes(static_cast<std::size_t>(4 * kPage), 8);
  const std::string path = folder.write("t.map", file);
  SourceMapReader reader = open_source_map(path);
  ASSERT_NE(reader.mapping, nullptr);
  EXPECT_EXIT(
      {
        const std::string other = folder.write("other.map", file);
        std::FILE* stream = std::fopen(other.c_str(), "rb");
        void* mapped = ::mmap(nullptr, file.size(), PROT_READ, MAP_SHARED, ::fileno(stream), 0);
        fs::resize_file(other, 0);
        volatile char byte = static_cast<const char*>(mapped)[2 * kPage];
        (void)byte;
        std::exit(0);
      },
      process_ended, "");
  EXPECT_EXIT(
      {
        ::kill(::getpid(), SIGBUS);
        std::exit(0);
      },
      process_ended, "");
  EXPECT_EQ(bytes_read(reader, 0, 16), file.substr(0, 16));
}

}  // namespace

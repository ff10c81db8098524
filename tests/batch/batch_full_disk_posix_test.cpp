// A disk that fills up during a batch: with 8 jobs the folder is the one the
// one-job run leaves on a disk of that size, file for file and byte for byte
// (the cells converted ahead are written into files with no name, which the
// first full disk drops, and reach the folder in conversion order only). The
// disk is a small memory file system mounted for the test (skipped where the
// test may not mount one).
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "batch/batch_fixture.h"
#include "batch/random_tiles.h"
#include "platform/fatal_error.h"

namespace {

namespace fs = std::filesystem;
using program_fixture::ScratchFolder;

// A memory file system of the size at the path, unmounted when the test ends.
struct SmallDisk {
  fs::path path;
  bool mounted = false;

  SmallDisk(const fs::path& at, const std::string& size) : path(at) {
    fs::create_directory(path);
    mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  ~SmallDisk() {
    if (mounted) ::umount2(path.c_str(), MNT_DETACH);
  }
};

// Three tiles of 6,000 point records (or as many as given), in the folder.
fs::path write_tiles(const fs::path& scratch, const std::string& folder = "tiles",
                     int32_t points = 6000) {
  const fs::path tiles = scratch / folder;
  fs::create_directories(tiles);
  for (int i = 1; i <= 3; ++i) {
    program_fixture::write_file(
        tiles / ("TLA0000" + std::to_string(i) + ".MAP"),
        random_tiles::random_tile(60u + static_cast<uint32_t>(i), {}, points));
  }
  return tiles;
}

std::size_t pages_of(std::size_t bytes, std::size_t page) {
  return (bytes + page - 1) / page;
}

// On a disk of the size, the run with one job and then five with 8 jobs: each
// ends with "Disk full" at the file named (the end of its name given) and
// leaves the one-job run's folder. Given an earlier run, each disk first holds
// the complete output that run makes.
void expect_one_job_folder(const fs::path& scratch, std::size_t pages, std::size_t page,
                           BatchOptions options, const std::string& full_at,
                           const BatchOptions* earlier = nullptr) {
  const std::string size = std::to_string(pages * page / 1024) + "k";
  SCOPED_TRACE("disk of " + size + ", full at " + full_at);
  std::map<std::string, std::string> one_job;
  for (const int jobs : {1, 8, 8, 8, 8, 8}) {
    SmallDisk disk(scratch / "disk", size);
    ASSERT_TRUE(disk.mounted);
    if (earlier != nullptr) {
      ASSERT_EQ(batch_fixture::batch_run(*earlier, disk.path).status, 0);
    }
    options.jobs = jobs;
    const batch_fixture::BatchResult run = batch_fixture::batch_run(options, disk.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.messages.ends_with(full_at + kDiskFull + "\n")) << run.messages;
    if (jobs == 1) {
      one_job = batch_fixture::whole_folder(disk.path);
      continue;
    }
    batch_fixture::expect_same_files(one_job, batch_fixture::whole_folder(disk.path));
  }
}

// The pages of a memory file system that the one-job run has filled just
// after the file of the first cell whose log line needs a new page of the log,
// worked out from that run's complete first log and files: a disk of that size
// is full there, so the run ends at that log line, where a file written ahead
// and not dropped would have taken the log's page. 0 when no line needs one.
std::size_t pages_full_at_a_log_line(const std::map<std::string, std::string>& complete,
                                     const std::string& log_name, std::size_t page) {
  const std::string& log = complete.at(log_name);
  std::size_t at = log.find("\r\n", log.find("\r\n") + 2) + 2;  // after the two head lines
  std::size_t used = pages_of(at, page);
  while (at < log.size()) {
    const std::size_t end = log.find("\r\n", at) + 2;
    const std::string_view line = std::string_view(log).substr(at, end - at);
    used += pages_of(complete.at(std::string(line.substr(0, line.find(' ')))).size(), page);
    if (pages_of(end, page) > pages_of(at, page)) return used;
    at = end;
  }
  return 0;
}

TEST(BatchFullDisk, ManyJobsLeaveTheOneJobFolder) {
  ScratchFolder scratch;
  const fs::path tiles = write_tiles(scratch.path);
  for (const char* size : {"16k", "64k", "256k"}) {
    SCOPED_TRACE(std::string("disk of ") + size);
    std::map<std::string, std::string> one_job;
    for (const int jobs : {1, 8, 8, 8}) {
      SmallDisk disk(scratch.path / "disk", size);
      if (!disk.mounted) GTEST_SKIP() << "no memory file system may be mounted here";
      const batch_fixture::BatchResult run = batch_fixture::batch_run(
          batch_fixture::options_for({tiles.string()}, 15.0f, jobs), disk.path);
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(run.messages.ends_with(std::string(": ") + kDiskFull + "\n")) << run.messages;
      const std::map<std::string, std::string> left = batch_fixture::whole_folder(disk.path);
      if (jobs == 1) {
        one_job = left;
        EXPECT_GT(one_job.size(), 1u);
        continue;
      }
      EXPECT_EQ(left.size(), one_job.size());
      for (const auto& [name, bytes] : left) {
        EXPECT_TRUE(one_job.count(name) && one_job.at(name) == bytes) << name;
      }
    }
  }
}

// A disk full at a log line, at radius 5 where a tile's log outgrows a page:
// of that size the run ends at the line (the message names the log); a page
// larger, the line takes the last page and the next cell's file meets the full
// disk. Either way a file written ahead takes the log's page first, so the
// files written ahead are dropped, the log cut back and the line written
// again: the log ends exactly where the one-job run's ends.
TEST(BatchFullDisk, ADiskFullAtALogLineLeavesTheOneJobLog) {
  ScratchFolder scratch;
  const fs::path tiles = write_tiles(scratch.path);
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const BatchOptions options = batch_fixture::options_for({tiles.string()}, 5.0f, 1);
  std::size_t pages = 0;
  {
    SmallDisk disk(scratch.path / "disk", "64m");
    if (!disk.mounted) GTEST_SKIP() << "no memory file system may be mounted here";
    const batch_fixture::BatchResult run = batch_fixture::batch_run(options, disk.path);
    ASSERT_EQ(run.status, 0) << run.messages;
    pages = pages_full_at_a_log_line(batch_fixture::whole_folder(disk.path), "00001.log", page);
  }
  ASSERT_GT(pages, 0u);
  expect_one_job_folder(scratch.path, pages, page, options, "00001.log: ");
  expect_one_job_folder(scratch.path, pages + 1, page, options, ".dmf: ");
}

// The pages the one-job run has filled once the files of the first tile are
// complete, its picture left out or not.
std::size_t pages_of_first_tile(const std::map<std::string, std::string>& complete,
                                std::size_t page, bool with_picture) {
  std::size_t used = 0;
  for (const auto& [name, bytes] : complete) {
    if (name.starts_with("00001") && (with_picture || !name.ends_with(".png")))
      used += pages_of(bytes.size(), page);
  }
  return used;
}

// A disk that fills up at a tile's picture (--overview) or at the next tile's
// log, while the jobs have written that tile's cells ahead: the files written
// ahead are dropped and the picture or the log made again, so the run ends
// where the one-job run ends.
TEST(BatchFullDisk, ADiskFullAtAPictureOrTheNextLogLeavesTheOneJobFolder) {
  ScratchFolder scratch;
  const fs::path tiles = write_tiles(scratch.path);
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  BatchOptions options = batch_fixture::options_for({tiles.string()}, 15.0f, 1);
  options.overview = true;
  std::map<std::string, std::string> complete;
  {
    SmallDisk disk(scratch.path / "disk", "64m");
    if (!disk.mounted) GTEST_SKIP() << "no memory file system may be mounted here";
    const batch_fixture::BatchResult run = batch_fixture::batch_run(options, disk.path);
    ASSERT_EQ(run.status, 0) << run.messages;
    complete = batch_fixture::whole_folder(disk.path);
  }
  const struct {
    std::size_t pages;
    std::string full_at;
  } cases[] = {{pages_of_first_tile(complete, page, false), "00001.png: "},
               {pages_of_first_tile(complete, page, true), "00002.log: "}};
  for (const auto& [pages, full_at] : cases) {
    expect_one_job_folder(scratch.path, pages, page, options, full_at);
  }
}

// A disk that fills up while a batch converts over an earlier output of the
// same names, made from smaller tiles: each new file is made beside the
// smaller one it replaces, which the one-job run then frees at once, so the
// disk fills cell after cell. With 8 jobs the earlier files are removed later,
// between the jobs' cells, and the files written ahead take room too: at the
// first full disk both are done with, and the run ends where the one-job run
// ends, its folder (the earlier files not yet replaced among them) the
// one-job run's.
TEST(BatchFullDisk, ADiskFullOverAnEarlierOutputLeavesTheOneJobFolder) {
  ScratchFolder scratch;
  const fs::path tiles = write_tiles(scratch.path, "larger", 60000);
  const fs::path smaller = write_tiles(scratch.path, "smaller", 2000);
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const BatchOptions earlier = batch_fixture::options_for({smaller.string()}, 15.0f, 1);
  const BatchOptions options = batch_fixture::options_for({tiles.string()}, 15.0f, 1);
  std::size_t earlier_pages = 0;
  {
    SmallDisk disk(scratch.path / "disk", "64m");
    if (!disk.mounted) GTEST_SKIP() << "no memory file system may be mounted here";
    ASSERT_EQ(batch_fixture::batch_run(earlier, disk.path).status, 0);
    for (const auto& [name, bytes] : batch_fixture::whole_folder(disk.path))
      earlier_pages += pages_of(bytes.size(), page);
  }
  for (const std::size_t free_pages : {2u, 8u, 16u}) {
    expect_one_job_folder(scratch.path, earlier_pages + free_pages, page, options, ": ", &earlier);
  }
}

}  // namespace

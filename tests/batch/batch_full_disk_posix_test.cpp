// A disk that fills up during a batch: with 8 jobs the folder is the one the
// one-job run leaves on a disk of that size, file for file and byte for byte
// (the cells converted ahead wait in memory, and reach the disk in conversion
// order only). The disk is a small memory file system mounted for the test
// (skipped where the test may not mount one).
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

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

TEST(BatchFullDisk, ManyJobsLeaveTheOneJobFolder) {
  ScratchFolder scratch;
  const fs::path tiles = scratch.path / "tiles";
  fs::create_directories(tiles);
  for (int i = 1; i <= 3; ++i) {
    program_fixture::write_file(
        tiles / ("TLA0000" + std::to_string(i) + ".MAP"),
        random_tiles::random_tile(60u + static_cast<uint32_t>(i), {}, 6000));
  }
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

}  // namespace

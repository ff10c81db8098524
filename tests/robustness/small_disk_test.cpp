// A disk that fills up during a run: the processing log keeps its head lines and
// the line of every finished cell, which reached the disk when they were written.
// The disk is a 64 KiB memory file system mounted for the test (skipped where
// the test may not mount one).
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fatal_error.h"
#include "robustness/whole_run.h"

namespace {

namespace fs = std::filesystem;
using program_fixture::KeyScript;
using program_fixture::ScratchFolder;
using whole_run::WholeRun;

// A memory file system of the size at the path, the current folder while it
// lives; unmounted when the test ends.
struct SmallDisk {
  fs::path path;
  fs::path previous;
  bool mounted = false;

  SmallDisk(const fs::path& at, const char* size) : path(at), previous(fs::current_path()) {
    fs::create_directory(path);
    const std::string options = std::string("size=") + size;
    mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (mounted) fs::current_path(path);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  ~SmallDisk() {
    if (!mounted) return;
    fs::current_path(previous);
    ::umount2(path.c_str(), MNT_DETACH);
  }
};

// The road and town in the first cell (aa); in the second (ba) one road of 6000
// points, whose point lines (about 78 KiB) do not fit on the disk.
program_fixture::Tile tile_with_a_large_second_cell() {
  program_fixture::Tile tile = program_fixture::road_and_town_tile();
  tile.points.push_back({0xFF, 1990000, 250000});
  tile.points.push_back({10, 1990100, 250000});
  for (int i = 2; i < 6000; ++i) {
    tile.points.push_back({0, 1990000 + i % 500 * 100, 250000 + i / 500 * 1000});
  }
  return tile;
}

TEST(SmallDisk, FullDiskKeepsTheLogsHeadLinesAndFinishedCells) {
  const std::string tile = program_fixture::tile_bytes(tile_with_a_large_second_cell());
  const WholeRun reference = whole_run::convert_whole_tile(tile, 3);
  ASSERT_EQ(reference.status, 0);
  ASSERT_GT(reference.files.at("DEFGHba.dmf").size(), 64u * 1024);

  ScratchFolder scratch;
  fs::create_directory("maps");
  program_fixture::write_file("maps/ABCDEFGH.MAP", tile);
  SmallDisk disk(scratch.path / "disk", "64k");
  if (!disk.mounted) GTEST_SKIP() << "no memory file system may be mounted here";
  Console console = make_console();
  KeyScript keys{console};
  whole_run::set_up(keys, "../maps/").type("\r").type(" ").type(" ").type(" ");
  const WholeRun run = whole_run::run_typed_ahead(console);

  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.keys_left, 0u);
  whole_run::expect_error_display(run.snapshots.back(), kDiskFull, 40);
  EXPECT_EQ(run.files.at("DEFGHaa.dmf"), reference.files.at("DEFGHaa.dmf"));
  const std::string& cut_short = run.files.at("DEFGHba.dmf");
  EXPECT_LT(cut_short.size(), reference.files.at("DEFGHba.dmf").size());
  EXPECT_EQ(cut_short, reference.files.at("DEFGHba.dmf").substr(0, cut_short.size()));
  EXPECT_EQ(run.files.at("DEFGH.log"),
            program_fixture::first_lines(reference.files.at("DEFGH.log"), 3));
  EXPECT_EQ(run.files.size(), 3u);
}

}  // namespace

// A stop signal in the middle of an import: whole tiles only, and nothing else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "e2e/program_fixture.h"
#include "gis/generated_lines.h"
#include "gis/gis_fixture.h"

namespace {

using namespace gis_fixture;

// Starts the import, sends SIGINT after the delay; returns the exit status, or
// -SIGINT when the signal ended the program by its default action.
int import_stopped_after(std::chrono::milliseconds delay, const fs::path& folder) {
  const pid_t child = fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) _exit(127);
    const int null_device = open("/dev/null", O_RDWR);
    dup2(null_device, STDOUT_FILENO);
    dup2(null_device, STDERR_FILENO);
    execl(DCW_BINARY, DCW_BINARY, "import", "-o", "tiles", "--layer", "lines=RD", "lines.geojson",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(delay);
  kill(child, SIGINT);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) return -SIGINT;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ImportStop, SigintLeavesOnlyWholeTiles) {
  program_fixture::ScratchFolder scratch;
  generated_lines::LinesLayout layout;
  layout.lines = 200;
  layout.points_per_line = 3000;
  ASSERT_GT(generated_lines::write_generated_lines("lines.geojson", layout), 0);
  int stopped = 0;
  for (const int milliseconds : {100, 200, 300, 400, 500, 600, 700, 800, 900}) {
    SCOPED_TRACE(milliseconds);
    fs::remove_all(scratch.path / "tiles");
    const int status = import_stopped_after(std::chrono::milliseconds(milliseconds), scratch.path);
    // Ended by the signal itself: it came before the import took the stop
    // signals (nothing made yet) or after it let them go at the end (every tile
    // written). Whole tiles or none either way, as after a stop.
    if (status != -SIGINT) {
      ASSERT_TRUE(status == 130 || status == 0) << status;
      stopped += status == 130 ? 1 : 0;
    }
    if (!fs::exists(scratch.path / "tiles")) continue;
    for (const auto& entry : fs::directory_iterator(scratch.path / "tiles")) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name.starts_with("DCW") && name.ends_with(".MAP")) << name;
    }
    read_tiles(scratch.path / "tiles");  // each file the size its header gives
  }
  EXPECT_GT(stopped, 0) << "no run was stopped: the import is too quick for the delays";
}

}  // namespace

// The interactive program when a target's name is not a file it may write: a
// FIFO (with no reader, or with one), a link to a device. The run-time error
// "Path/File access error" comes at once, and the name is left as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/fatal_error.h"
#include "robustness/whole_run.h"

namespace {

namespace fs = std::filesystem;
using program_fixture::ScratchFolder;

TEST(TargetNotAFile, AFifoOrADeviceUnderATargetsNameIsRefusedAtOnce) {
  struct Case {
    const char* name;
    const char* kind;
    int cells_before;  // cells whose key wait comes before the error
    int message_row;
  };
  const Case cases[] = {{"DEFGHba.dmf", "fifo", 1, 40},
                        {"DEFGHba.dmf", "fifo with a reader", 1, 40},
                        {"DEFGH.log", "fifo", 0, 14},
                        {"DEFGHba.dmf", "device", 1, 40}};
  const std::string tile = program_fixture::tile_bytes(program_fixture::road_and_town_tile());
  for (const Case& example : cases) {
    SCOPED_TRACE(std::string(example.name) + ": " + example.kind);
    ScratchFolder scratch;
    program_fixture::write_file("ABCDEFGH.MAP", tile);
    int reader = -1;
    if (std::string(example.kind) == "device") {
      fs::create_symlink("/dev/null", example.name);
    } else {
      ASSERT_EQ(::mkfifo(example.name, 0600), 0);
      if (std::string(example.kind) != "fifo") reader = ::open(example.name, O_RDONLY | O_NONBLOCK);
    }
    ::alarm(10);  // ends the test should an open wait
    Console console = make_console();
    program_fixture::KeyScript keys{console};
    whole_run::set_up(keys).type("\r").type(" ");
    keys.type(std::string(static_cast<size_t>(example.cells_before), ' ')).type(" ");
    const whole_run::WholeRun run = whole_run::run_typed_ahead(console);
    ::alarm(0);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.keys_left, 0u);
    ASSERT_FALSE(run.snapshots.empty());
    whole_run::expect_error_display(run.snapshots.back(), kPathFileAccessError,
                                    example.message_row);
    if (reader >= 0) {
      char byte;
      EXPECT_EQ(::read(reader, &byte, 1), 0) << "no byte reaches the FIFO";
      ::close(reader);
    }
  }
}

}  // namespace

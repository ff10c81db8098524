// Windows: a tile whose stem is a device name (its log would be COM1.log, NUL.log)
// is refused before anything is written, with status 2, naming the tile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "batch/batch_fixture.h"

namespace {

namespace fs = std::filesystem;
using program_fixture::ScratchFolder;

TEST(BatchDeviceStems, AStemThatIsADeviceNameIsRefusedBeforeAnythingIsWritten) {
  for (const char* name : {"TLACOM1.MAP", "TLAnul.MAP", "TLACon.MAP"}) {
    SCOPED_TRACE(name);
    ScratchFolder scratch;
    program_fixture::write_file(name,
                                program_fixture::tile_bytes(program_fixture::road_and_town_tile()));
    const batch_fixture::BatchResult result = batch_fixture::batch_run(
        batch_fixture::options_for({name}, 50.0f, 2), scratch.path / "out");
    EXPECT_EQ(result.status, 2);
    const std::string stem = std::string(name).substr(3, std::string(name).find('.') - 3);
    EXPECT_EQ(result.messages, "dcw2dmf: " + std::string(name) + ": its files' stem '" + stem +
                                   "' names a device on this system (" + stem +
                                   ".log); nothing written\n");
    EXPECT_FALSE(fs::exists(scratch.path / "out"));
  }
}

}  // namespace

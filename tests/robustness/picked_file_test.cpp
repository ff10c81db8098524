// The file that a pick opens: the listed file, in the folder that the map folder
// text names, also when the text ends in a name prefix; and a listed tile that is
// no longer a regular file when it is picked (gone, or replaced by a FIFO or a
// folder) ends the run at once, without waiting, with nothing written for it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "driver/fatal_display.h"
#include "driver/per_file_run.h"
#include "robustness/whole_run.h"
#include "ui/feature_screen.h"

namespace {

namespace fs = std::filesystem;
using program_fixture::KeyScript;
using program_fixture::padded;
using program_fixture::ScratchFolder;
using whole_run::WholeRun;

std::string road_tile_bytes() {
  return program_fixture::tile_bytes(program_fixture::road_and_town_tile());
}

// A whole run with the folder reply, converting the one tile of "tiles/".
WholeRun convert_from_tiles(const std::string& folder_reply) {
  ScratchFolder scratch;
  fs::create_directory("tiles");
  program_fixture::write_file("tiles/ABCDEFGH.MAP", road_tile_bytes());
  program_fixture::write_file("tiles/ABCDEFGH.TXT", "not listed");
  Console console = make_console();
  KeyScript keys{console};
  whole_run::convert_first_then_stop(whole_run::set_up(keys, folder_reply), 3);
  return whole_run::run_typed_ahead(console);
}

// The picker lists the same tile for the folder and for a prefix of its names;
// converting it gives the same files, and the same screens at every key wait
// after the folder prompt (whose waits are one per key of the reply).
TEST(PickedFile, NamePrefixConvertsTheListedTile) {
  const std::string folder = "tiles/";
  const WholeRun whole_folder = convert_from_tiles(folder);
  ASSERT_EQ(whole_folder.status, 0);
  ASSERT_EQ(whole_folder.files.size(), 4u);
  for (const std::string reply : {"tiles/ABC", "c:tiles\\abcdefgh", "tiles/A?C*"}) {
    SCOPED_TRACE(reply);
    const WholeRun prefixed = convert_from_tiles(reply);
    EXPECT_EQ(prefixed.status, 0);
    EXPECT_EQ(prefixed.keys_left, 0u);
    EXPECT_EQ(prefixed.files, whole_folder.files);
    const size_t after_prompt = reply.size() + 1, after_folder_prompt = folder.size() + 1;
    ASSERT_EQ(prefixed.snapshots.size() - after_prompt,
              whole_folder.snapshots.size() - after_folder_prompt);
    for (size_t wait = 0; wait + after_prompt < prefixed.snapshots.size(); ++wait) {
      EXPECT_EQ(prefixed.snapshots[wait + after_prompt].lines,
                whole_folder.snapshots[wait + after_folder_prompt].lines)
          << "key wait " << wait << " after the folder prompt";
    }
  }
}

enum class Change { removed, fifo, folder };

struct ChangedTile {
  const char* name;
  Change change;
  const char* message;
};

void change_tile(Change change, const std::string& name) {
  fs::remove(name);
  if (change == Change::fifo) {
    ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
  }
  if (change == Change::folder) fs::create_directory(name);
}

// The run after the pick as the driver makes it: the per-file run, and for a
// run-time error the error display. Returns the error's message.
std::string convert_picked(Console& console, const PickedEntry& entry) {
  const ConversionSettings settings{default_colour_table(), 50.0f};
  PolylineState polyline_state;
  try {
    convert_source_map(console, "c:", entry, settings, polyline_state, whole_run::kClock);
  } catch (const FatalError& error) {
    push_keys(console, " ");
    show_fatal_error(console, error);
    return error.what();
  }
  return "(no run-time error)";
}

// The tile is listed, then changed before the per-file run opens it. The alarm
// ends the test should the open wait for a writer of the FIFO.
TEST(PickedFile, TileGoneOrNotARegularFileWhenItIsOpened) {
  const ChangedTile cases[] = {
      {"removed after the listing", Change::removed, kFileNotFound},
      {"replaced by a FIFO without a writer", Change::fifo, kPathFileAccessError},
      {"replaced by a folder", Change::folder, kPathFileAccessError},
  };
  const std::string stale = "left by an earlier run\r\n";
  for (const ChangedTile& changed : cases) {
    SCOPED_TRACE(changed.name);
    ScratchFolder scratch;
    program_fixture::write_file("ABCDEFGH.MAP", road_tile_bytes());
    for (const char* name : {"DEFGHaa.dmf", "DEFGH.log"}) program_fixture::write_file(name, stale);
    Console console = make_console();
    push_keys(console, "\r");
    PickerState picker;
    const PickedEntry entry = pick_source_map(console, picker, "c:");
    ASSERT_EQ(entry.entry_text, "ABCDEFGH.MAP");
    change_tile(changed.change, "ABCDEFGH.MAP");

    ::alarm(10);
    EXPECT_EQ(convert_picked(console, entry), changed.message);
    ::alarm(0);
    EXPECT_TRUE(console.keys.empty());
    ASSERT_EQ(console.snapshots.size(), 2u);
    const ScreenSnapshot& shown = console.snapshots.back();
    EXPECT_EQ(shown.rows, 43);
    EXPECT_EQ(shown.lines[0], padded("ABCDEFGH.MAP      STOP", 80));
    EXPECT_EQ(shown.lines[1], padded("USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE", 80));
    EXPECT_EQ(shown.lines[2], padded("", 80));
    whole_run::expect_error_display(shown, changed.message, 4);
    for (int row = 7; row <= 43; ++row) {
      EXPECT_EQ(shown.lines[static_cast<size_t>(row - 1)], padded("", 80)) << "row " << row;
    }
    const std::map<std::string, std::string> untouched = {{"DEFGHaa.dmf", stale},
                                                          {"DEFGH.log", stale}};
    EXPECT_EQ(whole_run::written_files(), untouched);
  }
}

}  // namespace

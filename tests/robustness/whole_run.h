#pragma once
// Whole-program runs on a headless console for the fault tests: the keys of a
// run typed ahead, the files the run left in the current folder, and the
// run-time error display as the last key wait showed it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "driver/run_program.h"
#include "e2e/program_fixture.h"

namespace whole_run {

namespace fs = std::filesystem;
using program_fixture::KeyScript;
using program_fixture::padded;

inline const CalendarClock kClock{true, "12-23-2026", "09:53:07"};

// Up to the picker: the folder reply, the introduction key, Enter on the
// feature rows and the radius.
inline KeyScript& set_up(KeyScript& keys, const std::string& folder_reply = "",
                         const std::string& radius = "50") {
  return keys.type(folder_reply + "\r").type(" ").type("\r").type(radius + "\r");
}

// A whole conversion of the first listed source map with a key for each of its
// cells, then STOP: the picker's highlight stands on it after the conversion
// when the folder holds one source map.
inline KeyScript& convert_first_then_stop(KeyScript& keys, int cells) {
  return keys.type("\r")
      .type(" ")
      .type(std::string(static_cast<size_t>(cells), ' '))
      .type(" ")
      .type("\r");
}

// The target map files and processing logs in a folder, by name.
inline std::map<std::string, std::string> written_files(const fs::path& folder = ".") {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".dmf" && extension != ".log")) continue;
    files[entry.path().filename().string()] = program_fixture::read_file(entry.path());
  }
  return files;
}

struct WholeRun {
  int status = -1;
  std::vector<ScreenSnapshot> snapshots;
  std::map<std::string, std::string> files;  // written_files() after the run
  size_t keys_left = 0;
};

// Runs the program on the console with its keys typed ahead, in the current folder.
inline WholeRun run_typed_ahead(Console& console) {
  WholeRun run;
  run.status = run_program(console, kClock);
  run.snapshots = console.snapshots;
  run.files = written_files();
  run.keys_left = console.keys.size();
  return run;
}

// A whole conversion of the tile (as ABCDEFGH.MAP) at the radius 50 in a
// scratch folder of its own, from the folder prompt to STOP.
inline WholeRun convert_whole_tile(const std::string& map_bytes, int cells) {
  program_fixture::ScratchFolder scratch;
  program_fixture::write_file("ABCDEFGH.MAP", map_bytes);
  Console console = make_console();
  KeyScript keys{console};
  convert_first_then_stop(set_up(keys), cells);
  return run_typed_ahead(console);
}

// A run of the tile (as ABCDEFGH.MAP) at the radius 50 in a scratch folder of
// its own that ends in a run-time error: the keys up to the picker, the pick,
// the summary's key, a key for each cell whose wait comes before the error, and
// the error display's key.
inline WholeRun convert_until_fault(const std::string& map_bytes, int cells_before_fault) {
  program_fixture::ScratchFolder scratch;
  program_fixture::write_file("ABCDEFGH.MAP", map_bytes);
  Console console = make_console();
  KeyScript keys{console};
  set_up(keys).type("\r").type(" ");
  keys.type(std::string(static_cast<size_t>(cells_before_fault), ' ')).type(" ");
  return run_typed_ahead(console);
}

// The run-time error display: the message row with its module and location,
// an empty row, and the row that asks for a key with the cursor after it.
inline void expect_error_display(const ScreenSnapshot& shown, const std::string& message,
                                 int message_row) {
  const std::string row = shown.lines.at(static_cast<size_t>(message_row - 1));
  EXPECT_TRUE(std::regex_match(
      row, std::regex(message + " in module DCW2DMF at address [0-9A-F]{4}:[0-9A-F]{4} *")))
      << "[" << row << "]";
  EXPECT_EQ(shown.lines.at(static_cast<size_t>(message_row)), padded("", 80));
  EXPECT_EQ(shown.lines.at(static_cast<size_t>(message_row + 1)),
            padded("Hit any key to return to system", 80));
  EXPECT_EQ(shown.cursor_row, message_row + 2);
  EXPECT_EQ(shown.cursor_column, 32);
}

}  // namespace whole_run

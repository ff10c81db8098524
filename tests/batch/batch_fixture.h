#pragma once
// Shared by the batch tests: tiles in a folder converted by the interactive
// program on a headless console (the reference) and by the batch, with the files
// each leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/batch_run.h"
#include "batch/batch_tiles.h"
#include "demo/demo_tiles.h"
#include "driver/run_program.h"
#include "e2e/program_fixture.h"
#include "grid/grid_planner.h"
#include "platform/fatal_error.h"
#include "robustness/whole_run.h"
#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"

namespace batch_fixture {

namespace fs = std::filesystem;
using program_fixture::KeyScript;
using whole_run::kClock;
using Files = std::map<std::string, std::string>;

// The three demo tiles, made into the folder.
inline void write_demo_tiles(const fs::path& folder) {
  fs::create_directories(folder);
  for (const DemoTileSpec& layout : demo_tile_specs()) {
    write_demo_tile(layout, (folder / layout.file_name).string());
  }
}

// The cell key waits of a tile's per-file run at the radius.
inline int cells_of(const fs::path& tile, float radius) {
  return cell_count_of(tile.string(), radius);
}

// The keys of the feature screen after its introduction, Enter included.
struct FeatureKeys {
  std::vector<std::string> keys;  // each one key: one character, or "\0" + scan code
};

inline FeatureKeys enter_only() {
  return {{"\r"}};
}

// The interactive program over every source map of the folder, picked one after
// the other in the picker's order, then STOP: the target map files and logs it
// writes into the folder (the current folder of the run). A run that is to end
// in a run-time error (status 1) has keys left over.
inline Files interactive_run(const fs::path& folder, const std::string& radius,
                             const FeatureKeys& features = enter_only(), int expected_status = 0) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  Console console = make_console();
  console.record_snapshots = false;
  KeyScript keys{console};
  keys.type("\r").type(" ");
  for (const std::string& key : features.keys.empty() ? enter_only().keys : features.keys) {
    if (key.size() == 2)
      keys.extended(static_cast<uint8_t>(key[1]));
    else
      keys.type(key);
  }
  keys.type(radius + "\r");
  std::vector<fs::path> tiles;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".MAP" || extension == ".map") tiles.push_back(entry.path());
  }
  std::sort(tiles.begin(), tiles.end());  // the picker's order: by name
  for (const fs::path& tile : tiles) {
    keys.type("\r").type(" ");
    keys.type(std::string(static_cast<size_t>(cells_of(tile, std::stof(radius))), ' '));
    keys.type(" ");
  }
  keys.type("\r");  // the highlight stands on STOP after the last tile
  const int status = run_program(console, kClock);
  EXPECT_EQ(status, expected_status);
  if (expected_status == 0) {
    EXPECT_EQ(console.keys.size(), 0u);
  }
  Files files = whole_run::written_files();
  fs::current_path(previous);
  return files;
}

struct BatchResult {
  int status = -1;
  std::string messages;  // what the batch wrote on its messages stream
  Files files;
};

// What was written into a temporary file (std::tmpfile), which is closed.
inline std::string read_back(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char bytes[4096];
  for (size_t got; (got = std::fread(bytes, 1, sizeof bytes, file)) > 0;) text.append(bytes, got);
  std::fclose(file);
  return text;
}

// The batch in-process, its messages gathered, its files read from the output
// folder; quiet (-q) unless told otherwise.
inline BatchResult batch_run(BatchOptions options, const fs::path& output, bool quiet = true) {
  options.output_folder = output.string();
  options.quiet = quiet;
  BatchContext context;
  context.clock = kClock;
  context.messages = std::tmpfile();
  EXPECT_NE(context.messages, nullptr);
  BatchResult result;
  result.status = run_batch(options, context);
  result.messages = read_back(context.messages);
  if (fs::is_directory(output)) result.files = whole_run::written_files(output);
  return result;
}

inline BatchOptions options_for(const std::vector<std::string>& operands, float radius, int jobs) {
  BatchOptions options;
  options.operands = operands;
  options.radius = radius;
  options.jobs = jobs;
  options.colours = default_batch_colours();
  return options;
}

// Every entry of the folder, a regular file by its bytes, anything else by its
// kind: the whole folder, temporary files and the lock file included.
inline Files whole_folder(const fs::path& folder) {
  Files entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    entries[entry.path().filename().string()] =
        entry.is_regular_file() ? program_fixture::read_file(entry.path()) : "(not a file)";
  }
  return entries;
}

// Whole files compared, each named when it differs.
inline void expect_same_files(const Files& expected, const Files& actual) {
  EXPECT_EQ(expected.size(), actual.size());
  for (const auto& [name, bytes] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end()) {
      ADD_FAILURE() << name << " not written";
      continue;
    }
    EXPECT_TRUE(found->second == bytes) << name << " differs";
  }
}

}  // namespace batch_fixture

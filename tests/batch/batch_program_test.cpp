// The built program's command line: what it prints, on which stream, and its
// exit statuses, with standard input and output not a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "batch/batch_fixture.h"
#include "batch/help_text.h"
#include "batch/program_binary.h"
#include "overview/tile_overview.h"

namespace {

using batch_fixture::run_program_binary;
using program_fixture::ScratchFolder;
namespace fs = std::filesystem;

TEST(BatchProgram, HelpAndVersionOnStandardOutput) {
  ScratchFolder scratch;
  for (const char* help : {"--help", "-h"}) {
    const batch_fixture::ProgramRun run = run_program_binary({help}, scratch.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, help_text());
    EXPECT_EQ(run.err, "");
  }
  const batch_fixture::ProgramRun version = run_program_binary({"--version"}, scratch.path);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "dcw2dmf 1.2\n");
  EXPECT_EQ(version.err, "");
}

// The batch's guide (docs/batch.md, linked from the README) quotes the help
// text whole, indented as a block.
TEST(BatchProgram, TheBatchGuideQuotesTheHelpText) {
  std::string quoted;
  std::string_view text = help_text();
  while (!text.empty()) {
    const std::string_view line = text.substr(0, text.find('\n') + 1);
    quoted += line == "\n" ? "\n" : "    " + std::string(line);
    text.remove_prefix(line.size());
  }
  const std::string guide =
      program_fixture::read_file(fs::path(DCW_SOURCE_DIR) / "docs" / "batch.md");
  EXPECT_NE(guide.find("What `dcw2dmf --help` prints:\n\n" + quoted), std::string::npos);
}

TEST(BatchProgram, AUsageErrorIsOneLineAndTheHintWithStatusTwo) {
  ScratchFolder scratch;
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"tiles"},
       "dcw2dmf: unknown command 'tiles' (the commands are convert, info, import and export)\n"},
      {{"--frobnicate"}, "dcw2dmf: unknown option '--frobnicate'\n"},
      {{"convert"}, "dcw2dmf: convert: no tile or folder given\n"},
      {{"info", "--radius"}, "dcw2dmf: option '--radius' needs a value\n"},
      {{"convert", "-r", "51", "x"}, "dcw2dmf: radius '51' is not between 5 and 50\n"},
      {{"convert", "-j", "x", "x"}, "dcw2dmf: jobs 'x' is not a number from 1 to 1024\n"},
  };
  for (const auto& [arguments, line] : cases) {
    const batch_fixture::ProgramRun run = run_program_binary(arguments, scratch.path);
    EXPECT_EQ(run.status, 2) << line;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, line + "Try 'dcw2dmf --help' for more information.\n");
  }
  const batch_fixture::ProgramRun missing =
      run_program_binary({"convert", "-o", "out", "nothing.map"}, scratch.path);
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "dcw2dmf: nothing.map: No such file or directory\n");
  EXPECT_FALSE(fs::exists(scratch.path / "out"));
}

// No terminal anywhere: the batch converts, writes nothing on standard output,
// draws no progress line, and ends with its summary line on standard error.
TEST(BatchProgram, ConvertsWithoutATerminalIntoANewFolder) {
  ScratchFolder scratch;
  batch_fixture::write_demo_tiles("demo");
  const batch_fixture::ProgramRun run =
      run_program_binary({"convert", "-r", "30", "-o", "made/here", "demo"}, scratch.path);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string prefix = "dcw2dmf: 3 tiles, 51 cells, 54 files written, ";
  EXPECT_EQ(run.err.substr(0, prefix.size()), prefix) << run.err;
  EXPECT_TRUE(run.err.ends_with(" s\n")) << run.err;
  EXPECT_EQ(run.err.find('\r'), std::string::npos);
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos);

  // The same files as the batch run in-process (held against the interactive
  // program there), but for the log's date and time, read from the clock here.
  const batch_fixture::BatchResult reference = batch_fixture::batch_run(
      batch_fixture::options_for({"demo"}, 30.0f, 1), scratch.path / "reference");
  const batch_fixture::Files made = whole_run::written_files(scratch.path / "made/here");
  ASSERT_EQ(made.size(), reference.files.size());
  for (const auto& [name, bytes] : reference.files) {
    if (name.ends_with(".log")) {
      const size_t head_end = bytes.find("\r\n");
      EXPECT_EQ(made.at(name).substr(head_end), bytes.substr(head_end)) << name;
      EXPECT_EQ(made.at(name).substr(0, 42), bytes.substr(0, 42)) << name;
    } else {
      EXPECT_TRUE(made.at(name) == bytes) << name;
    }
  }

  const batch_fixture::ProgramRun quiet =
      run_program_binary({"convert", "-q", "-r", "30", "-o", "made/here", "demo"}, scratch.path);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "");
}

// A FIFO named as a tile is refused at once, like any file that is not a tile,
// instead of waiting for a writer.
TEST(BatchProgram, AFifoIsRefusedWithoutWaiting) {
  ScratchFolder scratch;
  ASSERT_EQ(::mkfifo("pipe.map", 0600), 0);
  const batch_fixture::ProgramRun run =
      run_program_binary({"convert", "-o", "out", "pipe.map"}, scratch.path);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "dcw2dmf: pipe.map: not a regular file\n");
  EXPECT_FALSE(fs::exists(scratch.path / "out"));
}

// --overview: beside each tile's log a picture of the tile, the very picture the
// overview writer draws for that tile, radius and colour table.
TEST(BatchProgram, OverviewPictureBesideEachLog) {
  ScratchFolder scratch;
  batch_fixture::write_demo_tiles("demo");
  const batch_fixture::ProgramRun run = run_program_binary(
      {"convert", "-q", "--overview", "-r", "30", "-o", "out", "demo"}, scratch.path);
  ASSERT_EQ(run.status, 0) << run.err;
  const BatchOptions defaults = batch_fixture::options_for({"demo"}, 30.0f, 1);
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(scratch.path / "demo")) {
    const std::string tile = entry.path().filename().string();
    if (!tile.ends_with(".MAP")) continue;
    const std::string stem = tile.substr(3, tile.find('.') - 3);
    ASSERT_TRUE(fs::exists(scratch.path / "out" / (stem + ".log"))) << stem;
    const fs::path expected = scratch.path / (stem + ".expected.png");
    write_tile_overview(expected.string(), entry.path().string(), defaults.colours, 30.0f, stem,
                        read_clock(CalendarClock{}).date);
    EXPECT_TRUE(program_fixture::read_file(scratch.path / "out" / (stem + ".png")) ==
                program_fixture::read_file(expected))
        << stem;
    ++pictures;
  }
  EXPECT_EQ(pictures, 3);
}

}  // namespace

// The built program killed outright (SIGKILL, which no handler sees) at a cell's
// key wait: the processing log on disk holds its head lines and the line of
// every finished cell, as they were written.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"
#include "e2e/tmux_pane.h"
#include "robustness/whole_run.h"

namespace {

using program_fixture::ScratchFolder;
using tmux_pane::TmuxPane;

TEST(KilledRun, LogKeepsTheHeadLinesAndEveryFinishedCell) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  const std::string tile = program_fixture::tile_bytes(program_fixture::road_and_town_tile());
  const whole_run::WholeRun reference = whole_run::convert_whole_tile(tile, 3);
  ASSERT_EQ(reference.status, 0);

  ScratchFolder scratch;
  program_fixture::write_file(scratch.path / "ABCDEFGH.MAP", tile);
  TmuxPane pane(scratch.path, tmux_pane::program_command());
  tmux_pane::reach_summary(pane, "50");
  pane.send({"Space", "Space"});  // the summary, then the first cell's wait
  ASSERT_TRUE(tmux_pane::wait_until([&] {
    const std::vector<std::string> rows = pane.capture();
    return rows.size() >= 43 && rows[42].rfind("File:DEFGHba.dmf ", 0) == 0;
  })) << "the second cell's key wait did not come";
  const pid_t pid = tmux_pane::program_pid(scratch.path);
  ASSERT_GT(pid, 0);
  ::kill(pid, SIGKILL);
  ASSERT_TRUE(tmux_pane::wait_for_status(scratch.path)) << "the program did not end";
  EXPECT_EQ(tmux_pane::status_of(scratch.path), "EXIT=137");

  const std::map<std::string, std::string> files = whole_run::written_files(scratch.path);
  EXPECT_EQ(files.count("DEFGHaa.dmf") ? files.at("DEFGHaa.dmf") : "(missing)",
            reference.files.at("DEFGHaa.dmf"));
  ASSERT_EQ(files.count("DEFGH.log"), 1u);
  const std::string& log = files.at("DEFGH.log");
  const std::string& reference_log = reference.files.at("DEFGH.log");
  // The head line's date and time are the machine's: the rest is compared whole.
  ASSERT_EQ(log.find("\r\n"), 64u);
  EXPECT_EQ(log.substr(0, 42), reference_log.substr(0, 42));
  EXPECT_EQ(log.substr(64), program_fixture::first_lines(reference_log, 3).substr(64));
}

}  // namespace

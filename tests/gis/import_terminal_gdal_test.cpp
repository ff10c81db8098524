// dcw2dmf import on a real terminal (a tmux pane): the progress line drawn on
// standard error while the tiles are written, cleared before the summary.
#include <gtest/gtest.h>

#include "e2e/program_fixture.h"
#include "e2e/tmux_pane.h"
#include "gis/generated_lines.h"

namespace {

namespace fs = std::filesystem;

// Checks the raw bytes the import sends to a terminal, since a captured screen no longer shows a
// line that was drawn and then cleared. The pane's output is copied to a file, which is searched
// by position. The copy must be attached before the go file is written, or the first output could
// be missed.
TEST(ImportTerminal, TheProgressLineIsDrawnOnATerminalAndClearedBeforeTheSummary) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  program_fixture::ScratchFolder scratch;
  generated_lines::LinesLayout layout;
  layout.lines = 100;
  layout.points_per_line = 1000;
  ASSERT_GT(generated_lines::write_generated_lines("lines.geojson", layout), 0);
  // The loop holds the import back until go exists, and the final sleep keeps the pane alive after
  // the import ends so that it can still be captured.
  const std::string command = std::string("while [ ! -f go ]; do sleep 0.05; done; \"") +
                              DCW_BINARY +
                              "\" import -o tiles --layer lines=RD lines.geojson; echo EXIT=$? > "
                              "status; exec sleep 60";
  tmux_pane::TmuxPane pane(scratch.path, command);
  tmux_pane::run_command({"tmux", "-L", pane.socket, "pipe-pane", "-t", "run",
                          "cat > '" + (scratch.path / "raw").string() + "'"},
                         false);
  program_fixture::write_file(scratch.path / "go", "");
  ASSERT_TRUE(tmux_pane::wait_for_status(scratch.path));
  EXPECT_EQ(tmux_pane::status_of(scratch.path), "EXIT=0");
  pane.settled_capture();
  pane.kill_server();
  const std::string raw = program_fixture::read_file(scratch.path / "raw");
  EXPECT_NE(raw.find("\rwriting DCW"), std::string::npos) << raw.substr(0, 200);
  EXPECT_NE(raw.find(".MAP  tile 1/"), std::string::npos);
  // The last clear is the one that counts: progress text may stand before it but not after it.
  const size_t cleared = raw.rfind("\r\x1b[K");
  ASSERT_NE(cleared, std::string::npos);
  EXPECT_EQ(raw.find("writing", cleared), std::string::npos) << "nothing drawn after the clear";
  EXPECT_NE(raw.find("dcw2dmf: 1 source, 100 features read", cleared), std::string::npos);
}

}  // namespace

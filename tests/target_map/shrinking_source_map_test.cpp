// A source map cut short in the middle of a cell's point pass or label pass: the
// passes go on with zeros past the file's new end, and the cell holds exactly
// what it holds for the file with zeros from the cut on.
//
// The cut comes at a chosen moment without any hook in the passes: the cell is
// written into a FIFO that holds one page, so the target map file's first flush
// (after 64 KiB of lines, in the middle of a pass) waits for the test's reader of
// the FIFO, which cuts the source map when the first bytes arrive and only then
// takes the rest. The pass reads its further records after the cut.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "target_map/pass_run.h"

namespace {

namespace fs = std::filesystem;
using pass_run::at;
using pass_run::PassRun;
namespace bytes = source_map_bytes;

struct CutRun {
  std::string text;  // what the passes wrote
  bool cut = false;  // the cut came before the passes ended
};

// Runs the three passes of the test cell into the FIFO; the map is cut to cut
// bytes at the first flush.
CutRun run_cell_cut_at_first_flush(PassRun& run, const std::string& map_name, int64_t cut) {
  CutRun result;
  const GridCell cell = pass_run::test_cell();
  if (::mkfifo("cell.fifo", 0644) != 0) return result;
  const int read_end = ::open("cell.fifo", O_RDONLY | O_NONBLOCK);
  if (read_end < 0) return result;
  ::fcntl(read_end, F_SETPIPE_SZ, 4096);
  TextFile file;  // opened here: create_text_file refuses whatever is not a regular file
  file.fd = ::open("cell.fifo", O_WRONLY | O_CLOEXEC);
  file.name = "cell.fifo";
  ::fcntl(read_end, F_SETFL, 0);
  std::thread drain([&] {
    char chunk[4096];
    for (;;) {
      const ssize_t got = ::read(read_end, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;
      if (!result.cut) {
        fs::resize_file(map_name, static_cast<uintmax_t>(cut));
        result.cut = true;
      }
      result.text.append(chunk, static_cast<std::size_t>(got));
    }
  });
  try {
    TextSink sink{&file, 0};
    extract_vectors(cell, run.reader, run.header.point_count, sink, run.colours, run.console,
                    run.state);
    extract_labels(cell, run.reader, sink, run.header.label_count_low, run.console);
    extract_trailing(cell, run.reader, sink, run.console);
    close_text_file(file);
  } catch (...) {
    ADD_FAILURE() << "the passes ended in an error";
  }
  file = TextFile();  // closed on every path, so that the drain sees the end
  drain.join();
  ::close(read_end);
  return result;
}

// The cell over the file with zeros from the cut on, as an unchanged file.
std::string cell_of_zeroed_file(std::string map, int64_t cut) {
  const auto from = static_cast<std::size_t>(cut);
  map.replace(from, std::string::npos, map.size() - from, '\0');
  PassRun run;
  run.open_map(map);
  return run.run_cell(pass_run::test_cell()).text;
}

void check_cut(const std::string& map, int64_t cut) {
  const std::string expected = cell_of_zeroed_file(map, cut);
  PassRun run;
  run.open_map(map);
  ASSERT_NE(run.reader.mapping, nullptr);
  const CutRun cut_run = run_cell_cut_at_first_flush(run, "source.map", cut);
  EXPECT_TRUE(cut_run.cut);
  EXPECT_EQ(fs::file_size("source.map"), static_cast<uintmax_t>(cut));
  EXPECT_EQ(cut_run.text.size(), expected.size());
  EXPECT_TRUE(cut_run.text == expected) << "the cell differs from that of the zeroed file";
  EXPECT_NE(expected, cell_of_zeroed_file(map, static_cast<int64_t>(map.size())))
      << "the cut must change the cell";
}

// 20000 points of one road polyline in the cell (13 bytes a point line: the
// first flush comes near the 5000th), cut at the 15000th point record.
TEST(ShrinkingSourceMap, CutInTheMiddleOfThePointPass) {
  constexpr int kPoints = 20000;
  std::string records = bytes::polyline(3, {at(100, 100), at(200, 100)});
  for (int i = 2; i < kPoints; ++i) {
    records += bytes::continuation({at(100 + i % 600 * 100, 100 + i / 600 * 1000)});
  }
  const std::string map = bytes::header({pass_run::kLeft, pass_run::kTop, kPoints, 0}) + records +
                          bytes::trailing(at(300, 300), "AFTER");
  check_cut(map, 256 + 10 * 15000 + 3);
}

// 6000 labels in the cell (about 30 bytes a label line: the first flush comes
// near the 2000th), cut at the 4000th label record.
TEST(ShrinkingSourceMap, CutInTheMiddleOfTheLabelPass) {
  constexpr int kLabels = 6000;
  std::string records = bytes::polyline(3, {at(100, 100), at(200, 100), at(300, 200)});
  for (int i = 0; i < kLabels; ++i) {
    records += bytes::label(at(100 + i % 600 * 100, 100 + i / 600 * 1000), static_cast<uint16_t>(i),
                            "Town " + std::to_string(i));
  }
  records += bytes::trailing(at(300, 300), "AFTER");
  const std::string map = bytes::header({pass_run::kLeft, pass_run::kTop, 3, kLabels}) + records;
  check_cut(map, 256 + 30 + 44 * 4000 + 10);
}

}  // namespace

// What the batch checks before it reads a tile's records: the output folder,
// stems that differ only in letter case, and odd tiles, warned of (or refused
// with --strict) and otherwise converted as they are.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/batch_fixture.h"

namespace {

using program_fixture::ScratchFolder;
using program_fixture::Tile;
namespace fs = std::filesystem;

// The batch in-process as the command line runs it without -q: its messages
// without the summary line at their end.
batch_fixture::BatchResult loud_run(const BatchOptions& options, const fs::path& output) {
  batch_fixture::BatchResult result = batch_fixture::batch_run(options, output, false);
  // The summary is taken to begin at the last program prefix. For empty messages the start
  // position wraps round to the largest value, the search finds nothing and the text stays as it
  // is.
  const std::size_t summary = result.messages.rfind("dcw2dmf: ", result.messages.size() - 1);
  // With status 2 the last prefixed line is a refusal, not a summary, so cutting there would lose
  // part of what the tests compare.
  if (result.status != 2 && summary != std::string::npos) result.messages.resize(summary);
  return result;
}

TEST(BatchChecks, OddTilesAreWarnedOfAndConvertedOrRefusedWithStrict) {
  ScratchFolder scratch;
  fs::create_directories("tiles");
  Tile ordinary = program_fixture::road_and_town_tile();
  program_fixture::write_file("tiles/N85W125.MAP", program_fixture::tile_bytes(ordinary));
  // Only the claimed number of points is raised, to 40. That one change accounts for both halves
  // of the warning: the file holds 6 point records, and after 40 claimed ones no label record is
  // left.
  Tile claims = ordinary;
  claims.point_count = 40;
  claims.file_name = "N85W130.MAP";
  program_fixture::write_file("tiles/N85W130.MAP", program_fixture::tile_bytes(claims));
  // The name ends in .MAP, so naming the folder as operand takes this file in too. Its text is 17
  // characters and a newline, the 18 bytes that the warning counts.
  program_fixture::write_file("tiles/README.MAP", "not a tile at all\n");
  // Joining through fs::path gives the expected message the separator of the platform.
  const std::string claimed = (fs::path("tiles") / "N85W130.MAP").string();
  const std::string text = (fs::path("tiles") / "README.MAP").string();
  // The ordinary tile has no line here, so a warning about it would fail the comparison as well.
  const std::string warnings =
      "dcw2dmf: warning: " + claimed +
      ": P is 40 but the file holds 6 point records; L is 1 but the file holds 0 label records "
      "after the points\n"
      "dcw2dmf: warning: " +
      text +
      ": the file's 18 bytes are shorter than a header; edges span 0 by 0 degrees, not 5 by 5\n";
  const BatchOptions options = batch_fixture::options_for({"tiles"}, 50.0f, 3);
  // Run without the last argument, the batch must keep silent about the same odd tiles, yet still
  // convert them with status 0.
  const batch_fixture::BatchResult quiet = batch_fixture::batch_run(options, "quiet");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.messages, "");
  const batch_fixture::BatchResult loud = loud_run(options, "loud");
  EXPECT_EQ(loud.status, 0);
  EXPECT_EQ(loud.messages, warnings);
  // Warnings may change the messages only: both runs must leave the same files. The log of
  // README.MAP is DME.log, since the stem leaves out the first three characters of the name.
  batch_fixture::expect_same_files(quiet.files, loud.files);
  EXPECT_EQ(loud.files.count("DME.log"), 1u) << "the text file is converted as it is";

  BatchOptions strict = options;
  strict.strict = true;
  // Every odd tile gets its own refusal, not just the first, and the ordinary tile beside them is
  // not converted either.
  const batch_fixture::BatchResult refused = loud_run(strict, "strict");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.messages,
            "dcw2dmf: " + claimed +
                ": P is 40 but the file holds 6 point records; L is 1 but the file holds 0 label "
                "records after the points (refused by --strict); nothing written\n"
                "dcw2dmf: " +
                text +
                ": the file's 18 bytes are shorter than a header; edges span 0 by 0 degrees, not "
                "5 by 5 (refused by --strict); nothing written\n");
  // Not even the output folder may be made, which also leaves the name free for the next run.
  EXPECT_FALSE(fs::exists("strict"));
  // The ordinary tile alone passes under the same option, so it is the odd tiles that caused the
  // refusal.
  strict.operands = {"tiles/N85W125.MAP"};
  EXPECT_EQ(loud_run(strict, "strict").status, 0);
}

TEST(BatchChecks, StemsThatDifferOnlyInLetterCaseClash) {
  ScratchFolder scratch;
  fs::create_directories("a");
  fs::create_directories("b");
  const std::string bytes = program_fixture::tile_bytes(program_fixture::road_and_town_tile());
  // Past the first three characters the stems are 'ugand' and 'UGAND', equal once case is folded.
  // The two files lie in separate folders, so they can exist side by side even on a file system
  // that ignores case.
  program_fixture::write_file("a/dcwugand.map", bytes);
  program_fixture::write_file("b/DCWUGAND.MAP", bytes);
  const batch_fixture::BatchResult result =
      batch_fixture::batch_run(batch_fixture::options_for({"a", "b"}, 50.0f, 2), "out");
  EXPECT_EQ(result.status, 2);
  // The message quotes each stem as its file spells it, but gives the clashing names in capitals.
  EXPECT_EQ(result.messages,
            "dcw2dmf: " + (fs::path("a") / "dcwugand.map").string() + " and " +
                (fs::path("b") / "DCWUGAND.MAP").string() +
                " would both write files of the stems 'ugand' and 'UGAND', the same names on a "
                "DOS disk, which folds letter case (UGAND.log, UGANDaa.dmf, ...); nothing "
                "written\n");
  EXPECT_FALSE(fs::exists("out"));
}

// The output folder is checked before any tile is looked at: a missing tile
// after it is not what the message names.
TEST(BatchChecks, AnOutputFolderThatIsAFileIsNamedFirst) {
  ScratchFolder scratch;
  // A plain file holds the name of the output folder, so the folder can be neither used nor made.
  program_fixture::write_file("taken", "");
  const batch_fixture::BatchResult file =
      batch_fixture::batch_run(batch_fixture::options_for({"missing.map"}, 30.0f, 2), "taken");
  EXPECT_EQ(file.status, 2);
  EXPECT_EQ(file.messages, "dcw2dmf: taken: Not a directory\n");
}

TEST(BatchChecks, AnOutputFolderThatRefusesNewFilesIsNamedFirst) {
  ScratchFolder scratch;
  fs::create_directories("locked");
  ::chmod("locked", 0555);
  // Permission bits do not hold root back, so the refusal expected below could not occur.
  if (::access("locked", W_OK) == 0) GTEST_SKIP() << "running as root: every folder is writable";
  const batch_fixture::BatchResult locked =
      batch_fixture::batch_run(batch_fixture::options_for({"missing.map"}, 30.0f, 2), "locked");
  // The operand does not exist here either, so this message also shows that the folder is tried
  // before the tiles.
  EXPECT_EQ(locked.status, 2);
  EXPECT_EQ(locked.messages, "dcw2dmf: locked: Permission denied\n");
  ::chmod("locked", 0755);
}

}  // namespace

// Every input dcw2dmf import refuses: one line naming what is wrong, status 2,
// and nothing written.
#include <gtest/gtest.h>

#include "batch/program_binary.h"
#include "e2e/program_fixture.h"
#include "gis/gis_fixture.h"

namespace {

using namespace gis_fixture;

// Each row runs the program once and compares its whole error output. The checks in the loop are
// EXPECT and not ASSERT, so one wrong message does not hide the rows after it.
TEST(ImportRefusals, EachBadInputIsOneLineAndStatusTwoBeforeAnythingIsWritten) {
  // Nearly all rows name a mapnik-doc file, so without that package the whole test is skipped,
  // including the rows that fail on the arguments alone.
  if (!fs::exists(kMapnikData + "/roads.shp")) GTEST_SKIP() << "mapnik-doc is not installed";
  const std::string roads = kMapnikData + "/roads.shp", places = kMapnikData + "/popplaces.shp";
  const std::string readme = std::string(DCW_SOURCE_DIR) + "/README.md";
  // Follows the message when the command line itself is wrong. Refusals that come from looking at
  // the sources, the filter or the coordinate system stand without it.
  const std::string hint = "Try 'dcw2dmf --help' for more information.\n";
  // The arguments that follow "import -o tiles", and the complete error output expected for them,
  // line ends included.
  struct Refusal {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Each row should have one fault to report. The field and filter rows therefore pass --s_srs, as
  // roads.shp without it is refused for its missing coordinate system, which has its own row. The
  // osm row omits it and still gets the layer message, so a missing layer is reported first. The
  // rows for NOPE and EPSG:999999 quote GDAL and PROJ word for word, so they depend on the wording
  // of those libraries.
  const std::vector<Refusal> refusals = {
      {{}, "dcw2dmf: import: no source given\n" + hint},
      {{roads}, "dcw2dmf: import: nothing to import: give --layer, --labels or --preset\n" + hint},
      {{"--layer", "roads=XX", roads},
       "dcw2dmf: import: unknown feature row 'XX' in --layer (rows: RD, PP, PO, RR, ST, TO)\n" +
           hint},
      {{"--layer", "roads", roads},
       "dcw2dmf: import: --layer needs LAYER=FEATURE[:WHERE], not 'roads'\n" + hint},
      {{"--labels", "popplaces", places},
       "dcw2dmf: import: --labels needs LAYER=FIELD, not 'popplaces'\n" + hint},
      {{"--preset", "tiger", roads},
       "dcw2dmf: import: unknown preset 'tiger' (presets: osm, vpf)\n" + hint},
      {{"--layer", "roads=RD", "--s_srs"},
       "dcw2dmf: import: option '--s_srs' needs a value\n" + hint},
      {{"--bogus", roads}, "dcw2dmf: import: unknown option '--bogus'\n" + hint},
      {{"-q", "--quiet=yes", roads}, "dcw2dmf: import: option '--quiet' takes no value\n" + hint},
      {{"--layer", "roads=RD", "missing.shp"},
       "dcw2dmf: import: cannot open 'missing.shp': no such file or folder\n"},
      {{"--layer", "roads=RD", readme},
       "dcw2dmf: import: cannot open '" + readme + "': not a format GDAL reads\n"},
      {{"--layer", "rivers=ST", "--s_srs", "EPSG:3978", roads},
       "dcw2dmf: import: --layer rivers=ST: no layer 'rivers' in the sources (layers: roads)\n"},
      {{"--labels", "popplaces=NAME", "--s_srs", "EPSG:3978", places},
       "dcw2dmf: import: --labels popplaces=NAME: no field 'NAME' in layer 'popplaces' of " +
           places +
           " (fields: AREA, PERIMETER, POPPLACE_, POPPLACE_I, REGIONNAME, GEONAME, CGNDBKEY, "
           "GENERIC, CONCISE, NTSMAP, SCALE_CAT, POP_CAT)\n"},
      {{"--layer", "roads=RD:NOPE = 1", "--s_srs", "EPSG:3978", roads},
       "dcw2dmf: import: --layer roads=RD:NOPE = 1: the filter 'NOPE = 1' is not good for layer "
       "'roads': \"NOPE\" not recognised as an available field.\n"},
      {{"--layer", "roads=RD", "--s_srs", "EPSG:999999", roads},
       "dcw2dmf: import: --s_srs: unknown coordinate system 'EPSG:999999': PROJ: "
       "proj_create_from_database: crs not found\n"},
      {{"--layer", "roads=RD", roads},
       "dcw2dmf: import: layer 'roads' of " + roads +
           " has no coordinate system and its coordinates are not degrees: give --s_srs\n"},
      {{"--preset", "osm", roads},
       "dcw2dmf: import: --preset osm: none of its layers is in the sources (layers: roads)\n"},
  };
  for (const Refusal& refusal : refusals) {
    // A new folder for each row, so that the check for an empty folder below sees only what this
    // run left behind.
    program_fixture::ScratchFolder scratch;
    std::vector<std::string> arguments = {"import", "-o", "tiles"};
    // The row's arguments must come last: the row that ends in '--s_srs' tests a missing value,
    // and anything added after it would be taken as that value.
    arguments.insert(arguments.end(), refusal.arguments.begin(), refusal.arguments.end());
    const ProgramRun run = run_program_binary(arguments, scratch.path);
    EXPECT_EQ(run.status, 2) << refusal.message;
    EXPECT_EQ(run.err, refusal.message);
    // Not even an empty "tiles" folder may be left, so the refusal has to come before the output
    // folder is made.
    EXPECT_TRUE(fs::is_empty(scratch.path)) << refusal.message;
  }
}

TEST(ImportRefusals, AFilterThatDoesNotParseNamesTheFilter) {
  if (!fs::exists(kMapnikData + "/roads.shp")) GTEST_SKIP() << "mapnik-doc is not installed";
  program_fixture::ScratchFolder scratch;
  const ProgramRun run = run_program_binary({"import", "--layer", "roads=RD:CLASS IN (", "--s_srs",
                                             "EPSG:3978", kMapnikData + "/roads.shp"},
                                            scratch.path);
  EXPECT_EQ(run.status, 2);
  // Only the start is fixed, because what follows is the detail from GDAL's own parser.
  EXPECT_TRUE(
      run.err.starts_with("dcw2dmf: import: --layer roads=RD:CLASS IN (: the filter "
                          "'CLASS IN (' is not good for layer 'roads': SQL Expression "
                          "Parsing Error"))
      << run.err;
  // GDAL's parser message can run over several lines, but the program must still print just one,
  // so exactly one line end is allowed.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(ImportRefusals, AnOutputFolderThatCannotBeMadeIsRefusedAfterTheSourcesAreChecked) {
  if (!fs::exists(kMapnikData + "/roads.shp")) GTEST_SKIP() << "mapnik-doc is not installed";
  program_fixture::ScratchFolder scratch;
  // A plain file where the path needs a folder, so "file/tiles" cannot be created whatever the
  // user's rights are. The other arguments are good, which leaves the output folder as the only
  // thing to refuse.
  std::ofstream("file") << "x";
  const ProgramRun run = run_program_binary({"import", "-o", "file/tiles", "--layer", "roads=RD",
                                             "--s_srs", "EPSG:3978", kMapnikData + "/roads.shp"},
                                            scratch.path);
  EXPECT_EQ(run.status, 2);
  // The path is printed as it was given, followed by the system's text for the error.
  EXPECT_EQ(run.err, "dcw2dmf: import: file/tiles: Not a directory\n");
}

}  // namespace

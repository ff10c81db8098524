// The command line: every option in its long and short forms, the values each
// takes, and every refusal with its message.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

#include "batch/batch_options.h"
#include "batch/help_text.h"
#include "ui/feature_screen.h"

namespace {

// Calls parse_command_line directly on argument vectors and compares the ParsedCommand it returns:
// first the action, then either the options or the message. The number passed beside the arguments
// is the job count that stands when the arguments set none. Expected colours are built by
// table_with, which takes pairs of feature code and colour, so a case lists just the rows that are
// on. The good cases and the refusals are tables walked by a loop, so a new option form usually
// needs just a new row. Operands are compared as plain strings, and the tests create no tiles or
// folders for them.
ColourTable table_with(std::initializer_list<std::pair<int, int16_t>> entries) {
  // The empty braces set the codes that are not listed to 0, the value of a row that is off. That
  // is why the ST=0 case below can expect a table that simply lacks the pair for code 3.
  ColourTable table{};
  // The code is used directly as the index, so it must lie inside the table; if a code is listed
  // twice, the later pair wins.
  for (const auto& [code, colour] : entries) table[static_cast<size_t>(code)] = colour;
  return table;
}

TEST(BatchOptions, DefaultsAreTheFeatureScreensAndTheDocumentedRadius) {
  const ParsedCommand command = parse_command_line({"convert", "tiles"}, 6);
  ASSERT_EQ(command.action, CommandAction::convert);
  EXPECT_EQ(command.options.radius, 15.0f);
  // The 6 is the count passed in above, handed through because no -j is given.
  EXPECT_EQ(command.options.jobs, 6);
  EXPECT_EQ(command.options.output_folder, "");
  EXPECT_FALSE(command.options.overview);
  EXPECT_FALSE(command.options.quiet);
  EXPECT_EQ(command.options.operands, std::vector<std::string>{"tiles"});
  // Roads 12, populated places 14, boundaries 11, railroads 8, rivers 3; contours off.
  EXPECT_EQ(command.options.colours, table_with({{10, 12}, {12, 14}, {0, 11}, {6, 8}, {3, 3}}));
  // The table above pins the literal values, while this one is derived from the feature screen's
  // own rows and colours. A change to the screen's defaults that the batch does not follow fails
  // here, and one that both follow fails above.
  EXPECT_EQ(command.options.colours,
            selected_colours(default_feature_rows(), default_colour_table()));
}

// One argument vector, command word included, and the options it must give. The cases fill the
// members by position, so a new or moved member means going through each row of the table.
struct GoodCase {
  std::vector<std::string> arguments;
  float radius;
  ColourTable colours;
  std::string output;
  // This is 4 in the cases without a jobs option, because the loop passes 4 as the default.
  int jobs;
  // Two neighbouring members of the same type: swapping them in a row still compiles and quietly
  // changes what the case expects.
  bool overview, quiet;
  std::vector<std::string> operands;
};

// Options and operands may be mixed: in "-qj2", "a", "--overview" the q is a flag, the j takes the
// 2 as its value, and the option after the operand still counts. After "--" even "-r" is an
// operand, and a lone "-" is one anywhere.
TEST(BatchOptions, GoodOptionsInEveryForm) {
  const ColourTable defaults = default_batch_colours();
  // The defaults plus code 7 in colour 7, which is what naming all six rows gives; the TO row is
  // off unless --features names it.
  const ColourTable contours = table_with({{10, 12}, {12, 14}, {0, 11}, {6, 8}, {3, 3}, {7, 7}});
  // Radii are rounded to float: 7.49999999999 is 1e-11 below 7.5, where neighbouring floats lie
  // about 4.8e-7 apart, so it becomes exactly 7.5. A D exponent works like E, so .1D2 is 0.1 times
  // 100, or 10. A --colour value sets a row's colour without switching the row on: TO=9 alone
  // leaves the defaults, but with --features TO it gives code 7 colour 9, even though --color
  // comes first. For a repeated row the last colour wins, so RD=1 then rd=2 gives 2.
  const std::vector<GoodCase> cases = {
      {{"convert", "-r", "7.5", "a"}, 7.5f, defaults, "", 4, false, false, {"a"}},
      {{"convert", "-r7.5", "a"}, 7.5f, defaults, "", 4, false, false, {"a"}},
      {{"convert", "--radius=30", "a"}, 30.0f, defaults, "", 4, false, false, {"a"}},
      {{"convert", "--radius", " 5 ", "a"}, 5.0f, defaults, "", 4, false, false, {"a"}},
      {{"convert", "-r", "50", "a"}, 50.0f, defaults, "", 4, false, false, {"a"}},
      {{"convert", "-r", ".1D2", "a"}, 10.0f, defaults, "", 4, false, false, {"a"}},
      {{"convert", "-r", "7.49999999999", "a"}, 7.5f, defaults, "", 4, false, false, {"a"}},
      {{"convert", "-o", "out", "-j", "3", "a", "b"},
       15.0f,
       defaults,
       "out",
       3,
       false,
       false,
       {"a", "b"}},
      {{"convert", "--output=o/p", "--jobs=12", "a"},
       15.0f,
       defaults,
       "o/p",
       12,
       false,
       false,
       {"a"}},
      {{"convert", "-qj2", "a", "--overview"}, 15.0f, defaults, "", 2, true, true, {"a"}},
      {{"convert", "--quiet", "a", "--", "-r", "--x"},
       15.0f,
       defaults,
       "",
       4,
       false,
       true,
       {"a", "-r", "--x"}},
      {{"convert", "-", "a"}, 15.0f, defaults, "", 4, false, false, {"-", "a"}},
      {{"convert", "--features", "RD,PP,PO,RR,ST,TO", "a"},
       15.0f,
       contours,
       "",
       4,
       false,
       false,
       {"a"}},
      {{"convert", "--features=p/o,rr", "a"},
       15.0f,
       table_with({{0, 11}, {6, 8}}),
       "",
       4,
       false,
       false,
       {"a"}},
      {{"convert", "--features", "", "a"}, 15.0f, ColourTable{}, "", 4, false, false, {"a"}},
      {{"convert", "--colour", "RD=1", "--colour", "rd=2", "a"},
       15.0f,
       table_with({{10, 2}, {12, 14}, {0, 11}, {6, 8}, {3, 3}}),
       "",
       4,
       false,
       false,
       {"a"}},
      {{"convert", "--colour=TO=9", "a"}, 15.0f, defaults, "", 4, false, false, {"a"}},
      {{"convert", "--color", "TO=9", "--features", "TO", "a"},
       15.0f,
       table_with({{7, 9}}),
       "",
       4,
       false,
       false,
       {"a"}},
      {{"convert", "--colour", "ST=0", "a"},
       15.0f,
       table_with({{10, 12}, {12, 14}, {0, 11}, {6, 8}}),
       "",
       4,
       false,
       false,
       {"a"}},
      {{"convert", "--colour", "PO=15", "a"},
       15.0f,
       table_with({{10, 12}, {12, 14}, {0, 15}, {6, 8}, {3, 3}}),
       "",
       4,
       false,
       false,
       {"a"}},
  };
  for (const GoodCase& good : cases) {
    std::string shown;
    // The brackets keep empty arguments and surrounding spaces visible in a failure, as in
    // [convert][--radius][ 5 ][a].
    for (const std::string& argument : good.arguments) shown += "[" + argument + "]";
    SCOPED_TRACE(shown);
    // The cases that do set jobs use 3, 12 and 2, so a value that was ignored would show up as 4.
    const ParsedCommand command = parse_command_line(good.arguments, 4);
    // A failed ASSERT leaves the whole test, so the cases after it are not run; the mismatches
    // below let the loop go on.
    ASSERT_EQ(command.action, CommandAction::convert) << command.message;
    // Exact equality is sound here because the expected radii, 7.5 among them, have exact float
    // values.
    EXPECT_EQ(command.options.radius, good.radius);
    EXPECT_EQ(command.options.colours, good.colours);
    // An empty name here means that no output option was given, since an explicit empty one is
    // refused.
    EXPECT_EQ(command.options.output_folder, good.output);
    EXPECT_EQ(command.options.jobs, good.jobs);
    EXPECT_EQ(command.options.overview, good.overview);
    EXPECT_EQ(command.options.quiet, good.quiet);
    EXPECT_EQ(command.options.operands, good.operands);
  }
}

// Help takes precedence over what would otherwise be refused: "convert --help" has no operand, yet
// it is not a usage error.
TEST(BatchOptions, HelpAndVersionWhereverTheyStand) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--help"},
                                             {"-h"},
                                             {"convert", "--help"},
                                             {"convert", "-r", "7.5", "-h"},
                                             {"--help", "x"}}) {
    EXPECT_EQ(parse_command_line(arguments, 1).action, CommandAction::help) << arguments.back();
  }
  EXPECT_EQ(parse_command_line({"--version"}, 1).action, CommandAction::version);
  EXPECT_EQ(parse_command_line({"convert", "--version"}, 1).action, CommandAction::version);
  // The whole text is compared, newline included, so a new version number has to be entered here
  // too.
  EXPECT_EQ(version_text(), "dcw2dmf 1.2\n");
}

TEST(BatchOptions, RefusalsNameWhatIsWrong) {
  // An empty radius and 1E39, which is beyond the largest float (about 3.4E38), are reported as
  // out of range, not as malformed. "RD," splits into RD and an empty row name and is refused,
  // although a wholly empty --features value is accepted above. In "-qx" the q is understood and
  // just the x is named. 99999999999G would be about 1.07e20 bytes, more than 64 bits hold (about
  // 1.8e19), and gets the same message as a malformed size.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"conv"}, "unknown command 'conv' (the commands are convert, info, import and export)"},
      {{"-x"}, "unknown option '-x'"},
      {{"--radius", "7"}, "unknown option '--radius'"},
      {{"convert"}, "convert: no tile or folder given"},
      {{"convert", "-r", "7.5"}, "convert: no tile or folder given"},
      {{"convert", "a", "-r"}, "option '-r' needs a value"},
      {{"convert", "a", "--radius"}, "option '--radius' needs a value"},
      {{"convert", "-r", "4.99", "a"}, "radius '4.99' is not between 5 and 50"},
      {{"convert", "-r", "50.01", "a"}, "radius '50.01' is not between 5 and 50"},
      {{"convert", "-r", "", "a"}, "radius '' is not between 5 and 50"},
      {{"convert", "-r", "1E39", "a"}, "radius '1E39' is not between 5 and 50"},
      {{"convert", "-r", "7,5", "a"}, "radius '7,5' is not a number"},
      {{"convert", "-r", "ten", "a"}, "radius 'ten' is not a number"},
      {{"convert", "-r", "0x10", "a"}, "radius '0x10' is not a number"},
      {{"convert", "--features", "RD,XX", "a"},
       "unknown feature row 'XX' in --features (rows: RD, PP, PO, RR, ST, TO)"},
      {{"convert", "--features", "RD,", "a"},
       "unknown feature row '' in --features (rows: RD, PP, PO, RR, ST, TO)"},
      {{"convert", "--colour", "RD", "a"}, "--colour needs ROW=N, not 'RD'"},
      {{"convert", "--colour", "QQ=3", "a"},
       "unknown feature row 'QQ' in --colour (rows: RD, PP, PO, RR, ST, TO)"},
      {{"convert", "--colour", "RD=16", "a"},
       "colour '16' in --colour is not a number from 0 to 15"},
      {{"convert", "--colour", "RD=-1", "a"},
       "colour '-1' in --colour is not a number from 0 to 15"},
      {{"convert", "--colour", "RD=", "a"}, "colour '' in --colour is not a number from 0 to 15"},
      {{"convert", "-j", "0", "a"}, "jobs '0' is not a number from 1 to 1024"},
      {{"convert", "-j", "1025", "a"}, "jobs '1025' is not a number from 1 to 1024"},
      {{"convert", "--jobs=two", "a"}, "jobs 'two' is not a number from 1 to 1024"},
      {{"convert", "-o", "", "a"}, "the output folder's name is empty"},
      {{"convert", "--quiet=yes", "a"}, "option '--quiet' takes no value"},
      {{"convert", "--overviews", "a"}, "unknown option '--overviews'"},
      {{"convert", "-qx", "a"}, "unknown option '-x'"},
      {{"convert", "--cells", "ac", "a"},
       "--cells needs FIRST-LAST, two row and column letter pairs such as ac-ce, not 'ac'"},
      {{"convert", "--cells=a-ce", "a"},
       "--cells needs FIRST-LAST, two row and column letter pairs such as ac-ce, not 'a-ce'"},
      {{"convert", "--cells", "a1-ce", "a"},
       "--cells needs FIRST-LAST, two row and column letter pairs such as ac-ce, not 'a1-ce'"},
      {{"convert", "--cells", "ce-ac", "a"},
       "--cells 'ce-ac': the first cell comes after the last"},
      {{"convert", "--bbox", "1,2,3", "a"},
       "--bbox needs WEST,SOUTH,EAST,NORTH in degrees, not '1,2,3'"},
      {{"convert", "--bbox", "1,2,3,4,5", "a"},
       "--bbox needs WEST,SOUTH,EAST,NORTH in degrees, not '1,2,3,4,5'"},
      {{"convert", "--bbox", "1,2,x,4", "a"},
       "--bbox needs WEST,SOUTH,EAST,NORTH in degrees, not '1,2,x,4'"},
      {{"convert", "--bbox", "3,2,1,4", "a"},
       "--bbox '3,2,1,4': west must lie below east and south below north, within -180 to 180 "
       "and -90 to 90"},
      {{"convert", "--bbox", "1,2,3,91", "a"},
       "--bbox '1,2,3,91': west must lie below east and south below north, within -180 to 180 "
       "and -90 to 90"},
      {{"convert", "--dry-run=yes", "a"}, "option '--dry-run' takes no value"},
      {{"convert", "--memory", "1T", "a"},
       "memory size '1T' is not a whole number with an optional K, M or G suffix"},
      {{"convert", "--memory=", "a"},
       "memory size '' is not a whole number with an optional K, M or G suffix"},
      {{"convert", "--memory", "M", "a"},
       "memory size 'M' is not a whole number with an optional K, M or G suffix"},
      {{"convert", "--memory", "-5M", "a"},
       "memory size '-5M' is not a whole number with an optional K, M or G suffix"},
      {{"convert", "--memory", "1.5G", "a"},
       "memory size '1.5G' is not a whole number with an optional K, M or G suffix"},
      {{"convert", "--memory", "99999999999G", "a"},
       "memory size '99999999999G' is not a whole number with an optional K, M or G suffix"},
      {{"convert", "a", "--memory"}, "option '--memory' needs a value"},
  };
  for (const auto& [arguments, message] : cases) {
    const ParsedCommand command = parse_command_line(arguments, 1);
    // The expected message is printed on failure because it identifies the case; being an EXPECT,
    // it lets the remaining refusals run.
    EXPECT_EQ(command.action, CommandAction::usage_error) << message;
    EXPECT_EQ(command.message, message);
  }
}

// The bound on one tile's index: bytes, or K, M or G (1024 based, either
// letter case); none given leaves it to the machine.
TEST(BatchOptions, MemorySizesAsGnuToolsTakeThem) {
  EXPECT_FALSE(parse_command_line({"convert", "a"}, 1).options.index_memory);
  // The larger sizes are widened before the shift: 2 << 30 is 2147483648, one more than a 32-bit
  // int holds. 1024G is 2^40, so a parser that kept the size in 32 bits would fail here.
  const std::vector<std::pair<std::string, uint64_t>> cases = {
      {"0", 0},
      {"4096", 4096},
      {"64k", 64u << 10},
      {"64K", 64u << 10},
      {"300M", uint64_t{300} << 20},
      {"2g", uint64_t{2} << 30},
      {"1024G", uint64_t{1} << 40},
  };
  for (const auto& [text, bytes] : cases) {
    const ParsedCommand command = parse_command_line({"convert", "--memory", text, "a"}, 1);
    ASSERT_EQ(command.action, CommandAction::convert) << text << ": " << command.message;
    EXPECT_EQ(command.options.index_memory, bytes) << text;
  }
  // The same option with its value attached by "=": 8M is 8 times 2^20, or 8388608 bytes.
  EXPECT_EQ(parse_command_line({"convert", "--memory=8M", "a"}, 1).options.index_memory,
            uint64_t{8} << 20);
}

// The options that choose a part of each tile, and the checks' flags.
TEST(BatchOptions, PartsDryRunsAndChecks) {
  const ParsedCommand plain = parse_command_line({"convert", "a"}, 1);
  EXPECT_FALSE(plain.options.dry_run || plain.options.no_clobber || plain.options.strict);
  // With neither --cells nor --bbox the selection must not count as a part, so whole tiles are
  // converted.
  EXPECT_FALSE(selects_part(plain.options.selection));
  // Cell letters are folded to lower case, and "{" is accepted as a column because it is the
  // character that follows "z" in ASCII. The box is attached with "=" and mixes a leading minus, a
  // leading plus and a fraction.
  const ParsedCommand command =
      parse_command_line({"convert", "--dry-run", "--no-clobber", "--strict", "--cells", "AC-c{",
                          "--bbox=-125.5,+40,-120,45.25", "a"},
                         1);
  ASSERT_EQ(command.action, CommandAction::convert) << command.message;
  const BatchOptions& options = command.options;
  EXPECT_TRUE(options.dry_run && options.no_clobber && options.strict);
  // Both must be present before they are dereferenced below, hence an ASSERT and not an EXPECT.
  ASSERT_TRUE(options.selection.cells && options.selection.box);
  const CellRange& range = *options.selection.cells;
  // Joins the four letters into one string, first row, first column, last row, last column, so a
  // swapped pair shows at once: AC-c{ must read "acc{".
  EXPECT_EQ(std::string({range.first_row, range.first_column, range.last_row, range.last_column}),
            "acc{");
  const DegreeBox& box = *options.selection.box;
  // The degrees were picked from halves, quarters and whole numbers, which binary fractions hold
  // exactly, so they can be compared without a tolerance.
  EXPECT_EQ(box.west, -125.5);
  EXPECT_EQ(box.south, 40.0);
  EXPECT_EQ(box.east, -120.0);
  EXPECT_EQ(box.north, 45.25);
}

}  // namespace

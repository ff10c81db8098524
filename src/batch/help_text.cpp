/*
 * Holds the help and version texts as constants built into the program and hands out views of
 * them. Nothing is computed when they are asked for: the defaults, limits and exit statuses are
 * plain words here, so a change to an option or a default elsewhere has to be made in this text
 * too. The convert and the info command both print the same help text.
 */
#include "batch/help_text.h"

#ifndef DCW_VERSION
// A build may define the version itself. The value must be a string literal, quotes included,
// because version_text joins it to its neighbours as adjacent literals; a bare 1.2 would not
// compile there.
#define DCW_VERSION "1.2"
#endif

// The view points at a literal that lives as long as the program, so callers may keep it. They
// must not count on a terminator through the view: run_command_line writes it by its length, and
// run_info_command copies it into a std::string before fputs.
std::string_view help_text() {
  // In a raw literal, quotes and line breaks stand as typed and a backslash would be printed as it
  // is. The text begins right after the opening parenthesis, so no empty line comes first, and the
  // last line break before the closing one ends the output. A closing parenthesis directly
  // followed by a double quote would end the literal early; the quoted .map and .dmf have the two
  // the other way round, which is harmless.
  return R"(Usage: dcw2dmf
       dcw2dmf convert [OPTIONS] TILE_OR_FOLDER...
       dcw2dmf info [-r NM] [--json] TILE_OR_FOLDER...
       dcw2dmf import [OPTIONS] SOURCE...
       dcw2dmf export [-f GeoJSON|GPKG] -o OUTPUT DMF_FILE_OR_FOLDER...
       dcw2dmf --help | --version

Converts source map tiles (".map") into target map files (".dmf"), one for
every cell of the grid laid over the tile, and a processing log per tile.

With no arguments dcw2dmf is the interactive program: it asks for the map
folder, the features and their colours and the map radius, then converts the
tiles picked from a list, cell by cell, on a terminal.

dcw2dmf convert converts the tiles named on the command line, without a
terminal and without keys, on every processor. A folder stands for all of its
source map files, in the order the interactive list shows them; files keep
the order given. The files written are byte for byte those that the
interactive program writes for the same tiles picked one after the other.

dcw2dmf info shows what each tile's header holds, what is odd about it and,
with -r, its grid, on standard output; a tile that cannot be read is named on
standard error and gives status 1.

Options of convert:
  -r, --radius NM      map radius in nautical miles, 5 to 50, fractions
                       allowed (default 15)
      --features LIST  the feature rows to convert, separated by commas
                       (default RD,PP,PO,RR,ST):
                         RD  roads              RR  railroads
                         PP  populated places   ST  rivers, streams and lakes
                         PO  political/ocean    TO  1000 ft contour lines
                             boundaries
      --colour ROW=N   colour 0 to 15 of a row, repeatable; colour 0 leaves
                       the row out (default RD=12 PP=14 PO=11 RR=8 ST=3 TO=7)
  -o, --output DIR     folder for the target map files and logs (default: the
                       current folder; made if missing)
  -j, --jobs N         how many processors to use (default: all of them)
      --overview       also draw each tile into STEM.png beside its log
  -q, --quiet          no progress line and no summary on standard error
      --no-wait        refuse at once while another batch converts into the
                       output folder (default: wait for it)
      --memory SIZE    the most memory for one tile's index, in bytes or with
                       K, M or G (default: 1G or a quarter of the machine's
                       memory, whichever is smaller); a tile that would need
                       more is converted cell by cell, more slowly
      --cells FIRST-LAST
                       convert only the cells from FIRST to LAST in
                       conversion order, by their row and column letters
                       (e.g. ac-ce); the log holds those cells' lines
      --bbox WEST,SOUTH,EAST,NORTH
                       convert only the cells that overlap the box, in
                       degrees, east and north positive
      --dry-run        write nothing: list the files the run would write,
                       those it would replace marked (exists)
      --no-clobber     refuse when a file the run would write exists
      --strict         refuse odd tiles (see info) instead of a warning
  -h, --help           show this help and exit
      --version        show the version and exit
      --               end of the options

Options of info:
  -r, --radius NM      also show the grid of that radius
      --json           one JSON object per tile, each on a line

Files: for the tile N45W125.MAP, W125aa.dmf, W125ab.dmf, ... (the stem is
characters 4 to 8 of the name part, then the row and column letters) and the
processing log W125.log. Two tiles of one run whose stems differ at most in
letter case are refused.

Exit status:
  0    every tile converted
  1    a run-time error in a tile, shown as one line on standard error:
       dcw2dmf: TILE: FILE: MESSAGE  (FILE: the file being written)
  2    a usage error, a missing or unreadable tile or folder, two tiles
       whose files would have the same names, an output folder that is not
       a folder, cannot be written or cannot be made, an odd tile with
       --strict, an existing file with --no-clobber, or no cell in --cells
       or --bbox; nothing is written
  130  interrupted (Ctrl+C); 143 on SIGTERM, 129 on SIGHUP
)";
}

// The compiler joins the three literals into one, so this too is a view of constant text. With the
// default version it is "dcw2dmf 1.2" and a line end.
std::string_view version_text() {
  return "dcw2dmf " DCW_VERSION "\n";
}

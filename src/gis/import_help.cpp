/*
 * Holds the help of the import command as one raw string literal, in which quotes and line breaks
 * stand as they print. The text starts right after the opening parenthesis, so no blank line leads
 * it, and it brings its own final newline, since run_import_command prints it with fputs, which
 * adds none.
 */
#include "gis/import_options.h"

// The text repeats rules kept elsewhere, so a change there belongs here too: run_import_command
// forms the interrupted statuses as 128 plus the signal, 130 for SIGINT (2) and 143 for SIGTERM
// (15). In the example tile name, 45 / 5 gives 9 and 125 / 5 gives 25.
std::string import_help_text() {
  return R"(Usage: dcw2dmf import [OPTIONS] SOURCE...

Cuts GIS data into source map tiles (".map", 5 by 5 degrees) that dcw2dmf and
dcw2dmf convert take. SOURCE is anything GDAL/OGR opens for reading: a
Shapefile, GeoPackage, GeoJSON, FlatGeobuf, OpenStreetMap (.osm, .osm.pbf),
SpatiaLite, VPF through OGDI. Several sources make one set of tiles.

Options of import:
  -o, --output DIR       folder for the tiles (default: the current folder;
                         made if missing)
      --preset NAME      the layers of well-known data: osm (OpenStreetMap),
                         vpf (the Digital Chart of the World); the options
                         below add to it, and a feature goes to their
                         entries before the preset's
      --layer LAYER=FEATURE[:WHERE]
                         the features of LAYER that pass the OGR attribute
                         filter WHERE become polylines of the feature row
                         FEATURE (RD, PP, PO, RR, ST, TO); repeatable, a
                         feature goes to the first entry it passes
      --labels LAYER=FIELD
                         the points of LAYER become labels with FIELD's text
      --s_srs SRS        the sources' coordinate system (EPSG:3978, a PROJ
                         string, WKT), for data that carries none
  -q, --quiet            no progress line and no summary on standard error
  -h, --help             show this help and exit

Files: DCW and five characters for every tile that receives anything, such as
DCWN9W25.MAP for 45N-40N 125W-120W (N or S, the latitude of the north-west
corner in 5-degree steps: 0 to 9, then A for 50 up to I for 90; E or W, the
longitude in 5-degree steps: 00 to 36). An existing tile of that name is
replaced.

Exit status:
  0    the tiles written
  1    a tile that could not be written
  2    a usage error, a source, layer, field, filter or coordinate system
       that is not good; nothing is written
  130  interrupted (Ctrl+C), 143 on SIGTERM, 129 on SIGHUP: the tiles
       written so far are whole, no other file is left
)";
}

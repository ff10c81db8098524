#pragma once
// The overview picture of a tile: its 5 by 5 degrees from the north-west corner
// on black, 2000 pixels high and 1 + 1999 cos(middle latitude) wide (rounded), so
// that shapes look right; a graticule of whole degrees dotted in light grey, the
// cell borders in dark grey, the polylines of the converted features in their
// colours, labels as white and trailing places as magenta dots of 3 by 3 pixels,
// and each cell's target file name in white on black in the middle of its cell
// (only the row and column letters where the whole name does not fit, nothing
// where those do not either). Around it (overview/overview_margins.h): the title
// (the tile's file name, the radius, the date of the run), the coordinates of its
// corners, and a legend of the converted features in their colours.
#include <string>

#include "ui/colour_table.h"

// Draws the whole tile in the feature colours of the table, with the grid of cells of this radius
// and their target file names, into a PNG file at png_path; run_date (mm-dd-yyyy, as the
// calendar clock reads it) stands in the title. Raises FatalError "Path/File access
// error" when the file cannot be created and "Disk full" when it cannot be written (see
// src/platform/fatal_error.h).
void write_tile_overview(const std::string& png_path, const std::string& source_map_path,
                         const ColourTable& colours, float radius, const std::string& base_name,
                         const std::string& run_date);
// False in a build without the picture library (the overview writer there only
// refuses); the command line then refuses --overview before anything is written.
bool tile_overview_available();

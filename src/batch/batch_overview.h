#pragma once
// The picture of a converted tile that --overview asks for: the whole tile in its
// feature colours with the grid of cells and their target file names, written as
// a PNG file beside the tile's log. Raises FatalError when it cannot be written.
#include <string>

#include "ui/colour_table.h"

void batch_write_overview(const std::string& png_path, const std::string& source_map_path,
                          const ColourTable& colours, float radius, const std::string& base_name);

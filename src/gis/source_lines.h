#pragma once
// The lines of GIS data in WGS 84 degrees, for drawing them (the pictures of the
// guide): every line and polygon ring of the sources' layers.
#include <string>
#include <vector>

#include "gis/exported_maps.h"

// Each source's layer of its file's name (a Shapefile's), in the coordinate
// system srs when not empty. False with the line in message when a source cannot
// be read, or the build has no GDAL.
bool read_source_lines(const std::vector<std::string>& sources, const std::string& srs,
                       std::vector<std::vector<GeoPoint>>& lines, std::string& message);

#pragma once
// GeoPackage output through GDAL: the layers lines, labels, trailing and cells in
// WGS 84 (EPSG:4326). A build without GDAL has none.
#include <string>

#include "gis/exported_maps.h"

// True when GeoPackage files can be written; otherwise false with why not in
// why ("this build has no GDAL", ...).
bool geopackage_available(std::string& why);

// Writes a new GeoPackage at path. Returns what went wrong, or "" when all is written.
std::string write_geopackage(const ExportedMaps& maps, const std::string& path);

#pragma once
// GeoPackage output through GDAL: the layers lines, labels, trailing and cells in
// WGS 84 (EPSG:4326). A build without GDAL has none.
#include <string>

#include "gis/exported_maps.h"

bool geopackage_available();

// Writes a new GeoPackage at path. Returns what went wrong, or "" when all is written.
std::string write_geopackage(const ExportedMaps& maps, const std::string& path);

#pragma once
// Exported maps as one GeoJSON FeatureCollection (RFC 7946: WGS 84, longitude
// first), one feature a line. Every feature's property "layer" says what it is:
// "lines", "labels", "trailing" or "cells", the layers a GeoPackage gets.
#include <string>

#include "gis/exported_maps.h"

std::string geojson_text(const ExportedMaps& maps);

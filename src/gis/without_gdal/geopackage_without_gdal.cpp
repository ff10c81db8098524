// GeoPackage output in a build without GDAL: there is none, and export refuses
// -f GPKG before it reads anything.
#include "gis/geopackage.h"

bool geopackage_available() {
  return false;
}

std::string write_geopackage(const ExportedMaps& /*maps*/, const std::string& /*path*/) {
  return "this build has no GDAL";
}

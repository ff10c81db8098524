// GeoPackage output in a build without GDAL: there is none, and export refuses
// -f GPKG before it reads anything.
#include "gis/geopackage.h"
#include "gis/gis_messages.h"

bool geopackage_available(std::string& why) {
  why = kWithoutGdal;
  return false;
}

std::string write_geopackage(const ExportedMaps& /*maps*/, const std::string& /*path*/) {
  return std::string(kWithoutGdal);
}

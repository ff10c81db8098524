// The lines of GIS data in a build without GDAL: none.
#include "gis/gis_messages.h"
#include "gis/source_lines.h"

bool read_source_lines(const std::vector<std::string>& /*sources*/, const std::string& /*srs*/,
                       std::vector<std::vector<GeoPoint>>& /*lines*/, std::string& message) {
  message = kWithoutGdal;
  return false;
}

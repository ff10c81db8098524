/*
 * Reads line geometry through the import's own steps: it makes up options with one layer entry per
 * source, opens and checks the sources with them, then goes through the features and turns their
 * raw points back into degrees.
 */
#include <cpl_error.h>

#include <filesystem>

#include "gis/import_read_gdal.h"
#include "gis/source_lines.h"

bool read_source_lines(const std::vector<std::string>& sources, const std::string& srs,
                       std::vector<std::vector<GeoPoint>>& lines, std::string& message) {
  ImportOptions options;
  options.sources = sources;
  options.source_srs = srs;
  for (const std::string& source : sources) {
    // "maps/coast.shp" gives the layer "coast".
    const std::string layer = std::filesystem::path(source).stem().string();
    options.layers.push_back({layer, 0, "", "--layer " + layer + "=PO", false});
  }
  GDALAllRegister();
  CPLPushErrorHandler(CPLQuietErrorHandler);
  std::vector<OpenSource> opened;
  const bool good = open_import_sources(options, opened, message);
  // Taken off before the early return, so that the quiet handler does not outlast this call.
  CPLPopErrorHandler();
  if (!good) return false;
  ImportReading reading;
  for (OpenSource& source : opened) {
    for (SourceLayer& used : source.layers) {
      used.layer->ResetReading();
      for (;;) {
        const OGRFeatureUniquePtr feature(used.layer->GetNextFeature());
        if (!feature) break;
        const OGRGeometry* geometry = feature->GetGeometryRef();
        if (geometry == nullptr || !take_feature_lines(reading, used, *geometry)) continue;
        // reading is used again for each feature, so line_count, not the vector's size, bounds its
        // lines.
        for (std::size_t i = 0; i < reading.line_count; ++i) {
          std::vector<GeoPoint>& line = lines.emplace_back();
          for (const PlanePoint point : reading.lines[i]) {
            line.push_back(geo_point_of_raw(point.x, point.y));
          }
        }
      }
    }
  }
  return true;
}

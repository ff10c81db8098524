#pragma once
// The reading of an import: every source read once, each feature matched to
// the first entry of its layer that it passes, its geometry reprojected to
// WGS 84 and cut into the tiles.
#include <chrono>
#include <cstdio>

#include "gis/import_counts.h"
#include "gis/import_sources_gdal.h"
#include "gis/import_tiles.h"

struct ImportReading {
  const ImportOptions* options = nullptr;
  ImportTiles* tiles = nullptr;
  ImportCounts* counts = nullptr;
  std::FILE* messages = stderr;
  bool progress = false;
  std::chrono::steady_clock::time_point start;
  // Working space kept from feature to feature.
  LineCut cut;
  std::vector<std::vector<PlanePoint>> lines;
  std::vector<uint8_t> closed;
  std::size_t line_count = 0;
  std::vector<double> xs, ys;
  std::vector<int> transformed;
};

// The lines of a geometry (line strings, the rings of polygons, the parts of
// collections), reprojected, in raw units: the first reading.line_count of
// reading.lines. False when one of them is not good.
bool take_feature_lines(ImportReading& reading, const SourceLayer& layer,
                        const OGRGeometry& geometry);

// Returns 0, or 128 + the signal's number when a stop signal ended the reading.
int read_import_sources(std::vector<OpenSource>& sources, ImportReading& reading);

#pragma once
// The sources of an import opened and checked before anything is read: every
// layer an entry names found, every filter compiled, every label field found,
// every layer's coordinate system turned into a transform to WGS 84.
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <memory>
#include <string>
#include <vector>

#include "gis/import_options.h"

struct RuleOnLayer {
  std::size_t rule = 0;                    // index in ImportOptions::layers or ::labels
  std::unique_ptr<OGRFeatureQuery> query;  // none: every feature passes
  int field = -1;                          // labels: the text's field
  int class_field = -1;                    // labels: the place class's field, or -1
};

struct SourceLayer {
  OGRLayer* layer = nullptr;
  std::vector<RuleOnLayer> lines;  // in the order of the entries
  std::vector<RuleOnLayer> labels;
  std::unique_ptr<OGRCoordinateTransformation> transform;  // none: already degrees
};

struct OpenSource {
  std::string name;
  GDALDatasetUniquePtr dataset;
  std::vector<SourceLayer> layers;  // the layers some entry uses
};

// Opens and checks the sources; false with one line (without "dcw2dmf: ") in
// message at the first that is not good.
bool open_import_sources(const ImportOptions& options, std::vector<OpenSource>& sources,
                         std::string& message);

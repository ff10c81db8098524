// dcw2dmf export read back through GDAL: the GeoPackage's four layers in WGS 84
// hold every feature with its attributes and exactly its coordinates; GDAL's
// GeoJSON driver reads the program's own GeoJSON to the same features.
#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <algorithm>

#include "gis/export_fixture.h"
#include "gis/gis_commands.h"

namespace {

using program_fixture::ScratchFolder;
namespace fs = std::filesystem;

// What export writes for the files of the folder, in name order.
ExportedMaps expected_maps(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".dmf") files.push_back(entry.path());
  }
  // A directory iterator gives no fixed order, while expect_layer pairs features with these
  // entries by position, so the files must be sorted before their contents are joined.
  std::sort(files.begin(), files.end());
  ExportedMaps maps;
  for (const fs::path& file : files) {
    // Each file is read into maps of its own and appended afterwards. A file whose text has a
    // wrong line, or that gets no cell, comes back with empty maps and adds nothing.
    const export_fixture::ExportedFile one =
        export_fixture::export_one(file.filename().string(), program_fixture::read_file(file));
    maps.lines.insert(maps.lines.end(), one.maps.lines.begin(), one.maps.lines.end());
    maps.labels.insert(maps.labels.end(), one.maps.labels.begin(), one.maps.labels.end());
    maps.trailing.insert(maps.trailing.end(), one.maps.trailing.begin(), one.maps.trailing.end());
    maps.cells.insert(maps.cells.end(), one.maps.cells.begin(), one.maps.cells.end());
  }
  return maps;
}

// Both folders are relative to the current directory, so the tests create their ScratchFolder
// before calling this. The status is checked with EXPECT because a gtest ASSERT cannot be used in
// a function that returns a value.
fs::path converted_demo_tiles() {
  batch_fixture::write_demo_tiles("tiles");
  const batch_fixture::BatchResult batch =
      batch_fixture::batch_run(export_fixture::all_features("tiles", 15), "out");
  EXPECT_EQ(batch.status, 0) << batch.messages;
  return "out";
}

// The count is asserted first because the loop indexes points by the geometry's own count. X is
// compared with longitude and Y with latitude; a tolerance of 0 demands equal doubles.
void expect_points(OGRGeometryH geometry, const auto& points, double tolerance) {
  ASSERT_EQ(static_cast<std::size_t>(OGR_G_GetPointCount(geometry)), points.size());
  for (int i = 0; i < OGR_G_GetPointCount(geometry); ++i) {
    EXPECT_NEAR(OGR_G_GetX(geometry, i), points[static_cast<std::size_t>(i)].longitude, tolerance);
    EXPECT_NEAR(OGR_G_GetY(geometry, i), points[static_cast<std::size_t>(i)].latitude, tolerance);
  }
}

// OGR keeps ownership of the text it returns and may reuse it soon, so the copy into a std::string
// is what lets a caller hold two fields at once.
std::string field_text(OGRFeatureH feature, const char* name) {
  return OGR_F_GetFieldAsString(feature, OGR_F_GetFieldIndex(feature, name));
}

int field_number(OGRFeatureH feature, const char* name) {
  return OGR_F_GetFieldAsInteger(feature, OGR_F_GetFieldIndex(feature, name));
}

// The features of one layer (or of the GeoJSON's one layer with that "layer"
// property) against what export took from the files.
void expect_layer(OGRLayerH layer, const ExportedMaps& maps, const std::string& name,
                  double tolerance) {
  // Position in the expected vector; it advances only for features that were compared, not for
  // those skipped as another layer's.
  std::size_t index = 0;
  // The GeoJSON test passes the same layer four times, so each pass has to start again from the
  // first feature.
  OGR_L_ResetReading(layer);
  // The caller owns each feature it gets. Destroying it in the loop's step also covers the
  // features left by continue.
  for (OGRFeatureH feature; (feature = OGR_L_GetNextFeature(layer)) != nullptr;
       OGR_F_Destroy(feature)) {
    // Without a "layer" field the index is -1 and every feature is compared; with one, only the
    // features that carry this name are.
    if (OGR_F_GetFieldIndex(feature, "layer") >= 0 && field_text(feature, "layer") != name) {
      continue;
    }
    // The geometry still belongs to the feature, so it is not freed here and is valid only until
    // the feature is destroyed.
    OGRGeometryH geometry = OGR_F_GetGeometryRef(feature);
    ASSERT_NE(geometry, nullptr);
    if (name == "lines") {
      // A surplus feature stops here, before it would index past the end; the count after the loop
      // catches missing ones.
      ASSERT_LT(index, maps.lines.size());
      const ExportedLine& line = maps.lines[index];
      EXPECT_EQ(field_text(feature, "file"), line.file);
      EXPECT_EQ(field_number(feature, "colour"), line.colour);
      EXPECT_EQ(field_number(feature, "vector"), line.vector_number);
      expect_points(geometry, line.points, tolerance);
    } else if (name == "labels") {
      ASSERT_LT(index, maps.labels.size());
      const ExportedLabel& label = maps.labels[index];
      EXPECT_EQ(field_text(feature, "file"), label.file);
      EXPECT_EQ(field_number(feature, "number"), label.number);
      EXPECT_EQ(field_text(feature, "text"), label.text);
      expect_points(geometry, std::vector<GeoPoint>{label.point}, tolerance);
    } else if (name == "trailing") {
      ASSERT_LT(index, maps.trailing.size());
      EXPECT_EQ(field_text(feature, "name"), maps.trailing[index].name);
      expect_points(geometry, std::vector<GeoPoint>{maps.trailing[index].point}, tolerance);
    } else {
      ASSERT_LT(index, maps.cells.size());
      const ExportedCell& cell = maps.cells[index];
      EXPECT_EQ(field_text(feature, "file"), cell.file);
      EXPECT_EQ(field_text(feature, "row") + field_text(feature, "column"), cell.row + cell.column);
      // A polygon's parts are its rings, so one part means an outline without holes. The points
      // are read from that ring, since the polygon itself reports a point count of 0.
      ASSERT_EQ(OGR_G_GetGeometryCount(geometry), 1);
      expect_points(OGR_G_GetGeometryRef(geometry, 0), cell.outline, tolerance);
    }
    ++index;
  }
  const std::size_t count = name == "lines"      ? maps.lines.size()
                            : name == "labels"   ? maps.labels.size()
                            : name == "trailing" ? maps.trailing.size()
                                                 : maps.cells.size();
  // The loop also ends quietly when the layer has too few features, even none, so only this
  // comparison shows a shortfall.
  EXPECT_EQ(index, count) << name;
}

// Exports the converted tiles in-process, then compares the database with maps rebuilt from the
// same files by expected_maps, so no coordinates are written out in the test.
TEST(ExportGdal, GeoPackageLayersHoldEveryFeatureExactly) {
  ScratchFolder scratch;
  const fs::path out = converted_demo_tiles();
  testing::internal::CaptureStderr();
  ASSERT_EQ(run_export_command({"-f", "GPKG", "-o", "demo.gpkg", out.string()}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // No file may be left under the partial name once the export has succeeded.
  EXPECT_FALSE(fs::exists("demo.gpkg.partial.gpkg"));
  const ExportedMaps maps = expected_maps(out);
  // These minimums keep the comparison from passing on empty or nearly empty layers.
  ASSERT_GT(maps.lines.size(), 100u);
  ASSERT_GT(maps.labels.size(), 10u);
  ASSERT_GT(maps.trailing.size(), 0u);
  // GDAL can open nothing until its drivers are registered.
  GDALAllRegister();
  GDALDatasetH dataset = GDALOpenEx("demo.gpkg", GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
  ASSERT_NE(dataset, nullptr);
  EXPECT_STREQ(GDALGetDriverShortName(GDALGetDatasetDriver(dataset)), "GPKG");
  ASSERT_EQ(GDALDatasetGetLayerCount(dataset), 4);
  // The order counts: layers are fetched by index and matched with this list.
  const std::vector<std::pair<std::string, OGRwkbGeometryType>> layers = {{"lines", wkbLineString},
                                                                          {"labels", wkbPoint},
                                                                          {"trailing", wkbPoint},
                                                                          {"cells", wkbPolygon}};
  for (std::size_t i = 0; i < layers.size(); ++i) {
    OGRLayerH layer = GDALDatasetGetLayer(dataset, static_cast<int>(i));
    EXPECT_EQ(OGR_L_GetName(layer), layers[i].first);
    EXPECT_EQ(OGR_L_GetGeomType(layer), layers[i].second);
    OGRSpatialReferenceH srs = OGR_L_GetSpatialRef(layer);
    ASSERT_NE(srs, nullptr);
    EXPECT_STREQ(OSRGetAuthorityCode(srs, nullptr), "4326");
    // Tolerance 0, since a GeoPackage stores coordinates as binary doubles and nothing needs to be
    // rounded.
    expect_layer(layer, maps, layers[i].first, 0);
  }
  GDALClose(dataset);
}

TEST(ExportGdal, GdalReadsTheGeoJsonToTheSameFeatures) {
  ScratchFolder scratch;
  const fs::path out = converted_demo_tiles();
  testing::internal::CaptureStderr();
  ASSERT_EQ(run_export_command({"-o", "demo.json", out.string()}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const ExportedMaps maps = expected_maps(out);
  GDALAllRegister();
  GDALDatasetH dataset = GDALOpenEx("demo.json", GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
  ASSERT_NE(dataset, nullptr);
  EXPECT_STREQ(GDALGetDriverShortName(GDALGetDatasetDriver(dataset)), "GeoJSON");
  ASSERT_EQ(GDALDatasetGetLayerCount(dataset), 1);
  OGRLayerH layer = GDALDatasetGetLayer(dataset, 0);
  // TRUE makes GDAL count even if it must scan the layer. The sum also exposes features with an
  // unknown "layer" value, which expect_layer would skip.
  EXPECT_EQ(static_cast<std::size_t>(OGR_L_GetFeatureCount(layer, TRUE)),
            maps.lines.size() + maps.labels.size() + maps.trailing.size() + maps.cells.size());
  for (const char* name : {"lines", "labels", "trailing", "cells"}) {
    // Allows half a unit in the seventh decimal plus a little for double arithmetic: 12.34567894
    // read back as 12.3456789 is off by 4e-8 and passes.
    expect_layer(layer, maps, name, 0.5e-7 + 1e-12);
  }
  GDALClose(dataset);
}

}  // namespace

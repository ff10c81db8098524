// GeoPackage output through GDAL's C interface: four layers in WGS 84 with the
// longitude first, all features written in one transaction. GDAL's own messages
// are kept off standard error; the last one is what the command reports.
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <cpl_error.h>

#include "gis/geopackage.h"

namespace {

struct LayerField {
  const char* name;
  OGRFieldType type;
};

// What the writing steps share. Once failed is set it stays set, so one bad field or feature makes
// write_geopackage report a problem even if later steps succeed.
struct GeoPackageOutput {
  GDALDatasetH dataset = nullptr;
  OGRSpatialReferenceH wgs84 = nullptr;
  bool failed = false;
};

// Fields get their indexes in list order, and write_layers sets them by those numbers, so a
// changed list needs the matching change there. A layer that cannot be made gives null; a field
// that cannot be made only sets failed.
OGRLayerH create_layer(GeoPackageOutput& output, const char* name, OGRwkbGeometryType type,
                       std::initializer_list<LayerField> fields) {
  OGRLayerH layer = GDALDatasetCreateLayer(output.dataset, name, output.wgs84, type, nullptr);
  if (layer == nullptr) {
    output.failed = true;
    return nullptr;
  }
  for (const LayerField& field : fields) {
    OGRFieldDefnH definition = OGR_Fld_Create(field.name, field.type);
    if (OGR_L_CreateField(layer, definition, TRUE) != OGRERR_NONE) output.failed = true;
    // The layer keeps its own copy of the definition, so this one is still ours to free.
    OGR_Fld_Destroy(definition);
  }
  return layer;
}

// The caller owns the geometry until add_feature or a parent geometry takes it.
OGRGeometryH point_geometry(const GeoPoint& point) {
  OGRGeometryH geometry = OGR_G_CreateGeometry(wkbPoint);
  OGR_G_SetPoint_2D(geometry, 0, point.longitude, point.latitude);
  return geometry;
}

// A template because a line's points are a vector and a cell's outline is an array.
template <typename Points>
OGRGeometryH path_geometry(OGRwkbGeometryType type, const Points& points) {
  OGRGeometryH geometry = OGR_G_CreateGeometry(type);
  for (const GeoPoint& point : points) {
    OGR_G_AddPoint_2D(geometry, point.longitude, point.latitude);
  }
  return geometry;
}

// Takes the geometry; fields set by the caller on feature before.
void add_feature(GeoPackageOutput& output, OGRLayerH layer, OGRFeatureH feature,
                 OGRGeometryH geometry) {
  // The "Directly" call hands the geometry to the feature without a copy, so destroying the
  // feature frees both; freeing the geometry separately would free it twice.
  OGR_F_SetGeometryDirectly(feature, geometry);
  if (OGR_L_CreateFeature(layer, feature) != OGRERR_NONE) output.failed = true;
  OGR_F_Destroy(feature);
}

// Creates all four layers before the first feature, so an empty list still leaves its layer in the
// file, and a layer that fails stops the work before features are written.
void write_layers(GeoPackageOutput& output, const ExportedMaps& maps) {
  OGRLayerH lines =
      create_layer(output, "lines", wkbLineString,
                   {{"file", OFTString}, {"colour", OFTInteger}, {"vector", OFTInteger}});
  OGRLayerH labels =
      create_layer(output, "labels", wkbPoint,
                   {{"file", OFTString}, {"number", OFTInteger}, {"text", OFTString}});
  OGRLayerH trailing =
      create_layer(output, "trailing", wkbPoint, {{"file", OFTString}, {"name", OFTString}});
  OGRLayerH cells = create_layer(output, "cells", wkbPolygon,
                                 {{"file", OFTString}, {"row", OFTString}, {"column", OFTString}});
  // A failed layer is a null handle, which must not reach the loops below.
  if (output.failed) return;
  for (const ExportedLine& line : maps.lines) {
    OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(lines));
    OGR_F_SetFieldString(feature, 0, line.file.c_str());
    OGR_F_SetFieldInteger(feature, 1, line.colour);
    OGR_F_SetFieldInteger(feature, 2, line.vector_number);
    add_feature(output, lines, feature, path_geometry(wkbLineString, line.points));
  }
  for (const ExportedLabel& label : maps.labels) {
    OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(labels));
    OGR_F_SetFieldString(feature, 0, label.file.c_str());
    OGR_F_SetFieldInteger(feature, 1, label.number);
    OGR_F_SetFieldString(feature, 2, label.text.c_str());
    add_feature(output, labels, feature, point_geometry(label.point));
  }
  for (const ExportedTrailing& point : maps.trailing) {
    OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(trailing));
    OGR_F_SetFieldString(feature, 0, point.file.c_str());
    OGR_F_SetFieldString(feature, 1, point.name.c_str());
    add_feature(output, trailing, feature, point_geometry(point.point));
  }
  for (const ExportedCell& cell : maps.cells) {
    OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(cells));
    OGR_F_SetFieldString(feature, 0, cell.file.c_str());
    OGR_F_SetFieldString(feature, 1, cell.row.c_str());
    OGR_F_SetFieldString(feature, 2, cell.column.c_str());
    OGRGeometryH polygon = OGR_G_CreateGeometry(wkbPolygon);
    // The polygon takes the ring over, and add_feature then takes the polygon, so neither is freed
    // here. The outline already ends on its first point, so the ring is closed.
    OGR_G_AddGeometryDirectly(polygon, path_geometry(wkbLinearRing, cell.outline));
    add_feature(output, cells, feature, polygon);
  }
}

// Returns a string of its own, since GDAL's message buffer can change with the next call. The
// fallback serves when GDAL left no text.
std::string last_gdal_message(const char* otherwise) {
  const char* message = CPLGetLastErrorMsg();
  return message != nullptr && *message != '\0' ? message : otherwise;
}

}  // namespace

bool geopackage_available(std::string& why) {
  GDALAllRegister();
  if (GDALGetDriverByName("GPKG") != nullptr) return true;
  why = "GDAL has no GPKG driver";
  return false;
}

std::string write_geopackage(const ExportedMaps& maps, const std::string& path) {
  GDALAllRegister();
  CPLPushErrorHandler(CPLQuietErrorHandler);
  // Clears any older error, so that the error type and message read below belong to this file.
  CPLErrorReset();
  GeoPackageOutput output;
  // No width, height or bands: the dataset holds vector layers only.
  output.dataset =
      GDALCreate(GDALGetDriverByName("GPKG"), path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
  std::string problem;
  if (output.dataset == nullptr) {
    problem = last_gdal_message("cannot be created");
  } else {
    output.wgs84 = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(output.wgs84, 4326);
    // EPSG:4326 itself puts latitude first. This setting keeps x as longitude, the order in which
    // point_geometry and path_geometry pass coordinates.
    OSRSetAxisMappingStrategy(output.wgs84, OAMS_TRADITIONAL_GIS_ORDER);
    // One transaction for all layers spares a commit for every feature. FALSE declines a slow
    // emulation where the driver has no transactions of its own.
    GDALDatasetStartTransaction(output.dataset, FALSE);
    write_layers(output, maps);
    if (GDALDatasetCommitTransaction(output.dataset) != OGRERR_NONE) output.failed = true;
    // Closing flushes what is still pending and can itself fail, so the error type is looked at
    // only afterwards.
    GDALClose(output.dataset);
    if (CPLGetLastErrorType() >= CE_Failure) output.failed = true;
    OSRDestroySpatialReference(output.wgs84);
    if (output.failed) problem = last_gdal_message("cannot be written");
  }
  CPLPopErrorHandler();
  return problem;
}

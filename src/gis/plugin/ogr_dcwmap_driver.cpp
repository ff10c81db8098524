// The OGR driver DCWMAP: source map tiles (.map) opened read-only by GDAL's
// tools and by desktop GIS, as three layers in WGS 84: polylines (polyline,
// code, feature), labels (value, text) and trailing (name). It claims only files
// whose header is that of a tile (header_is_tile) and that are files of this
// machine, so every other file goes on to GDAL's other drivers.
//
// GDAL's driver interface is a pair of classes with virtual functions and an
// open function that GDAL calls: the one place where the project's code takes
// that form, because GDAL asks for it.
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <memory>
#include <string>

#include "gis/cp437_utf8.h"
#include "gis/feature_abbreviation.h"
#include "gis/plugin/dcwmap_tile.h"

namespace {

enum class LayerKind { polylines, labels, trailing };

// A forward cursor over one kind of record. GetNextRawFeature builds the features one by one; the
// GDAL mixin's GetNextFeature calls it until one passes the spatial and attribute filters, so the
// raw method need not know of filters.
class DcwMapLayer final : public OGRLayer, public OGRGetNextFeatureThroughRaw<DcwMapLayer> {
 public:
  DcwMapLayer(DcwMapTile& tile, LayerKind kind, OGRSpatialReference* wgs84);
  ~DcwMapLayer() override { definition_->Release(); }
  void ResetReading() override { next_ = 0; }
  OGRFeatureDefn* GetLayerDefn() override { return definition_; }
  GIntBig GetFeatureCount(int force) override;
  int TestCapability(const char* capability) override;
  DEFINE_GET_NEXT_FEATURE_THROUGH_RAW(DcwMapLayer)

 private:
  OGRFeature* GetNextRawFeature();
  int32_t count() const;

  // Belongs to the dataset, as the three layers read through the same tile; the dataset has to
  // outlive them.
  DcwMapTile& tile_;
  LayerKind kind_;
  OGRFeatureDefn* definition_;
  // Zero-based index of the next record; FIDs are one higher.
  int32_t next_ = 0;
};

// Owns the tile, the coordinate system and the layers. The layers refer to tile_, so the dataset
// must stay where it is, and layers_ is declared last so that it is destroyed before tile_.
class DcwMapDataset final : public GDALDataset {
 public:
  explicit DcwMapDataset(DcwMapTile tile);
  // Gives up only the dataset's reference: the layer definitions hold their own until the layers
  // go, after this body has run.
  ~DcwMapDataset() override { wgs84_->Release(); }
  int GetLayerCount() override { return static_cast<int>(layers_.size()); }
  OGRLayer* GetLayer(int index) override;
  int TestCapability(const char*) override { return FALSE; }

 private:
  DcwMapTile tile_;
  OGRSpatialReference* wgs84_;
  std::vector<std::unique_ptr<DcwMapLayer>> layers_;
};

void add_field(OGRFeatureDefn* definition, const char* name, OGRFieldType type) {
  OGRFieldDefn field(name, type);
  definition->AddFieldDefn(&field);
}

const char* layer_name(LayerKind kind) {
  switch (kind) {
    case LayerKind::polylines:
      return "polylines";
    case LayerKind::labels:
      return "labels";
    case LayerKind::trailing:
      return "trailing";
  }
  return "";
}

// The order of the add_field calls sets the field numbers that GetNextRawFeature fills in; change
// both together.
DcwMapLayer::DcwMapLayer(DcwMapTile& tile, LayerKind kind, OGRSpatialReference* wgs84)
    : tile_(tile), kind_(kind), definition_(new OGRFeatureDefn(layer_name(kind))) {
  // A new definition starts with a count of zero; this reference is the one the destructor
  // releases.
  definition_->Reference();
  definition_->SetGeomType(kind == LayerKind::polylines ? wkbLineString : wkbPoint);
  definition_->GetGeomFieldDefn(0)->SetSpatialRef(wgs84);
  SetDescription(definition_->GetName());
  if (kind == LayerKind::polylines) {
    add_field(definition_, "polyline", OFTInteger);
    add_field(definition_, "code", OFTInteger);
    add_field(definition_, "feature", OFTString);
  } else if (kind == LayerKind::labels) {
    add_field(definition_, "value", OFTInteger);
    add_field(definition_, "text", OFTString);
  } else {
    add_field(definition_, "name", OFTString);
  }
}

int32_t DcwMapLayer::count() const {
  switch (kind_) {
    case LayerKind::polylines:
      return static_cast<int32_t>(tile_.polylines.size());
    case LayerKind::labels:
      return tile_.label_count;
    case LayerKind::trailing:
      return tile_.trailing_count;
  }
  return 0;
}

GIntBig DcwMapLayer::GetFeatureCount(int force) {
  // The stored count ignores filters; with one set, the base class counts by reading the features.
  if (m_poFilterGeom != nullptr || m_poAttrQuery != nullptr) {
    return OGRLayer::GetFeatureCount(force);
  }
  return count();
}

int DcwMapLayer::TestCapability(const char* capability) {
  // The count is fast only while no filter is set. Strings are reported as UTF-8, since the texts
  // are converted from code page 437 before they go into a feature.
  return EQUAL(capability, OLCFastFeatureCount) && m_poFilterGeom == nullptr &&
                 m_poAttrQuery == nullptr
             ? TRUE
             : EQUAL(capability, OLCStringsAsUTF8);
}

OGRFeature* DcwMapLayer::GetNextRawFeature() {
  if (next_ >= count()) return nullptr;
  const int32_t index = next_++;
  auto feature = std::make_unique<OGRFeature>(definition_);
  feature->SetFID(index + 1);
  OGRGeometry* geometry = nullptr;
  if (kind_ == LayerKind::polylines) {
    const DcwPolyline polyline = read_polyline(tile_, index);
    feature->SetField(0, index + 1);
    feature->SetField(1, polyline.feature_code);
    // SetField copies the text, so the temporary string may end with the statement.
    feature->SetField(2, std::string(feature_abbreviation(polyline.feature_code)).c_str());
    auto line = new OGRLineString();
    for (const DegreePoint& point : polyline.points)
      line->addPoint(point.longitude, point.latitude);
    geometry = line;
  } else {
    const bool label = kind_ == LayerKind::labels;
    const DcwLabel record = label ? read_label(tile_, index) : read_trailing(tile_, index);
    if (label) {
      feature->SetField(0, record.value);
      feature->SetField(1, utf8_of_cp437(record.text).c_str());
    } else {
      feature->SetField(0, utf8_of_cp437_trimmed(record.text).c_str());
    }
    geometry = new OGRPoint(record.point.longitude, record.point.latitude);
  }
  // Done while the geometry is still in hand: SetGeometryDirectly passes ownership to the feature,
  // and release passes the feature to the caller.
  geometry->assignSpatialReference(GetSpatialRef());
  feature->SetGeometryDirectly(geometry);
  return feature.release();
}

// Takes the full width of a header field, zero bytes included, instead of stopping at the first
// one.
std::string header_text(const char* bytes, std::size_t length) {
  return std::string(bytes, length);
}

DcwMapDataset::DcwMapDataset(DcwMapTile tile)
    : tile_(std::move(tile)), wgs84_(new OGRSpatialReference()) {
  wgs84_->SetWellKnownGeogCS("WGS84");
  // Puts longitude first, as the points are added; by the authority's definition WGS 84 has
  // latitude first.
  wgs84_->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  // This order sets the layer indexes 0, 1 and 2. tile_ already has its final place here, which
  // the layers' references need.
  for (LayerKind kind : {LayerKind::polylines, LayerKind::labels, LayerKind::trailing}) {
    layers_.push_back(std::make_unique<DcwMapLayer>(tile_, kind, wgs84_));
  }
  const SourceMapHeader& header = tile_.header;
  SetMetadataItem("MAP_TYPE", utf8_of_cp437(header_text(header.map_type.data(), 4)).c_str());
  SetMetadataItem("MAP_VERSION", utf8_of_cp437(header_text(header.map_version.data(), 4)).c_str());
  SetMetadataItem("FILE_NAME",
                  utf8_of_cp437_trimmed(header_text(header.file_name.data(), 32)).c_str());
  SetMetadataItem("MAP_NAME",
                  utf8_of_cp437_trimmed(header_text(header.map_name.data(), 32)).c_str());
  SetMetadataItem("MAP_MAKER",
                  utf8_of_cp437_trimmed(header_text(header.map_maker.data(), 8)).c_str());
  SetMetadataItem("POINT_COUNT", std::to_string(header.point_count).c_str());
  SetMetadataItem("LABEL_COUNT", std::to_string(header.label_count_low).c_str());
  // Edges are given in raw units: 180000 is 5 degrees.
  SetMetadataItem("WEST_EDGE", std::to_string(header.west_edge).c_str());
  SetMetadataItem("EAST_EDGE", std::to_string(header.east_edge).c_str());
  SetMetadataItem("NORTH_EDGE", std::to_string(header.north_edge).c_str());
  SetMetadataItem("SOUTH_EDGE", std::to_string(header.south_edge).c_str());
}

OGRLayer* DcwMapDataset::GetLayer(int index) {
  if (index < 0 || index >= GetLayerCount()) return nullptr;
  return layers_[static_cast<std::size_t>(index)].get();
}

// Only a file of this machine (the project's reader opens no /vsi path) whose
// first 256 bytes are a tile's header.
int identify_tile(GDALOpenInfo* info) {
  // fpL is null when GDAL could not open the name as a file, a folder for instance; header_is_tile
  // needs the 256 bytes to be there.
  if (info->fpL == nullptr || info->nHeaderBytes < 256 || STARTS_WITH(info->pszFilename, "/vsi")) {
    return FALSE;
  }
  VSIStatBufL stat;
  if (VSIStatL(info->pszFilename, &stat) != 0) return FALSE;
  return header_is_tile(info->pabyHeader, static_cast<int64_t>(stat.st_size)) ? TRUE : FALSE;
}

GDALDataset* open_tile(GDALOpenInfo* info) {
  if (!identify_tile(info)) return nullptr;
  // Only after the file is known to be a tile, so that update access to other formats raises no
  // error here.
  if (info->eAccess == GA_Update) {
    CPLError(CE_Failure, CPLE_NotSupported, "DCWMAP: source map tiles are opened read-only");
    return nullptr;
  }
  std::optional<DcwMapTile> tile = open_dcwmap_tile(info->pszFilename);
  if (!tile) return nullptr;
  auto dataset = new DcwMapDataset(std::move(*tile));
  dataset->SetDescription(info->pszFilename);
  return dataset;
}

}  // namespace

// GDAL finds a plugin's entry point by name, so this name has to fit the library file's
// (ogr_DCWMAP).
extern "C" CPL_DLL void RegisterOGRDCWMAP() {
  if (!GDAL_CHECK_VERSION("DCWMAP")) return;
  // A second call must not register the driver twice.
  if (GDALGetDriverByName("DCWMAP") != nullptr) return;
  auto driver = new GDALDriver();
  driver->SetDescription("DCWMAP");
  driver->SetMetadataItem(GDAL_DCAP_VECTOR, "YES");
  driver->SetMetadataItem(GDAL_DMD_LONGNAME, "dcw2dmf source map tiles");
  driver->SetMetadataItem(GDAL_DMD_EXTENSION, "map");
  // Matches identify_tile, which turns /vsi paths away.
  driver->SetMetadataItem(GDAL_DCAP_VIRTUALIO, "NO");
  driver->pfnIdentify = identify_tile;
  driver->pfnOpen = open_tile;
  GetGDALDriverManager()->RegisterDriver(driver);
}

// dcw2dmf import on real data (Debian's mapnik-doc and python-osmnx-doc),
// each tile against an independent cut made with ogr2ogr.
#include <gtest/gtest.h>

#include <set>

#include "batch/program_binary.h"
#include "e2e/program_fixture.h"
#include "gis/gis_fixture.h"
#include "gis/label_text.h"

namespace {

using namespace gis_fixture;

// One layer of a source, imported as one feature row and cut by ogr2ogr.
struct LayerCase {
  std::string source;
  std::string layer;
  std::string row;
  int feature_code = 0;
  std::string where;  // the entry's filter, and ogr2ogr's -where
  std::string srs;    // --s_srs, ogr2ogr's -s_srs; empty: the source's own
  bool polygons = false;
};

TileKey key_of(const std::string& file_name) {
  for (int32_t row = 0; row < kGridRows; ++row) {
    for (int32_t column = 0; column < kGridColumns; ++column) {
      if (tile_file_name({row, column}) == file_name) return {row, column};
    }
  }
  ADD_FAILURE() << "no tile is named " << file_name;
  return {};
}

// The lines of the tile as ogr2ogr cuts them: clipped in one run (the rings of
// polygons taken as lines), split into single line strings in a second.
std::vector<std::vector<TilePoint>> ogr2ogr_cut(const std::string& lines_in_degrees, TileKey tile,
                                                const fs::path& folder) {
  const double west = tile.column * 5.0 - 180.0, north = 90.0 - tile.row * 5.0;
  const fs::path clipped = folder / "clipped.geojson", single = folder / "single.csv";
  fs::remove(clipped);
  fs::remove(single);
  ogr2ogr({"-f", "GeoJSON", clipped.string(), lines_in_degrees, "-clipdst", std::to_string(west),
           std::to_string(north - 5), std::to_string(west + 5), std::to_string(north)});
  ogr2ogr({"-f", "CSV", single.string(), clipped.string(), "-explodecollections", "-lco",
           "GEOMETRY=AS_WKT"});
  return read_wkt_lines(single);
}

// The tiles of the layer, and every tile between them that the import left
// out, against ogr2ogr's cut: the same segments, up to a raw unit where a line
// crosses a tile edge.
void compare_with_ogr2ogr(const LayerCase& c, const fs::path& folder) {
  fs::create_directories(folder);
  std::vector<std::string> arguments = {
      "import", "-q",      "-o",
      "tiles",  "--layer", c.layer + "=" + c.row + (c.where.empty() ? "" : ":" + c.where)};
  if (!c.srs.empty()) arguments.insert(arguments.end(), {"--s_srs", c.srs});
  arguments.push_back(c.source);
  const ProgramRun run = run_program_binary(arguments, folder);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::map<std::string, ReadTile> tiles = read_tiles(folder / "tiles");
  ASSERT_FALSE(tiles.empty());
  // The layer in degrees, as lines, made once.
  const std::string degrees = (folder / "degrees.geojson").string();
  std::vector<std::string> reproject = {"-f",    "GeoJSON", degrees,    c.source,
                                        c.layer, "-t_srs",  "EPSG:4326"};
  if (!c.srs.empty()) reproject.insert(reproject.end(), {"-s_srs", c.srs});
  if (!c.where.empty()) reproject.insert(reproject.end(), {"-where", c.where});
  if (c.polygons) reproject.insert(reproject.end(), {"-nlt", "MULTILINESTRING"});
  ogr2ogr(reproject);
  TileKey low{kGridRows, kGridColumns}, high{-1, -1};
  std::size_t compared = 0;
  for (const auto& [name, tile] : tiles) {
    const TileKey key = key_of(name);
    low = {std::min(low.row, key.row), std::min(low.column, key.column)};
    high = {std::max(high.row, key.row), std::max(high.column, key.column)};
    EXPECT_EQ(tile.header.west_edge, tile_west_edge(key)) << name;
    EXPECT_EQ(tile.header.north_edge, tile_north_edge(key)) << name;
  }
  for (int32_t row = low.row; row <= high.row; ++row) {
    for (int32_t column = low.column; column <= high.column; ++column) {
      const TileKey key{row, column};
      const std::string name = tile_file_name(key);
      std::vector<std::vector<TilePoint>> ours;
      if (const auto found = tiles.find(name); found != tiles.end()) {
        for (const ReadPolyline& polyline : found->second.polylines) {
          EXPECT_EQ(polyline.feature_code, c.feature_code) << name;
          ours.push_back(polyline.points);
        }
      }
      std::vector<Segment> theirs_left;
      const std::vector<Segment> theirs = segments_of(ogr2ogr_cut(degrees, key, folder));
      compared += theirs.size();
      const std::vector<Segment> ours_left = unmatched(segments_of(ours), theirs, theirs_left);
      EXPECT_TRUE(ours_left.empty() && theirs_left.empty())
          << name << ": " << ours_left.size() << " segments only ours:" << show(ours_left) << "; "
          << theirs_left.size() << " only ogr2ogr's:" << show(theirs_left);
    }
  }
  EXPECT_GT(compared, 10u) << "tiles " << tiles.size();
}

// The mapnik-doc layers: EPSG:3978 without a .prj, lines and polygons over
// four tiles.
TEST(ImportRealData, EachMapnikTileAsOgr2ogrCutsIt) {
  if (!have_ogr2ogr()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
  if (!fs::exists(kMapnikData + "/roads.shp")) GTEST_SKIP() << "mapnik-doc is not installed";
  const std::vector<LayerCase> cases = {
      {kMapnikData + "/roads.shp", "roads", "RD", 10, "", "EPSG:3978", false},
      {kMapnikData + "/boundaries_l.shp", "boundaries_l", "PO", 0, "", "EPSG:3978", false},
      {kMapnikData + "/ontdrainage.shp", "ontdrainage", "ST", 3, "", "EPSG:3978", true},
      {kMapnikData + "/qcdrainage.shp", "qcdrainage", "ST", 3, "", "EPSG:3978", true},
      {kMapnikData + "/roads.shp", "roads", "RR", 6, "CLASS IN (1, 2)", "EPSG:3978", false},
  };
  program_fixture::ScratchFolder scratch;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].layer + " " + cases[i].where);
    compare_with_ogr2ogr(cases[i], scratch.path / std::to_string(i));
  }
}

// The roads of the python-osmnx-doc extracts (OpenStreetMap XML, in WGS 84).
TEST(ImportRealData, EachOsmTileAsOgr2ogrCutsIt) {
  if (!have_ogr2ogr()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
  const std::string munich = kOsmData + "/planet_10.068,48.135_10.071,48.137.osm";
  const std::string oakland = kOsmData + "/West-Oakland.osm.bz2";
  if (!fs::exists(munich) || !fs::exists(oakland)) {
    GTEST_SKIP() << "python-osmnx-doc is not installed";
  }
  program_fixture::ScratchFolder scratch;
  ASSERT_EQ(std::system(("bzip2 -dc " + quoted(oakland) + " > West-Oakland.osm").c_str()), 0);
  const std::string oakland_xml = (scratch.path / "West-Oakland.osm").string();
  for (const std::string& source : {munich, oakland_xml}) {
    SCOPED_TRACE(source);
    compare_with_ogr2ogr({source, "lines", "RD", 10, "highway IS NOT NULL", "", false},
                         scratch.path / fs::path(source).stem());
  }
}

// The 192 named places of mapnik-doc as labels: each where ogr2ogr puts the
// source point, in the tile or tiles whose edges hold it, with its name in
// code page 437.
TEST(ImportRealData, LabelsAreTheSourcePoints) {
  if (!have_ogr2ogr()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
  if (!fs::exists(kMapnikData + "/popplaces.shp")) GTEST_SKIP() << "mapnik-doc is not installed";
  program_fixture::ScratchFolder scratch;
  const std::string source = kMapnikData + "/popplaces.shp";
  const ProgramRun run = run_program_binary(
      {"import", "-o", "tiles", "--s_srs", "EPSG:3978", "--labels", "popplaces=GEONAME", source},
      scratch.path);
  ASSERT_EQ(run.status, 0) << run.err;
  ogr2ogr({"-f", "CSV", "places.csv", source, "-s_srs", "EPSG:3978", "-t_srs", "EPSG:4326",
           "-select", "GEONAME", "-lco", "GEOMETRY=AS_XY"});
  std::multiset<std::string> theirs, ours;
  std::ifstream in(scratch.path / "places.csv");
  std::string row;
  std::getline(in, row);  // X,Y,GEONAME
  while (std::getline(in, row)) {
    char* next = nullptr;
    const double east = std::strtod(row.c_str(), &next);
    const double north = std::strtod(next + 1, &next);
    std::string name = next + 1;
    if (name.starts_with("\"")) name = name.substr(1, name.size() - 2);
    const PointPlaces places = place_point({raw_x_of(east), raw_y_of(north)});
    for (int i = 0; i < places.count; ++i) {
      theirs.insert(tile_file_name(places.tiles[i]) + " " + std::to_string(places.points[i].x) +
                    " " + std::to_string(places.points[i].y) + " " + label_text(name));
    }
  }
  EXPECT_EQ(theirs.size(), 192u);
  for (const auto& [name, tile] : read_tiles(scratch.path / "tiles")) {
    EXPECT_TRUE(tile.polylines.empty());
    for (const ReadLabel& label : tile.labels) {
      EXPECT_EQ(label.value, 0);
      ours.insert(name + " " + std::to_string(label.at.x) + " " + std::to_string(label.at.y) + " " +
                  label.text);
    }
  }
  EXPECT_EQ(ours, theirs);
  EXPECT_NE(run.err.find(", 192 labels in "), std::string::npos) << run.err;
}

// The OpenStreetMap extracts of python-osmnx-doc (one of them bzip2-compressed,
// which GDAL does not read: decompressed first) through the osm preset, then
// dcw2dmf convert on the tiles: target maps with the roads in them.
TEST(ImportRealData, TheOsmPresetThenConvertWritesTargetMaps) {
  const std::string munich = kOsmData + "/planet_10.068,48.135_10.071,48.137.osm";
  const std::string oakland = kOsmData + "/West-Oakland.osm.bz2";
  if (!fs::exists(munich) || !fs::exists(oakland)) {
    GTEST_SKIP() << "python-osmnx-doc is not installed";
  }
  program_fixture::ScratchFolder scratch;
  const std::string command = "bzip2 -dc " + quoted(oakland) + " > West-Oakland.osm";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const ProgramRun refused =
      run_program_binary({"import", "--preset", "osm", oakland}, scratch.path);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "dcw2dmf: import: cannot open '" + oakland +
                             "': GDAL reads no bzip2-compressed files: decompress it first "
                             "(bunzip2 -k)\n");
  const ProgramRun run = run_program_binary(
      {"import", "-q", "-o", "tiles", "--preset", "osm", munich, "West-Oakland.osm"}, scratch.path);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::map<std::string, ReadTile> tiles = read_tiles(scratch.path / "tiles");
  std::set<std::string> names;
  std::set<int> codes;
  for (const auto& [name, tile] : tiles) {
    names.insert(name);
    for (const ReadPolyline& polyline : tile.polylines) codes.insert(polyline.feature_code);
  }
  EXPECT_EQ(names, (std::set<std::string>{"DCWN8W25.MAP", "DCWNAE02.MAP"}));  // Oakland, Munich
  EXPECT_TRUE(codes.contains(10)) << "roads";
  const ProgramRun converted =
      run_program_binary({"convert", "-q", "-o", "maps", "tiles"}, scratch.path);
  ASSERT_EQ(converted.status, 0) << converted.err;
  int with_roads = 0;
  for (const auto& entry : fs::directory_iterator(scratch.path / "maps")) {
    if (entry.path().extension() != ".dmf") continue;
    const std::string text = program_fixture::read_file(entry.path());
    with_roads +=
        text.find("\r\n  12,vec   1\r\n") != std::string::npos ? 1 : 0;  // RD in colour 12
  }
  EXPECT_GE(with_roads, 2) << "a target map with roads for each of the two places";
}

}  // namespace

namespace {

// The same roads as a GeoPackage that carries its coordinate system: no --s_srs
// needed, and the same tiles as from the Shapefile with it (all but the map
// name of the header, which names the source).
TEST(ImportRealData, ALayerWithItsOwnCoordinateSystemIsReprojectedWithoutSSrs) {
  if (!have_ogr2ogr()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
  if (!fs::exists(kMapnikData + "/roads.shp")) GTEST_SKIP() << "mapnik-doc is not installed";
  program_fixture::ScratchFolder scratch;
  ogr2ogr({"-f", "GPKG", "roads.gpkg", kMapnikData + "/roads.shp", "-a_srs", "EPSG:3978"});
  const ProgramRun from_shapefile =
      run_program_binary({"import", "-q", "-o", "shp", "--s_srs", "EPSG:3978", "--layer",
                          "roads=RD", kMapnikData + "/roads.shp"},
                         scratch.path);
  const ProgramRun from_geopackage = run_program_binary(
      {"import", "-q", "-o", "gpkg", "--layer", "roads=RD", "roads.gpkg"}, scratch.path);
  ASSERT_EQ(from_shapefile.status, 0) << from_shapefile.err;
  ASSERT_EQ(from_geopackage.status, 0) << from_geopackage.err;
  std::size_t tiles = 0;
  for (const auto& entry : fs::directory_iterator(scratch.path / "shp")) {
    const std::string name = entry.path().filename().string();
    std::string shp = program_fixture::read_file(entry.path());
    std::string gpkg = program_fixture::read_file(scratch.path / "gpkg" / name);
    ASSERT_EQ(shp.size(), gpkg.size()) << name;
    shp.replace(40, 32, 32, ' ');
    gpkg.replace(40, 32, 32, ' ');
    EXPECT_TRUE(shp == gpkg) << name;
    ++tiles;
  }
  EXPECT_EQ(tiles, 4u);
}

}  // namespace

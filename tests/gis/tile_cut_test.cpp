// Lines and points cut into the tiles of the world grid.
#include "gis/tile_cut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Cuts lines and places points given in degrees, then compares the results with tiles and whole
// raw coordinates worked out by hand. Inputs keep their fractions while expected points are
// rounded, so the rounding done by the cut is tested too. Pieces are compared as text, which makes
// their order and each point count and lets a failure print both sides. The last test checks the
// grid's names, on which the expected values of the others rest.
PlanePoint degrees(double east, double north) {
  return {raw_x_of(east), raw_y_of(north)};
}
// Rounds to the nearest whole unit, the form in which the pieces hold their points.
TilePoint raw(double east, double north) {
  return {static_cast<int32_t>(std::lround(raw_x_of(east))),
          static_cast<int32_t>(std::lround(raw_y_of(north)))};
}

struct Piece {
  std::string tile;
  std::vector<TilePoint> points;
};

std::vector<Piece> cut(const std::vector<PlanePoint>& line) {
  LineCut cut_of_line;
  cut_line(line, cut_of_line);
  std::vector<Piece> pieces;
  // The pieces are read up to count, not to the end of the container, because count is what says
  // how many belong to this line.
  for (std::size_t i = 0; i < cut_of_line.count; ++i) {
    pieces.push_back({tile_name(cut_of_line.pieces[i].tile), cut_of_line.pieces[i].points});
  }
  return pieces;
}

// One line for each piece, the tile's name and then its points as x,y in raw units.
std::string show(const std::vector<Piece>& pieces) {
  std::string text;
  for (const Piece& piece : pieces) {
    text += piece.tile + ":";
    for (const TilePoint point : piece.points) {
      text += " " + std::to_string(point.x) + "," + std::to_string(point.y);
    }
    text += "\n";
  }
  return text;
}

// The pieces stand in the order the cut must return them, not sorted by tile.
struct CutCase {
  const char* what;
  std::vector<PlanePoint> line;
  std::vector<Piece> pieces;
};

// Around the corner 40N 120W: DCWN9W24 (45N-40N 120W-115W) to its north-east,
// DCWN9W25 north-west, DCWN8W25 south-west, DCWN8W24 south-east.
TEST(TileCut, LinesAreCutAtTileEdgesWithTheEdgesIncluded) {
  // With 36000 raw units to a degree, the 1e-6 degrees of the first case are 0.036 of a unit, so
  // two points round to one and merge. The line from 121W 42N to 119W 43N meets 120W halfway, at
  // 42.5N. The point 0.4 of a unit past 120W rounds back onto the edge, which leaves nothing to
  // put in the next tile.
  const std::vector<CutCase> cases = {
      {"inside one tile, points equal after rounding merged",
       {degrees(-119, 41), degrees(-119 + 1e-6, 41), degrees(-118, 42)},
       {{"DCWN9W24", {raw(-119, 41), raw(-118, 42)}}}},
      {"across a meridian: the crossing ends one piece and begins the next",
       {degrees(-121, 42), degrees(-119, 43)},
       {{"DCWN9W25", {raw(-121, 42), raw(-120, 42.5)}},
        {"DCWN9W24", {raw(-120, 42.5), raw(-119, 43)}}}},
      {"along a meridian that is a tile edge: in both tiles",
       {degrees(-120, 41), degrees(-120, 44)},
       {{"DCWN9W24", {raw(-120, 41), raw(-120, 44)}},
        {"DCWN9W25", {raw(-120, 41), raw(-120, 44)}}}},
      {"through a corner: the two tiles it passes, not the two it touches",
       {degrees(-121, 39), degrees(-119, 41)},
       {{"DCWN8W25", {raw(-121, 39), raw(-120, 40)}},
        {"DCWN9W24", {raw(-120, 40), raw(-119, 41)}}}},
      {"touching an edge at a point: nothing in the tile beyond",
       {degrees(-119, 41), degrees(-120, 42), degrees(-119, 43)},
       {{"DCWN9W24", {raw(-119, 41), raw(-120, 42), raw(-119, 43)}}}},
      {"along an edge, then away: one piece on the side it goes on to",
       {degrees(-120, 41), degrees(-120, 42), degrees(-119, 42)},
       {{"DCWN9W24", {raw(-120, 41), raw(-120, 42), raw(-119, 42)}},
        {"DCWN9W25", {raw(-120, 41), raw(-120, 42)}}}},
      {"into a tile by less than half a raw unit: no piece there",
       {degrees(-119, 41), PlanePoint{raw_x_of(-120) - 0.4, raw_y_of(41)}},
       {{"DCWN9W24", {raw(-119, 41), raw(-120, 41)}}}},
      {"across the antimeridian eastward: on round the world",
       {degrees(179, 11), degrees(181, 11)},
       {{"DCWN3E35", {raw(179, 11), raw(180, 11)}}, {"DCWN3W36", {raw(-180, 11), raw(-179, 11)}}}},
      {"along the antimeridian: in the tiles of both sides",
       {degrees(180, 11), degrees(180, 12)},
       {{"DCWN3W36", {raw(-180, 11), raw(-180, 12)}}, {"DCWN3E35", {raw(180, 11), raw(180, 12)}}}},
      {"along the North Pole's edge and to the South Pole",
       {degrees(-119, 90), degrees(-118, 90), degrees(-118, 86), degrees(-118, -90)},
       {{"DCWNIW24", {raw(-119, 90), raw(-118, 90), raw(-118, 86), raw(-118, 85)}},
        {"DCWNHW24", {raw(-118, 85), raw(-118, 80)}}}},
  };
  for (const CutCase& c : cases) {
    std::vector<Piece> pieces = cut(c.line);
    // The line to the South Pole goes on through the rows below 80N; its first two pieces are
    // compared here, and the next test checks their number and the last one.
    if (pieces.size() > c.pieces.size()) pieces.resize(c.pieces.size());  // the poles' case
    EXPECT_EQ(show(pieces), show(c.pieces)) << c.what;
  }
}

TEST(TileCut, ALineToTheSouthPoleEndsInTheLastRow) {
  const std::vector<Piece> pieces = cut({degrees(-118, 86), degrees(-118, -90)});
  // 180 degrees in rows of 5 make 36. The line starts in the northernmost row and 118W is not a
  // tile edge, so each row gives one piece.
  ASSERT_EQ(pieces.size(), 36u);
  EXPECT_EQ(show({pieces.back()}), show({{"DCWSHW24", {raw(-118, -85), raw(-118, -90)}}}));
}

// A square ring from 121W to 119W and 39N to 41N, with a square hole from
// 120.5W to 119.5W and 39.5N to 40.5N, both centred on the corner 40N 120W:
// each of the four tiles gets one piece of each ring, and no tile edge.
TEST(TileCut, APolygonWithAHoleAcrossFourTilesGivesEachTileItsPartOfBothRings) {
  const std::vector<PlanePoint> outer = {degrees(-121, 41), degrees(-119, 41), degrees(-119, 39),
                                         degrees(-121, 39), degrees(-121, 41)};
  const std::vector<PlanePoint> hole = {degrees(-120.5, 40.5), degrees(-120.5, 39.5),
                                        degrees(-119.5, 39.5), degrees(-119.5, 40.5),
                                        degrees(-120.5, 40.5)};
  // The ring starts at 121W 41N, in the middle of the north-west tile's part, so without the join
  // that tile would get two pieces: 40N to 41N along 121W, and 121W to 120W along 41N. The others
  // follow clockwise.
  EXPECT_EQ(show(cut(outer)), show({{"DCWN9W25", {raw(-121, 40), raw(-121, 41), raw(-120, 41)}},
                                    {"DCWN9W24", {raw(-120, 41), raw(-119, 41), raw(-119, 40)}},
                                    {"DCWN8W24", {raw(-119, 40), raw(-119, 39), raw(-120, 39)}},
                                    {"DCWN8W25", {raw(-120, 39), raw(-121, 39), raw(-121, 40)}}}))
      << "the north-west piece is the ring's end joined to its start";
  // The hole runs the other way round, so after the north-west the pieces come south-west,
  // south-east, north-east. Its first vertex also lies inside a piece and needs the same join.
  EXPECT_EQ(show(cut(hole)),
            show({{"DCWN9W25", {raw(-120, 40.5), raw(-120.5, 40.5), raw(-120.5, 40)}},
                  {"DCWN8W25", {raw(-120.5, 40), raw(-120.5, 39.5), raw(-120, 39.5)}},
                  {"DCWN8W24", {raw(-120, 39.5), raw(-119.5, 39.5), raw(-119.5, 40)}},
                  {"DCWN9W24", {raw(-119.5, 40), raw(-119.5, 40.5), raw(-120, 40.5)}}}));
}

TEST(TileCut, ALongLineIsCutAtEveryEdgeItCrossesInOneWalk) {
  const std::vector<Piece> pieces = cut({degrees(-179.5, 1), degrees(179.5, 1)});
  // The line runs 359 degrees eastward without wrapping, crosses the 71 meridians between the 72
  // columns and so gives one piece for each column.
  ASSERT_EQ(pieces.size(), 72u);
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    // Each piece begins at the x where the one before it ended, so no gap opens at an edge.
    EXPECT_EQ(pieces[i].points.front().x - pieces[i - 1].points.back().x, 0) << i;
  }
}

TEST(TileCut, PointsGoToEveryTileWhoseEdgesHoldThem) {
  struct PointCase {
    PlanePoint at;
    std::string tiles;
  };
  // A point on an edge belongs to both sides and one on a corner to four tiles, but at 90N there
  // is no row beyond. The names are compared in the order place_point returns them.
  const std::vector<PointCase> cases = {
      {degrees(-119, 41), "DCWN9W24"},
      {degrees(-120, 41), "DCWN9W24 DCWN9W25"},
      {degrees(-120, 40), "DCWN8W24 DCWN8W25 DCWN9W24 DCWN9W25"},
      {degrees(-119, 90), "DCWNIW24"},
      {degrees(180, 12), "DCWN3W36 DCWN3E35"},
  };
  for (const PointCase& c : cases) {
    const PointPlaces places = place_point(c.at);
    std::string tiles;
    for (int i = 0; i < places.count; ++i) {
      tiles += (i > 0 ? " " : "") + tile_name(places.tiles[i]);
    }
    EXPECT_EQ(tiles, c.tiles);
  }
  // The one meridian has two x values: 0 in the westernmost tile and the full width of the world
  // in the easternmost, so that each copy lies on its own tile's edge.
  const PointPlaces antimeridian = place_point(degrees(180, 12));
  EXPECT_EQ(antimeridian.points[0].x, 0);
  EXPECT_EQ(antimeridian.points[1].x, kWorldRawWidth);
}

TEST(TileGrid, EveryTileHasItsOwnNameWhateverTheLetterCase) {
  std::vector<std::string> names;
  for (int32_t row = 0; row < kGridRows; ++row) {
    for (int32_t column = 0; column < kGridColumns; ++column) {
      std::string name = tile_name({row, column});
      ASSERT_EQ(name.size(), 8u);
      // Names that differ only in case would be the same file on a file system that ignores case,
      // so they are compared in lower case.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      names.push_back(name);
    }
  }
  // Sorted first because unique finds only equal neighbours.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(tile_name({9, 11}), "DCWN9W25");   // 45N-40N 125W-120W
  EXPECT_EQ(tile_name({18, 36}), "DCWS0E00");  // 0N-5S 0E-5E
  EXPECT_EQ(tile_name({0, 0}), "DCWNIW36");    // 90N-85N 180W-175W
  EXPECT_EQ(tile_name({35, 71}), "DCWSHE35");  // 85S-90S 175E-180E
}

}  // namespace

#include "gis/tile_cut.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSide = kTileRaw;

// A tile as the cut sees it: its row, and its column counted on round the world
// (below 0 or from 72 on); the column of the grid is that modulo 72.
struct OpenTile {
  int32_t row;
  int32_t column;
  std::size_t piece;  // index in LineCut::pieces
};

struct Places {
  int32_t rows[2];
  int32_t columns[2];
  int row_count = 0;
  int column_count = 0;
};

int32_t floor_step(double value) {
  return static_cast<int32_t>(std::floor(value / kSide));
}

// The steps whose closed interval holds value: one, or two when it lies on an edge.
void steps_of(double value, bool on_line, int32_t (&steps)[2], int& count) {
  const int32_t step = floor_step(value);
  steps[0] = step;
  count = 1;
  if (on_line && value == step * kSide) steps[count++] = step - 1;
}

int32_t grid_column(int32_t column) {
  return ((column % kGridColumns) + kGridColumns) % kGridColumns;
}

TilePoint rounded(PlanePoint point, int32_t column) {
  const int32_t shift = (column - grid_column(column)) * kTileRaw;
  return {static_cast<int32_t>(std::nearbyint(point.x)) - shift,
          static_cast<int32_t>(std::nearbyint(point.y))};
}

void append_point(std::vector<TilePoint>& points, TilePoint point) {
  if (points.empty() || !(points.back() == point)) points.push_back(point);
}

CutPiece& new_piece(LineCut& cut, int32_t row, int32_t column) {
  if (cut.count == cut.pieces.size()) cut.pieces.emplace_back();
  CutPiece& piece = cut.pieces[cut.count++];
  piece.tile = {row, grid_column(column)};
  piece.points.clear();
  return piece;
}

// The crossings of the segment's inside with the grid lines, in order along it.
void find_crossings(PlanePoint a, PlanePoint b, std::vector<SegmentCrossing>& crossings) {
  crossings.clear();
  if (a.x != b.x) {
    const double low = std::min(a.x, b.x), high = std::max(a.x, b.x);
    for (int32_t k = floor_step(low) + 1; k * kSide < high; ++k) {
      const double t = (k * kSide - a.x) / (b.x - a.x);
      crossings.push_back({t, {k * kSide, a.y + t * (b.y - a.y)}});
    }
  }
  if (a.y != b.y) {
    const double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
    for (int32_t k = floor_step(low) + 1; k * kSide < high; ++k) {
      const double t = (k * kSide - a.y) / (b.y - a.y);
      crossings.push_back({t, {a.x + t * (b.x - a.x), k * kSide}});
    }
  }
  std::sort(crossings.begin(), crossings.end());
}

// The tiles a stretch lies in: by its middle, and both tiles of an edge it runs along.
Places places_of(PlanePoint from, PlanePoint to) {
  Places places;
  const PlanePoint middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
  steps_of(middle.x, from.x == to.x, places.columns, places.column_count);
  steps_of(middle.y, from.y == to.y, places.rows, places.row_count);
  return places;
}

struct CutState {
  OpenTile open[4];  // the pieces the last stretch went on
  int open_count = 0;
  OpenTile first[4];     // the pieces the line's first stretch began
  int first_count = -1;  // -1 until a stretch has been in a tile
};

void add_stretch(LineCut& cut, CutState& state, PlanePoint from, PlanePoint to) {
  if (from == to) return;
  const Places places = places_of(from, to);
  OpenTile next[4];
  int next_count = 0;
  for (int r = 0; r < places.row_count; ++r) {
    const int32_t row = places.rows[r];
    if (row < 0 || row >= kGridRows) continue;
    for (int c = 0; c < places.column_count; ++c) {
      const int32_t column = places.columns[c];
      const OpenTile* open = nullptr;
      for (int i = 0; i < state.open_count; ++i) {
        if (state.open[i].row == row && state.open[i].column == column) open = &state.open[i];
      }
      std::size_t index = 0;
      if (open != nullptr) {
        index = open->piece;
      } else {
        index = cut.count;
        append_point(new_piece(cut, row, column).points, rounded(from, column));
      }
      append_point(cut.pieces[index].points, rounded(to, column));
      next[next_count++] = {row, column, index};
    }
  }
  std::copy(next, next + next_count, state.open);
  state.open_count = next_count;
  if (state.first_count < 0 && next_count > 0) {
    std::copy(next, next + next_count, state.first);
    state.first_count = next_count;
  }
}

// A closed line whose last piece is still open at its end in a tile where a
// piece began at its start: the last piece goes on into that one.
void join_ring_ends(LineCut& cut, const CutState& state) {
  for (int i = 0; i < state.open_count; ++i) {
    const OpenTile& last = state.open[i];
    for (int j = 0; j < state.first_count; ++j) {
      const OpenTile& first = state.first[j];
      if (first.row != last.row || first.column != last.column || first.piece == last.piece) {
        continue;
      }
      std::vector<TilePoint>& joined = cut.pieces[last.piece].points;
      for (const TilePoint point : cut.pieces[first.piece].points) append_point(joined, point);
      std::swap(cut.pieces[first.piece].points, joined);
      joined.clear();  // dropped with the short pieces
    }
  }
}

void drop_short_pieces(LineCut& cut) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < cut.count; ++i) {
    if (cut.pieces[i].points.size() < 2) continue;
    if (kept != i) std::swap(cut.pieces[kept], cut.pieces[i]);
    ++kept;
  }
  cut.count = kept;
}

}  // namespace

void cut_line(const std::vector<PlanePoint>& line, LineCut& cut) {
  cut.count = 0;
  CutState state;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const PlanePoint a = line[i - 1], b = line[i];
    find_crossings(a, b, cut.crossings);
    PlanePoint from = a;
    for (const SegmentCrossing& crossing : cut.crossings) {
      add_stretch(cut, state, from, crossing.at);
      from = crossing.at;
    }
    add_stretch(cut, state, from, b);
  }
  if (line.size() > 2 && line.front() == line.back()) join_ring_ends(cut, state);
  drop_short_pieces(cut);
}

PointPlaces place_point(PlanePoint point) {
  Places places;
  steps_of(point.x, true, places.columns, places.column_count);
  steps_of(point.y, true, places.rows, places.row_count);
  PointPlaces result;
  for (int r = 0; r < places.row_count; ++r) {
    const int32_t row = places.rows[r];
    if (row < 0 || row >= kGridRows) continue;
    for (int c = 0; c < places.column_count; ++c) {
      const int32_t column = places.columns[c];
      result.tiles[result.count] = {row, grid_column(column)};
      result.points[result.count] = rounded(point, column);
      ++result.count;
    }
  }
  return result;
}

#pragma once
// A whole source map read once and indexed by the cells of one grid, for the batch
// conversion: every cell's pass then visits only the records that can write in it.
#include <cstdint>
#include <memory>

#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"
#include "ui/colour_table.h"

struct TileIndexData;  // the engine's own

struct TileIndex {
  SourceMapHeader header{};
  float radius = 30.0f;
  ColourTable colours{};
  std::shared_ptr<const TileIndexData> data;  // shared, read-only: many cells read it at once
};

// Reads the tile (the reader as opened by open_source_map, header already read into header)
// whole and indexes it for the grid of this radius. Memory: bounded per point record (state it
// in the README). Raises the same FatalErrors as reading the tile in the interactive passes.
TileIndex index_tile(SourceMapReader& reader, const SourceMapHeader& header, float radius,
                     const ColourTable& colours);
// An upper bound on the bytes index_tile takes for a tile of this header and
// file size, found before reading its records: the point records the count
// claims and the file holds, and every byte after them as label or trailing
// records, each with its place in a cell's list.
uint64_t index_bytes_needed(const SourceMapHeader& header, int64_t file_size);

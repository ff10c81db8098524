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
// The index takes at most most_bytes (the cells' lists counted as they grow):
// one that would take more is given up with IndexOverBound.
struct IndexOverBound {};
TileIndex index_tile(SourceMapReader& reader, const SourceMapHeader& header, float radius,
                     const ColourTable& colours, uint64_t most_bytes = UINT64_MAX);
// The bytes index_tile takes for a tile of this header and file size, found
// before reading its records: the point records the count claims and the file
// holds, and every byte after them as label or trailing records, each with one
// entry in a cell's list. The records' part is an upper bound; a record that
// lies in several cells, or apart from the one before it, takes more entries,
// which index_tile counts against its most_bytes as they come.
uint64_t index_bytes_needed(const SourceMapHeader& header, int64_t file_size);

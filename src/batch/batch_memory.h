#pragma once
// The memory a batch holds for one tile's index, and the tiles whose index
// would not fit in it: their cells are converted one at a time, in order, by
// the per-cell passes of the interactive program over the file, in flat memory
// and with the same bytes (batch_tile_turns.h hands them out).
#include <cstdint>

#include "batch/batch_jobs.h"
#include "target_map/indexed_extraction.h"

// The most bytes one tile's index may take: --memory, or the smaller of 1 GiB
// and a quarter of the machine's physical memory.
uint64_t index_memory_bound(const BatchOptions& options);
// One cell of a tile converted without its index, through a reader of its own: the body after the
// target header, exactly as the interactive passes write it from the state, which it advances.
IndexedCellResult extract_cell_streamed(const BatchRun& run, const TileRun& tile,
                                        const GridCell& cell, TextSink& sink, PolylineState& state);

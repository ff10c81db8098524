#pragma once
// Where a batch stops. After a run-time error, once the cells before it in
// conversion order are done, as in the per-file run: the files and log lines
// that run would have written are all there, and the error shown is the one it
// would have met. After a stop signal, once the cells before the furthest one
// handed out are done: every target map file written has its line in its log.
// Cells are handed out ahead of their order (a tile's own cells before the
// first ones), so both may convert a few cells that no job had begun yet; the
// writer (batch_writer.h) gives no file after the stop its name.
#include <cstddef>
#include <string>

#include "batch/batch_jobs.h"

// How many of the tile's cells may still be handed out: all of them, the cells
// before the stop in the stop's tile, none in a tile after it.
std::size_t cells_allowed(BatchRun& run, std::size_t tile_number);
// Whether the tile lies wholly after the stop: it does not start.
bool after_stop(BatchRun& run, std::size_t tile_number);
// Under the batch's mutex: once a stop signal has been caught, the stop placed
// after the furthest cell handed out so far.
void note_stop_signal(BatchRun& run);
// A run-time error at the place (tile, cell): kept when it comes before the one
// kept so far (or is the first), as "dcw2dmf: TILE: FILE: MESSAGE" (without the
// file when file is empty). One before the cell (its tile's log, which the
// one-job run opens first) also replaces one at the same place.
void report_error(BatchRun& run, const TileRun& tile, std::size_t cell, const std::string& file,
                  const char* message, bool before_the_cell = false);

#pragma once
// A tile's way through a batch. A job opens it and plans its grid, then reads
// and indexes it and finds the starting states of its own cells, those after
// its first cell whose state comes from its own records alone (with one job,
// none). The tile is then released: its own cells may be handed out, once the
// tiles before it have all planned their grids without an error (a row that
// cannot be planned ends the batch after the cells before it). In tile order it
// then starts: its first cells' starting states are found from the state the
// tiles before it left, and they may be handed out too. A tile read before its
// turn is started by the job that starts the one before it; the job that read
// it goes on converting meanwhile. A tile whose index would not fit in the
// batch's bound is not indexed but streamed (batch_memory.h): its cells are
// handed out one at a time, each once the one before it is done, and the tiles
// after it start once its last cell is.
#include <mutex>

#include "batch/batch_jobs.h"

// Whether the next tile may be read now: while no more tiles than jobs wait for
// their cells to be handed out, before the batch stops. Under the batch's mutex.
bool may_read_next_tile(BatchRun& run);
// Plans and reads the next tile, with the batch's mutex let go meanwhile, then
// releases the tiles that may go and starts those whose turn has come.
void add_tile(BatchRun& run, std::unique_lock<std::mutex>& lock);
// A cell of a streamed tile done (left: the state it leaves), or given up
// (nullptr: a run-time error): its next cell may be handed out, and after its
// last one the tiles after it start from the state it leaves.
void streamed_cell_done(BatchRun& run, TileRun& tile, std::size_t at, const PolylineState* left);

#pragma once
// The files of a batch given their names in conversion order, whatever the
// number of jobs, so that a batch stopped by a run-time error, a stop signal
// or a full disk leaves exactly the folder that the one-job run leaves.
//
// With one job each cell is written into its file (unnamed, or under a
// temporary name) as it is converted and named at once: the order is the
// conversion's. With more, a job converts a cell into memory (a held file, at
// most kHeldCellBytes; a cell that outgrows it is converted again in its
// turn, straight into its file) and writes its bytes ahead into a file with
// no name (batch_ahead.h), and the files reach the folder in conversion order
// only: one job at a time, the writer, takes the cells done in order from the
// first not yet written, opens the tile's log before its first cell, names
// each cell's file (or writes it from memory where none was written ahead)
// and writes its log line, and after the last cell closes the log and draws
// the picture. At most kCellsAheadPerJob cells a job (and one a job more of
// the first ones in order) are converted ahead of the writer, holding at most
// kMostHeldBytes when done (and the cell the writer waits for always may be),
// so the memory held is bounded.
// The writer stops for good at the first run-time error in conversion order
// or where a stop signal ends the batch: nothing after it reaches the folder.
#include <cstddef>
#include <string>

#include "batch/batch_jobs.h"

// The most bytes one cell converted ahead of its turn holds in memory.
inline constexpr std::size_t kHeldCellBytes = 8u << 20;
// How many cells may be handed out ahead of the writer, a job, and the most
// bytes the cells done ahead of it may hold in all; beyond either, only the
// first cells in conversion order are handed out, one a job more at most and
// only within the bytes (and always the cell the writer waits for). So the
// cells take at most kMostHeldBytes, and kHeldCellBytes a job for those being
// converted.
inline constexpr int kCellsAheadPerJob = 16;
inline constexpr std::size_t kMostHeldBytes = 64u << 20;

// The cell converted into the file (held or written whole; a file written
// whole is closed and named). Raises what the conversion raises.
CellOutcome convert_cell(BatchRun& run, const TileRun& tile, const CellJob& job, TextFile file);
// The tile's log opened before its first cell, its date and time taken now; a
// log that cannot be opened ends the batch before that cell (false).
bool open_tile_log(BatchRun& run, TileRun& tile);
// Whether the tile has a log: unless --cells or --bbox takes in none of its cells.
bool writes_log(const BatchRun& run, const TileRun& tile);
// The files of the cells done in order written, by this job or by the writer
// at work already (which takes them before it lets go), so that no job waits
// while another writes. Called also by a job with nothing to record: the one
// job of a tile without cells, one that met a run-time error, one that leaves.
void write_in_order(BatchRun& run);

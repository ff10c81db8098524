#pragma once
// The jobs of a batch: each takes the next cell in conversion order (tile by
// tile, row by row, column by column) and converts it into its target map file.
// A tile is opened and its grid planned, then read and indexed, by a job of its
// own while the others convert, ahead of the cells (batch_tile_turns.h). Once it
// is read, its own cells (those after its first cell that begins a block, whose
// states need nothing of the tiles before it) may go at once; in tile order it
// then starts, its first cells' states found from the state the tiles before it
// left. The files reach the folder in conversion order, named by one job at a
// time while the others go on converting and writing cells ahead into files
// with no name (batch_writer.h, batch_ahead.h). A run-time error or
// a signal stops the batch once the cells before it are done (batch_stop.h).
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/batch_progress.h"
#include "batch/batch_run.h"
#include "batch/batch_tiles.h"
#include "driver/processing_log.h"
#include "grid/grid_planner.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "target_map/tile_index.h"
#include "target_map/vector_extraction.h"

struct CellJob {
  GridCell cell;
  int16_t row_number = 0, column = 0;
  PolylineState start{};  // the state the cell starts from (not kept when carried)
  bool wanted = true;     // converted: false for a cell outside --cells or --bbox
};

struct CellOutcome {
  bool done = false;
  int32_t point_total = 0;
  int16_t label_lines = 0;
  bool skipped = false;        // not wanted: no file, no log line
  TextFile held;               // the cell's bytes until the writer writes them (many jobs)
  PolylineState state_left{};  // the state the cell leaves
};

struct TileRun {
  const BatchTile* tile = nullptr;
  std::size_t number = 0;  // in the batch's order
  bool opened = false;     // the tile opened and its header read
  bool planned = false;    // its grid planned, under the batch's mutex
  bool read = false;       // indexed and its own cells' states found, under the batch's mutex
  bool released = false;   // its own cells may go, under the batch's mutex
  bool started = false;    // under the batch's mutex
  // Its index would not fit in the bound (batch_memory.h): its cells are
  // converted one at a time, in order, by the per-cell passes, each from the
  // state the one before it left; the tiles after it start once its last cell
  // is done. Under the batch's mutex, the state and whether a cell is at work.
  bool streamed = false;
  bool stream_busy = false;
  bool stream_done = false;  // its last cell done: the batch's state is the one it leaves
  PolylineState stream_state{};
  TileIndex index;
  std::vector<CellJob> cells;
  std::size_t own_from = 0;           // the cells from here start from states its own records set
  PolylineState own_state_left{};     // the state its last cell leaves, when own_from is before it
  std::size_t cell_count = 0;         // cells.size(), fixed once released
  std::optional<FatalError> pending;  // raised once the cells planned before it are done
  // The cells handed out so far and up to where they may be, under the batch's
  // mutex: the first ones (before own_from) once the tile has started, its own
  // ones once it is released; fewer when the batch stops. A tile without cells
  // hands out one job, for its log.
  std::size_t handed_first = 0, first_end = 0;
  std::size_t handed_own = 0, own_end = 0;
  // What follows is the writer's (batch_writer.h), under the batch's write mutex.
  ProcessingLog log;
  bool log_tried = false;  // the log opened (or found not to be wanted, or refused)
  std::vector<CellOutcome> outcomes;
  std::size_t logged = 0;  // the cells written and named, with their lines in the log
};

// A place in conversion order: the cells before it are those of the tiles
// before its tile, and the cells of its tile before its cell.
struct CellPlace {
  std::size_t tile = 0;  // the tile's number
  std::size_t cell = 0;  // the cell's, or the tile's cell count for what comes after its cells
};

inline bool comes_before(const CellPlace& a, const CellPlace& b) {
  return a.tile < b.tile || (a.tile == b.tile && a.cell < b.cell);
}

struct BatchTally {
  std::atomic<int64_t> tiles_done{0}, cells_done{0}, files_written{0}, points{0};
};

struct BatchRun {
  const BatchOptions& options;
  const BatchContext& context;
  const std::vector<BatchTile>& tiles;
  // With one job every cell starts from the state the one before it left, as in
  // the interactive run; with more, from the state found when its tile was prepared.
  bool carry_state = false;
  PolylineState state{};      // the running state, or the state after the tiles started
  uint64_t index_memory = 0;  // the most bytes one tile's index may take
  std::mutex mutex{};         // guards what follows, up to failed, and what the tiles
                              // say is under the batch's mutex
  std::vector<std::unique_ptr<TileRun>> runs{};  // the tiles read so far, in order
  std::size_t next_tile = 0;                     // the next tile to read
  std::size_t first_open = 0;              // runs before it have handed out all of their cells
  std::size_t tiles_started = 0;           // the tiles before it have started
  bool ended = false;                      // a tile started that ends the batch with its error
  std::optional<CellPlace> signal_stop{};  // where a stop signal ends the batch
  std::condition_variable tile_started{};  // a tile released or started
  std::atomic<bool> failed{false};         // a run-time error: failure holds it
  std::mutex messages_mutex{};  // one line at a time on the messages stream; guards what follows
  // The run-time error that ends the batch: the first in conversion order found
  // so far, and its line, shown once the jobs are done.
  CellPlace failure{};
  std::string failure_line{};
  BatchTally tally{};
  std::mutex done_mutex{};
  std::condition_variable done{};
  int running = 0;  // jobs still at work, under done_mutex
  // One job: each cell written into its file as it is converted. More: cells
  // converted into memory (and written ahead), the files named in order by the writer.
  bool direct = false;
  std::atomic<int64_t> in_flight{0};  // cells handed out, not yet written
  int64_t most_in_flight = 0;         // beyond it, only the first cells in order are handed out,
  int64_t most_in_flight_first = 0;   // up to this many ahead (more: the one the writer waits for)
  std::atomic<std::size_t> held_bytes{0};  // held by the cells done, not yet written
  std::atomic<int> looking{0};  // jobs in take_job: the writer may wake one (writer_moved)
  std::condition_variable writer_moved{};  // the writer has room for more cells, or waits for one
  std::atomic<uint64_t> writer_place{0};   // where the writer stands (writer_place_of)
  std::atomic<bool> write_halted{false};   // the batch has stopped: the writer writes no more
  std::mutex write_mutex{};      // guards what follows and what the tiles say is the writer's
  bool writing = false;          // a job is the writer (the mutex let go while it writes)
  std::size_t write_tile = 0;    // the tile the writer is at, in the batch's order
  TileRun* write_run = nullptr;  // that tile, once it has started
  // Cells written ahead into files with no name (batch_ahead.h); the jobs write
  // them holding ahead_mutex shared.
  std::shared_mutex ahead_mutex{};
  std::atomic<bool> ahead_off{false};  // none written ahead from now on
  bool ahead_dropped = false;          // those not named given up, under ahead_mutex
  std::atomic<int> files_ahead{0};     // written ahead and open
  // The earlier files replaced, left for the jobs to remove (batch_removals.h).
  std::mutex removals_mutex{};  // guards what follows
  std::vector<std::string> removals{};
  std::mutex remover_mutex{};  // held by the one job removing some
};

// A tile's number and a cell's as one number, for the writer's place.
inline uint64_t writer_place_of(std::size_t tile, std::size_t cell) {
  return static_cast<uint64_t>(tile) << 32 | static_cast<uint64_t>(cell);
}

// A file of the output folder.
std::string output_path(const BatchOptions& options, const std::string& name);
// Once the jobs are done: the logs of the tiles that a run-time error or a stop
// signal ended, closed with the lines written so far and given their names.
void close_stopped_logs(BatchRun& run);
// One job's thread: converts cells until none is left or the batch stops (a
// run-time error or a signal, once the cells before it are done).
void run_batch_job(BatchRun& run);

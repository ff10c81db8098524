#pragma once
// The jobs of a batch: each takes the next cell in conversion order (tile by
// tile, row by row, column by column) and converts it into its target map file.
// A tile is read, indexed and its grid planned by a job of its own, while the
// others convert; then, in tile order, it starts: its log is opened (its date
// and time taken then) and every cell's starting polyline state is found from
// the state the tiles before it left, so that its cells can be converted at
// once. A tile read before its turn is started by the job that starts the one
// before it; the job that read it goes on converting meanwhile. The log gets each cell's line as soon as the cells before it are done,
// written by one job at a time while the others go on converting.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/batch_progress.h"
#include "batch/batch_run.h"
#include "batch/batch_tiles.h"
#include "driver/processing_log.h"
#include "grid/grid_planner.h"
#include "platform/fatal_error.h"
#include "target_map/tile_index.h"
#include "target_map/vector_extraction.h"

struct CellJob {
  GridCell cell;
  int16_t row_number = 0, column = 0;
  PolylineState start{};  // the state the cell starts from (not kept when carried)
};

struct CellOutcome {
  bool done = false;
  int32_t point_total = 0;
  int16_t label_lines = 0;
};

struct TileRun {
  const BatchTile* tile = nullptr;
  std::size_t number = 0;  // in the batch's order
  bool opened = false;     // the tile opened and its header read
  bool read = false;       // read and planned, under the batch's mutex
  bool started = false;    // under the batch's mutex
  bool abandoned = false;  // not started: a tile before it ended the batch
  TileIndex index;
  std::vector<CellJob> cells;
  std::size_t cell_count = 0;         // cells.size(), fixed once started
  std::optional<FatalError> pending;  // raised once the cells planned before it are done
  std::string pending_file;           // the file it names, or empty
  std::size_t handed_out = 0;         // cells handed out, under the batch's mutex
  std::mutex mutex;                   // guards what follows
  ProcessingLog log;
  std::vector<CellOutcome> outcomes;
  std::size_t logged = 0;  // the cells whose lines are in the log
  bool logging = false;    // a job is writing the log's lines (the mutex let go meanwhile)
};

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
  PolylineState state{};  // the running state, or the state after the tiles prepared
  std::mutex mutex{};     // guards what follows, up to failed, and the tiles' started,
                          // cell_count and handed_out
  std::vector<std::unique_ptr<TileRun>> runs{};  // the tiles read so far, in order
  std::size_t next_tile = 0;                     // the next tile to read
  std::size_t first_open = 0;     // runs before it have handed out all of their cells
  std::size_t tiles_started = 0;  // the tiles before it have started
  bool starting = false;          // a job is starting the tiles whose turn has come
  bool ended = false;             // a tile started that ends the batch with its error
  std::condition_variable tile_started{};
  std::atomic<bool> failed{false};
  std::mutex messages_mutex{};  // one line at a time on the messages stream
  BatchTally tally{};
  std::mutex done_mutex{};
  std::condition_variable done{};
  int running = 0;  // jobs still at work, under done_mutex
};

// A file of the output folder.
std::string output_path(const BatchOptions& options, const std::string& name);
// One job's thread: converts cells until none is left or the batch stops (a
// run-time error in any job, or a signal).
void run_batch_job(BatchRun& run);

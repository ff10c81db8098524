#include "batch/batch_tile_turns.h"

#include <new>
#include <optional>

#include "batch/batch_stop.h"
#include "batch/message_line.h"
#include "platform/signals.h"
#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"
#include "target_map/indexed_extraction.h"
#include "target_map/tile_index.h"

namespace {

// A tile released or started, or a streamed tile's cell done: the jobs waiting
// for a tile look again, and those held back too (the writer may wait for one
// of its cells).
void tell_waiting_jobs(BatchRun& run) {
  run.tile_started.notify_all();
  run.writer_moved.notify_all();
}

// The cells in the per-file run's order; a row or cell that cannot be planned
// raises, and the cells before it stay.
void plan_cells(const BatchRun& run, TileRun& tile, const SourceMapHeader& header) {
  const float radius = run.options.radius;
  const int16_t rows = row_count(radius);
  for (int16_t row_number = 1; row_number <= rows; ++row_number) {
    const GridRow row = plan_row(header.north_edge, radius, row_number);
    for (int16_t column = 1; column <= row.column_count; ++column) {
      tile.cells.push_back(
          CellJob{plan_cell(row, header.west_edge, radius, tile.tile->base_name, column),
                  row_number, column});
      tile.cells.back().wanted = cell_wanted(run.options.selection, tile.cells.back().cell);
    }
  }
}

// The tile opened, its header read and its grid planned: quick, and all that the
// tiles after it wait for before their own cells may go.
std::optional<FatalError> plan_tile(const BatchRun& run, TileRun& tile, SourceMapReader& reader,
                                    SourceMapHeader& header) {
  try {
    reader = open_source_map(tile.tile->path);
    header = read_header(reader);
    tile.opened = true;
    plan_cells(run, tile, header);
  } catch (const FatalError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return FatalError(kOutOfMemory, "");
  }
  return std::nullopt;
}

// The starting states of the cells after the tile's first cell whose state comes
// from its own records, found from any state: they are those of the per-file
// run. With one job every cell starts from the state carried, so none is.
void find_own_states(const BatchRun& run, TileRun& tile) {
  tile.own_from = tile.cells.size();
  if (run.carry_state) return;
  PolylineState state{};
  for (std::size_t i = 0; i < tile.cells.size(); ++i) {
    CellJob& job = tile.cells[i];
    if (i >= tile.own_from) job.start = state;
    advance_state_over_cell(tile.index, job.cell, job.row_number, job.column, state);
    if (i < tile.own_from &&
        cell_leaves_own_state(tile.index, job.cell, job.row_number, job.column))
      tile.own_from = i + 1;
  }
  tile.own_state_left = state;
}

// A tile whose index would not fit in the bound: each cell reads the tile anew
// (batch_memory.h).
void stream_tile(TileRun& tile, SourceMapReader& reader) {
  close_source_map(reader);
  tile.streamed = true;
  tile.own_from = tile.cells.size();
}

// The tile read and indexed: what needs nothing of the tiles before it, done by
// any job while others convert. A run-time error stays pending after the cells
// planned before it; without the index, no cell is.
std::optional<FatalError> index_planned_tile(const BatchRun& run, TileRun& tile,
                                             SourceMapReader& reader,
                                             const SourceMapHeader& header) {
  if (index_bytes_needed(header, reader.file_size) > run.index_memory) {
    stream_tile(tile, reader);
    return std::nullopt;
  }
  try {
    tile.index =
        index_tile(reader, header, run.options.radius, run.options.colours, run.index_memory);
    close_source_map(reader);
  } catch (const IndexOverBound&) {  // its records lie in more cells than foreseen
    stream_tile(tile, reader);
    return std::nullopt;
  } catch (const FatalError& error) {
    tile.cells.clear();
    return error;
  } catch (const std::exception& error) {  // the index's memory could not be had
    tile.cells.clear();
    return FatalError(message_of(error), "");
  }
  find_own_states(run, tile);
  return std::nullopt;
}

// The cells from own_from handed out from now on; the count of the tile's
// cells is then fixed.
void release_tile(BatchRun& run, TileRun& tile) {
  tile.released = true;
  tile.cell_count = tile.cells.size();
  tile.outcomes.resize(tile.cell_count);
  tile.handed_own = tile.own_from;
  tile.own_end = tile.cell_count;
  tell_waiting_jobs(run);
}

// The tiles read whose own cells may go before their turn: those after tiles
// that have all planned their grids without an error, while the batch goes on.
// A later error in a tile before them (reading its records, opening its log)
// may then find some of their files written already, each complete.
void release_ready_tiles(BatchRun& run) {
  if (run.carry_state || run.ended || run.failed || stop_signal_caught() != 0) return;
  for (std::size_t i = run.first_open; i < run.runs.size(); ++i) {
    TileRun& tile = *run.runs[i];
    if (tile.read && !tile.released) release_tile(run, tile);
    if (!tile.planned || tile.pending) return;
  }
}

// The starting states of the tile's first cells, from the state the tiles
// before it left (a few comparisons a cell), and the state the tile leaves: the
// one its own cells leave, when it has any.
void find_first_states(BatchRun& run, TileRun& tile) {
  for (std::size_t i = 0; i < tile.own_from; ++i) {
    CellJob& job = tile.cells[i];
    job.start = run.state;
    advance_state_over_cell(tile.index, job.cell, job.row_number, job.column, run.state);
  }
  if (tile.own_from < tile.cells.size()) run.state = tile.own_state_left;
}

// The tile started in its turn (the tiles before it have started, so that no
// other job touches the batch's polyline state): its first cells, or the one
// job of a tile without cells, handed out from now on. A tile after one that
// ends the batch, or after where it stops, does not start.
void start_in_turn(BatchRun& run, TileRun& tile) {
  if (!tile.released) release_tile(run, tile);
  const bool abandoned = run.ended || after_stop(run, tile.number);
  if (abandoned) {
    tile.own_end = tile.handed_own;
    tile.pending.reset();
  } else {
    if (tile.streamed) {
      tile.stream_state = run.state;
      tile.stream_done = tile.cell_count == 0;
    } else if (!run.carry_state) {
      find_first_states(run, tile);
    }
    tile.first_end = tile.cell_count == 0 ? 1 : tile.own_from;
  }
  if (tile.pending) run.ended = true;
  tile.started = true;
  ++run.tiles_started;
  tell_waiting_jobs(run);
}

// The tiles read whose turn has come, started one after another: a job that
// has read a tile before the ones before it have started leaves its start to
// the job that starts the one before it, and goes on converting cells instead
// of waiting for its turn.
// Whether the next tile to start waits for the state a streamed tile before it
// leaves: until its last cell is done, unless the next one does not start.
bool waits_for_stream(BatchRun& run) {
  if (run.carry_state || run.tiles_started == 0) return false;
  const TileRun& before = *run.runs[run.tiles_started - 1];
  return before.streamed && !before.stream_done && !run.ended &&
         !after_stop(run, run.tiles_started);
}

void start_ready_tiles(BatchRun& run) {
  while (run.tiles_started < run.runs.size() && run.runs[run.tiles_started]->read &&
         !waits_for_stream(run)) {
    start_in_turn(run, *run.runs[run.tiles_started]);
  }
}

}  // namespace

bool may_read_next_tile(BatchRun& run) {
  const std::size_t open = run.runs.size() - run.first_open;
  return !run.ended && run.next_tile < run.tiles.size() &&
         open <= static_cast<std::size_t>(run.options.jobs) &&
         cells_allowed(run, run.next_tile) > 0;
}

void add_tile(BatchRun& run, std::unique_lock<std::mutex>& lock) {
  run.runs.push_back(std::make_unique<TileRun>());
  TileRun& tile = *run.runs.back();
  tile.tile = &run.tiles[run.next_tile];
  tile.number = run.next_tile++;
  lock.unlock();
  SourceMapReader reader;
  SourceMapHeader header;
  const std::optional<FatalError> planning = plan_tile(run, tile, reader, header);
  lock.lock();
  tile.pending = planning;
  tile.planned = true;
  release_ready_tiles(run);
  lock.unlock();
  std::optional<FatalError> reading;
  if (tile.opened) reading = index_planned_tile(run, tile, reader, header);
  lock.lock();
  if (reading) tile.pending = reading;  // without the index, no cell is converted
  tile.read = true;
  release_ready_tiles(run);
  start_ready_tiles(run);
}

void streamed_cell_done(BatchRun& run, TileRun& tile, std::size_t at, const PolylineState* left) {
  const std::lock_guard<std::mutex> lock(run.mutex);
  tile.stream_busy = false;
  if (left != nullptr) {
    tile.stream_state = *left;
    if (at + 1 == tile.cell_count) {
      tile.stream_done = true;
      if (!run.carry_state) run.state = *left;
    }
  }
  start_ready_tiles(run);
  tell_waiting_jobs(run);
}

#include "batch/batch_jobs.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "driver/convert_cells.h"
#include "format/template_plan.h"
#include "overview/tile_overview.h"
#include "platform/signals.h"
#include "platform/text_file.h"
#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"
#include "target_map/indexed_extraction.h"
#include "target_map/target_header.h"

namespace {

struct Job {
  TileRun* tile = nullptr;
  std::size_t at = 0;  // the cell
};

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
    }
  }
}

// Every cell's starting state from the state the tiles before left. A cell whose
// state cannot be found is the tile's last: its own conversion raises the error.
void find_starting_states(BatchRun& run, TileRun& tile, std::string& file) {
  for (std::size_t i = 0; i < tile.cells.size(); ++i) {
    CellJob& job = tile.cells[i];
    job.start = run.state;
    file = output_path(run.options, job.cell.target_file_name);
    try {
      advance_state_over_cell(tile.index, job.cell, job.row_number, job.column, run.state);
    } catch (const FatalError&) {
      tile.cells.resize(i + 1);
      throw;
    }
  }
  file.clear();
}

bool batch_stopping(const BatchRun& run) {
  return run.failed || stop_signal_caught() != 0;
}

// The tile read and indexed, and its grid planned: what needs nothing of the
// tiles before it, done by any job while others convert. A run-time error
// stays pending after the cells planned before it.
void read_tile(const BatchRun& run, TileRun& tile) {
  try {
    SourceMapReader reader = open_source_map(tile.tile->path);
    const SourceMapHeader header = read_header(reader);
    tile.opened = true;
    tile.index = index_tile(reader, header, run.options.radius, run.options.colours);
    close_source_map(reader);
    plan_cells(run, tile, header);
  } catch (const FatalError& error) {
    tile.pending = error;
  }
}

// The tile's start, in its turn (the tiles before it have started, so that no
// other job touches the batch's polyline state): its log opened (its date and
// time taken now) and every cell's starting state found.
void start_tile(BatchRun& run, TileRun& tile) {
  std::string file = output_path(run.options, tile.tile->base_name) + ".log";
  try {
    open_processing_log(tile.log, output_path(run.options, tile.tile->base_name),
                        tile.tile->entry_text, run.context.clock);
    file.clear();
    if (!run.carry_state) find_starting_states(run, tile, file);
  } catch (const FatalError& error) {
    if (!file.ends_with(".dmf")) tile.cells.clear();  // the log: no cell is converted
    tile.pending = error;
    tile.pending_file = file;
  }
}

// Marks the tile started, for the jobs waiting for its cells or their turn.
void mark_started(BatchRun& run, TileRun& tile) {
  tile.cell_count = tile.cells.size();
  tile.outcomes.resize(tile.cell_count);
  if (tile.pending) run.ended = true;
  tile.started = true;
  ++run.tiles_started;
  run.tile_started.notify_all();
}

void finish_tile(BatchRun& run, TileRun& tile, std::string& file);
void report_error(BatchRun& run, const TileRun& tile, const std::string& file, const char* message);

// After the tile's last cell, or at once for a tile without cells: the tile's
// pending error, as the per-file run meets it after those cells, or its end.
void finish_cells(BatchRun& run, TileRun& tile) {
  if (tile.pending) {
    report_error(run, tile, tile.pending_file, tile.pending->what());
    return;
  }
  std::string file = tile.log.name;
  try {
    finish_tile(run, tile, file);
  } catch (const std::exception& error) {
    report_error(run, tile, file, error.what());
  }
}

// The tile started in its turn, with the batch's mutex let go meanwhile. A tile
// after one that ends the batch, or after a stop, does not start.
void start_in_turn(BatchRun& run, TileRun& tile, std::unique_lock<std::mutex>& lock) {
  tile.abandoned = run.ended || batch_stopping(run);
  if (tile.abandoned) {
    tile.cells.clear();
    tile.pending.reset();
  } else if (tile.opened) {
    lock.unlock();
    start_tile(run, tile);
    lock.lock();
  }
  mark_started(run, tile);
  if (tile.cell_count == 0 && !tile.abandoned) finish_cells(run, tile);
}

// The tiles read whose turn has come, started one after another by one job at a
// time: a job that has read a tile before the ones before it have started
// leaves its start to the job that starts the one before it, and goes on
// converting cells instead of waiting for its turn.
void start_ready_tiles(BatchRun& run, std::unique_lock<std::mutex>& lock) {
  if (run.starting) return;
  run.starting = true;
  while (run.tiles_started < run.runs.size() && run.runs[run.tiles_started]->read) {
    start_in_turn(run, *run.runs[run.tiles_started], lock);
  }
  run.starting = false;
}

// Reads the next tile, with the batch's mutex let go meanwhile, and starts the
// tiles whose turn has come.
void add_tile(BatchRun& run, std::unique_lock<std::mutex>& lock) {
  run.runs.push_back(std::make_unique<TileRun>());
  TileRun& tile = *run.runs.back();
  tile.tile = &run.tiles[run.next_tile];
  tile.number = run.next_tile++;
  lock.unlock();
  read_tile(run, tile);
  lock.lock();
  tile.read = true;
  start_ready_tiles(run, lock);
}

// The next cell in conversion order, of the first tile that has cells left;
// when none has, the next tile is read (while fewer tiles than jobs wait for
// theirs), or the job waits for a tile being read. None when the batch is done,
// or stops (a run-time error, a signal, a tile that ends the batch).
Job take_job(BatchRun& run) {
  std::unique_lock<std::mutex> lock(run.mutex);
  for (;;) {
    if (batch_stopping(run)) return {};
    bool tile_coming = false;
    for (std::size_t i = run.first_open; i < run.runs.size(); ++i) {
      TileRun& tile = *run.runs[i];
      if (!tile.started) {
        tile_coming = true;
        break;
      }
      if (tile.handed_out < tile.cell_count) return {&tile, tile.handed_out++};
      if (tile.pending) return {};  // the batch ends with this tile's error
      if (i == run.first_open) ++run.first_open;
    }
    const std::size_t open = run.runs.size() - run.first_open;
    if (!run.ended && run.next_tile < run.tiles.size() &&
        open <= static_cast<std::size_t>(run.options.jobs)) {
      add_tile(run, lock);
      continue;
    }
    if (!tile_coming) return {};
    run.tile_started.wait_for(lock, std::chrono::milliseconds(100));
  }
}

void report_error(BatchRun& run, const TileRun& tile, const std::string& file,
                  const char* message) {
  const std::lock_guard<std::mutex> lock(run.messages_mutex);
  if (run.failed.exchange(true)) return;  // the first error is the one shown
  std::string line = "dcw2dmf: " + tile.tile->path + ": ";
  if (!file.empty()) line += file + ": ";
  line += message;
  if (run.context.progress) std::fputs("\r\x1b[K", run.context.messages);
  std::fprintf(run.context.messages, "%s\n", line.c_str());
  std::fflush(run.context.messages);
}

// The cell's target map file, written and closed.
CellOutcome convert_cell(BatchRun& run, const TileRun& tile, const CellJob& job,
                         const std::string& path) {
  TextFile file = create_text_file(path);
  TextSink sink{&file, 0};
  write_target_header(sink, job.cell, run.options.radius);
  PolylineState state = run.carry_state ? run.state : job.start;
  const IndexedCellResult result =
      extract_cell_indexed(tile.index, job.cell, job.row_number, job.column, sink, state);
  if (run.carry_state) run.state = state;
  close_text_file(file);
  return {true, point_total_of(result.vectors), result.label_line_count};
}

// The log lines of the cells done in order from the first not logged, each
// written at once; the lines logged so far counted even when a write fails.
void log_ready_cells(TileRun& tile, std::unique_lock<std::mutex>& lock) {
  while (tile.logged < tile.cell_count && tile.outcomes[tile.logged].done) {
    std::size_t end = tile.logged;
    while (end < tile.cell_count && tile.outcomes[end].done) ++end;
    lock.unlock();  // the cells before end are done: no other job touches them
    std::size_t at = tile.logged;
    try {
      for (; at < end; ++at) {
        const GridCell& cell = tile.cells[at].cell;
        const CellOutcome& done = tile.outcomes[at];
        log_cell(tile.log, cell.target_file_name, done.point_total, done.label_lines,
                 cell.top_latitude, cell.left_longitude);
      }
    } catch (...) {
      lock.lock();
      tile.logged = at;
      throw;
    }
    lock.lock();
    tile.logged = end;
  }
}

// The cell's outcome kept, and the log lines of the cells done in order so far
// written: by this job, or by the one writing them already (which takes this
// line too before it lets go), so that no job waits while another writes the
// log. The tile finished after its last line.
void record_outcome(BatchRun& run, TileRun& tile, std::size_t at, const CellOutcome& outcome) {
  run.tally.files_written += 1;
  run.tally.cells_done += 1;
  run.tally.points += outcome.point_total;
  std::unique_lock<std::mutex> lock(tile.mutex);
  tile.outcomes[at] = outcome;
  if (tile.logging) return;
  tile.logging = true;
  try {
    log_ready_cells(tile, lock);
  } catch (...) {
    tile.logging = false;
    throw;
  }
  tile.logging = false;
  if (tile.logged == tile.cell_count) finish_cells(run, tile);
}

// The log closed, the picture drawn, and what only the cells needed let go.
void finish_tile(BatchRun& run, TileRun& tile, std::string& file) {
  close_processing_log(tile.log);
  run.tally.files_written += 1;
  if (run.options.overview) {
    file = output_path(run.options, tile.tile->base_name + ".png");
    write_tile_overview(file, tile.tile->path, run.options.colours, run.options.radius,
                        tile.tile->base_name);
    run.tally.files_written += 1;
  }
  run.tally.tiles_done += 1;
  tile.index.data.reset();
  std::vector<CellJob>().swap(tile.cells);
  std::vector<CellOutcome>().swap(tile.outcomes);
}

void run_job(BatchRun& run, const Job& job) {
  TileRun& tile = *job.tile;
  std::string file = output_path(run.options, tile.cells[job.at].cell.target_file_name);
  try {
    const CellOutcome outcome = convert_cell(run, tile, tile.cells[job.at], file);
    file = tile.log.name;
    record_outcome(run, tile, job.at, outcome);
  } catch (const std::exception& error) {
    report_error(run, tile, file, error.what());
  }
}

}  // namespace

std::string output_path(const BatchOptions& options, const std::string& name) {
  const std::string& folder = options.output_folder;
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void run_batch_job(BatchRun& run) {
  for (Job job = take_job(run); job.tile != nullptr; job = take_job(run)) run_job(run, job);
  release_template_plans();
  const std::lock_guard<std::mutex> lock(run.done_mutex);
  --run.running;
  run.done.notify_all();
}

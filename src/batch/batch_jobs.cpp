#include "batch/batch_jobs.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "batch/batch_stop.h"
#include "batch/batch_tile_turns.h"
#include "driver/convert_cells.h"
#include "format/template_plan.h"
#include "overview/tile_overview.h"
#include "platform/fatal_error.h"
#include "platform/file_open.h"
#include "platform/temporary_files.h"
#include "platform/text_file.h"
#include "target_map/indexed_extraction.h"
#include "target_map/target_header.h"

namespace {

struct Job {
  TileRun* tile = nullptr;
  std::size_t at = 0;  // the cell
};

bool all_handed_out(const TileRun& tile) {
  return tile.started && tile.handed_first == tile.first_end && tile.handed_own == tile.own_end;
}

// The next cell in conversion order of the first tile that has cells to hand
// out: its first cells once it has started, its own cells once it is released;
// once the batch stops, only the cells before the stop. None when the tiles
// before the one that ends the batch have handed out all of theirs.
Job next_cell(BatchRun& run, bool& tile_coming) {
  for (std::size_t i = run.first_open; i < run.runs.size(); ++i) {
    TileRun& tile = *run.runs[i];
    const std::size_t allowed = cells_allowed(run, tile.number);
    if (tile.handed_first < std::min(tile.first_end, allowed)) return {&tile, tile.handed_first++};
    if (tile.handed_own < std::min(tile.own_end, allowed)) return {&tile, tile.handed_own++};
    if (!tile.started) {
      tile_coming = tile_coming || allowed > 0;
      continue;
    }
    if (tile.pending) return {};  // the batch ends with this tile's error
    if (i == run.first_open && all_handed_out(tile)) ++run.first_open;
  }
  return {};
}

// The next tile read first, while it may be: its cells wait for nothing else.
// Then the next cell; when there is none yet, the job waits for a tile being
// read. None when the batch is done or has stopped.
Job take_job(BatchRun& run) {
  std::unique_lock<std::mutex> lock(run.mutex);
  for (;;) {
    note_stop_signal(run);
    if (may_read_next_tile(run)) {
      add_tile(run, lock);
      continue;
    }
    bool tile_coming = false;
    const Job job = next_cell(run, tile_coming);
    if (job.tile != nullptr) return job;
    if (may_read_next_tile(run)) continue;
    if (!tile_coming) return {};
    run.tile_started.wait_for(lock, std::chrono::milliseconds(100));
  }
}

// Whether the tile has a log: unless --cells or --bbox takes in none of its cells.
bool writes_log(const BatchRun& run, const TileRun& tile) {
  return tile.tile->wanted_cells > 0 || !selects_part(run.options.selection);
}

// The tile's picture drawn under a temporary name, then given its own.
void write_whole_overview(const BatchRun& run, const TileRun& tile, const std::string& file) {
  if (replacing_error(file) != 0) raise_fatal(kPathFileAccessError);
  const std::string temporary = temporary_name_for(file);
  try {
    write_tile_overview(temporary, tile.tile->path, run.options.colours, run.options.radius,
                        tile.tile->base_name, read_clock(run.context.clock).date);
  } catch (...) {
    remove_file(temporary);
    throw;
  }
  if (!rename_file_over(temporary, file)) {
    remove_file(temporary);
    raise_fatal(kPathFileAccessError);
  }
}

// The log closed, the picture drawn, and what only the cells needed let go.
void finish_tile(BatchRun& run, TileRun& tile, std::string& file) {
  if (writes_log(run, tile)) close_processing_log(tile.log);
  if (run.options.overview && writes_log(run, tile)) {
    file = output_path(run.options, tile.tile->base_name + ".png");
    write_whole_overview(run, tile, file);
    run.tally.files_written += 1;
  }
  run.tally.tiles_done += 1;
  tile.index.data.reset();
  std::vector<CellJob>().swap(tile.cells);
  std::vector<CellOutcome>().swap(tile.outcomes);
}

// After the tile's last cell, or for a tile without cells: the tile's pending
// error, as the per-file run meets it after those cells, or its end.
void finish_cells(BatchRun& run, TileRun& tile) {
  if (tile.pending) {
    report_error(run, tile, tile.cell_count, "", tile.pending->what());
    return;
  }
  std::string file = tile.log.name;
  try {
    finish_tile(run, tile, file);
  } catch (const std::exception& error) {
    report_error(run, tile, tile.cell_count, file, error.what());
  }
}

// The cell's target map file, written and closed.
CellOutcome convert_cell(BatchRun& run, const TileRun& tile, const CellJob& job,
                         const std::string& path) {
  TextFile file = create_text_file(path, Writing::whole);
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
        if (done.skipped) continue;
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
// log. The tile finished after its last line. A line that cannot be written
// ends the batch after its cell, and no line is written after it.
void record_outcome(BatchRun& run, TileRun& tile, std::size_t at, const CellOutcome& outcome) {
  if (!outcome.skipped) {
    run.tally.files_written += 1;
    run.tally.cells_done += 1;
    run.tally.points += outcome.point_total;
  }
  std::unique_lock<std::mutex> lock(tile.mutex);
  tile.outcomes[at] = outcome;  // no line before the first cell's, which opens the log
  if (tile.logging || tile.log_failed) return;
  tile.logging = true;
  try {
    log_ready_cells(tile, lock);
  } catch (const std::exception& error) {
    tile.logging = false;
    tile.log_failed = true;
    report_error(run, tile, tile.logged + 1, tile.log.name, error.what());
    return;
  }
  tile.logging = false;
  if (tile.logged == tile.cell_count) finish_cells(run, tile);
}

// The tile's log opened before its first cell, its date and time taken now, as
// the per-file run opens it when the tile starts; a log that cannot be opened
// ends the batch before that cell.
bool open_tile_log(BatchRun& run, TileRun& tile) {
  const std::string name = output_path(run.options, tile.tile->base_name);
  try {
    open_processing_log(tile.log, name, tile.tile->entry_text, run.context.clock, Writing::whole);
  } catch (const FatalError& error) {
    report_error(run, tile, 0, name + ".log", error.what());
    return false;
  }
  run.tally.files_written += 1;  // on the disk from now on, whatever stops the batch
  return true;
}

// A cell converted; the first one of its tile opens the log first. The one job
// of a tile without cells opens its log (when the tile could be opened) and
// finishes the tile.
void run_job(BatchRun& run, const Job& job) {
  TileRun& tile = *job.tile;
  if (job.at == 0 && tile.opened && writes_log(run, tile) && !open_tile_log(run, tile)) return;
  if (tile.cell_count == 0) {
    finish_cells(run, tile);
    return;
  }
  if (!tile.cells[job.at].wanted) {
    record_outcome(run, tile, job.at, CellOutcome{.done = true, .skipped = true});
    return;
  }
  const std::string file = output_path(run.options, tile.cells[job.at].cell.target_file_name);
  CellOutcome outcome;
  try {
    outcome = convert_cell(run, tile, tile.cells[job.at], file);
  } catch (const std::exception& error) {
    report_error(run, tile, job.at, file, error.what());
    return;
  }
  record_outcome(run, tile, job.at, outcome);
}

}  // namespace

std::string output_path(const BatchOptions& options, const std::string& name) {
  const std::string& folder = options.output_folder;
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void close_stopped_logs(BatchRun& run) {
  for (const std::unique_ptr<TileRun>& tile : run.runs) {
    if (tile->log.file.fd < 0) continue;
    try {
      close_processing_log(tile->log);
    } catch (const std::exception& error) {
      report_error(run, *tile, tile->logged + 1, tile->log.name, error.what());
    }
  }
}

void run_batch_job(BatchRun& run) {
  for (Job job = take_job(run); job.tile != nullptr; job = take_job(run)) run_job(run, job);
  release_template_plans();
  const std::lock_guard<std::mutex> lock(run.done_mutex);
  --run.running;
  run.done.notify_all();
}

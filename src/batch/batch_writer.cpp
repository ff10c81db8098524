#include "batch/batch_writer.h"

#include <exception>
#include <mutex>
#include <optional>

#include "batch/batch_memory.h"
#include "batch/batch_stop.h"
#include "batch/message_line.h"
#include "driver/convert_cells.h"
#include "overview/tile_overview.h"
#include "platform/calendar_clock.h"
#include "platform/fatal_error.h"
#include "platform/file_open.h"
#include "platform/temporary_files.h"
#include "target_map/indexed_extraction.h"
#include "target_map/target_header.h"

namespace {

// Where the writer stands in the tile: before its log, at a cell, at its end.
enum class Step : uint8_t { log, cell, end };

// Whether the batch has stopped before the writer's step at the place. A stop
// signal ends the batch before the first cell not handed out: a tile's log is
// opened only before a cell that is, its end is reached after its last one. A
// run-time error at a cell ends it before that cell: its tile's log is opened
// all the same, as the one-job run opens it before it meets the error.
bool stopped_before(BatchRun& run, const CellPlace& place, Step step) {
  std::optional<CellPlace> signal, failure;
  {
    const std::lock_guard<std::mutex> lock(run.mutex);
    signal = run.signal_stop;
  }
  if (run.failed) {
    const std::lock_guard<std::mutex> lock(run.messages_mutex);
    failure = run.failure;
  }
  switch (step) {
    case Step::log:
      return (signal && !comes_before(place, *signal)) ||
             (failure && comes_before(*failure, place));
    case Step::cell:
      return (signal && !comes_before(place, *signal)) ||
             (failure && !comes_before(place, *failure));
    case Step::end:
      return (signal && comes_before(*signal, place)) || (failure && comes_before(*failure, place));
  }
  return true;
}

// The tile the writer stands in, once it has started; nullptr before.
TileRun* writer_tile(BatchRun& run) {
  const std::lock_guard<std::mutex> lock(run.mutex);
  if (run.write_tile >= run.runs.size()) return nullptr;
  TileRun* tile = run.runs[run.write_tile].get();
  return tile->started ? tile : nullptr;
}

// The writer's new place told to the jobs, and one cell fewer ahead of it
// after a cell: a job held back may take a cell again.
void writer_moved(BatchRun& run, std::size_t tile, std::size_t cell, bool after_a_cell) {
  run.writer_place = writer_place_of(tile, cell);
  if (run.direct) return;
  if (after_a_cell) --run.in_flight;
  if (run.looking == 0) return;
  const std::lock_guard<std::mutex> lock(run.mutex);
  run.tile_started.notify_one();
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
// error, as the per-file run meets it after those cells, or its end. False
// when the batch ends here.
bool finish_cells(BatchRun& run, TileRun& tile) {
  if (tile.pending) {
    report_error(run, tile, tile.cell_count, "", tile.pending->what());
    return false;
  }
  std::string file = tile.log.name;
  try {
    finish_tile(run, tile, file);
  } catch (const std::exception& error) {
    report_error(run, tile, tile.cell_count, file, message_of(error));
    return false;
  }
  return true;
}

// The cell's file on the disk under its name (a held one written out, one that
// outgrew its memory converted again straight into its file), then its line in
// the log. False when the batch ends here.
bool write_cell(BatchRun& run, TileRun& tile, std::size_t at) {
  CellOutcome& outcome = tile.outcomes[at];
  if (outcome.skipped) return true;
  const CellJob& job = tile.cells[at];
  const std::string path = output_path(run.options, job.cell.target_file_name);
  try {
    if (outcome.held.writing == Writing::held && outcome.held.overflowed) {
      outcome = convert_cell(run, tile, job, create_text_file(path, Writing::whole));
    } else if (outcome.held.writing == Writing::held) {
      write_held_text_file(outcome.held);
    }
  } catch (const std::exception& error) {
    report_error(run, tile, at, path, message_of(error));
    return false;
  }
  outcome.held = TextFile();
  run.tally.files_written += 1;
  run.tally.cells_done += 1;
  run.tally.points += outcome.point_total;
  try {
    log_cell(tile.log, job.cell.target_file_name, outcome.point_total, outcome.label_lines,
             job.cell.top_latitude, job.cell.left_longitude);
  } catch (const std::exception& error) {
    report_error(run, tile, at + 1, tile.log.name, message_of(error));
    return false;
  }
  return true;
}

// The writer's next step, under the write mutex (let go while files are
// written): false when it must wait for a cell not done yet, or has stopped.
bool write_next(BatchRun& run, std::unique_lock<std::mutex>& lock) {
  TileRun* tile = writer_tile(run);
  if (tile == nullptr) return false;
  bool going = true;
  if (!tile->log_tried) {
    if (stopped_before(run, {tile->number, 0}, Step::log)) {
      run.write_halted = true;
      return false;
    }
    lock.unlock();
    if (tile->opened && writes_log(run, *tile)) going = open_tile_log(run, *tile);
    lock.lock();
    tile->log_tried = true;
  } else if (tile->logged < tile->cell_count) {
    if (stopped_before(run, {tile->number, tile->logged}, Step::cell)) {
      run.write_halted = true;
      return false;
    }
    if (!tile->outcomes[tile->logged].done) return false;
    lock.unlock();
    going = write_cell(run, *tile, tile->logged);
    lock.lock();
    if (going) ++tile->logged;
    writer_moved(run, tile->number, tile->logged, true);
  } else {
    if (stopped_before(run, {tile->number, tile->cell_count}, Step::end)) {
      run.write_halted = true;
      return false;
    }
    lock.unlock();
    going = finish_cells(run, *tile);
    lock.lock();
    if (going) writer_moved(run, ++run.write_tile, 0, false);
  }
  if (!going) run.write_halted = true;
  return going;
}

}  // namespace

bool writes_log(const BatchRun& run, const TileRun& tile) {
  return tile.tile->wanted_cells > 0 || !selects_part(run.options.selection);
}

CellOutcome convert_cell(BatchRun& run, const TileRun& tile, const CellJob& job, TextFile file) {
  TextSink sink{&file, 0};
  write_target_header(sink, job.cell, run.options.radius);
  PolylineState state = run.carry_state ? run.state : job.start;
  const IndexedCellResult result =
      tile.streamed
          ? extract_cell_streamed(run, tile, job.cell, sink, state)
          : extract_cell_indexed(tile.index, job.cell, job.row_number, job.column, sink, state);
  if (run.carry_state) run.state = state;
  CellOutcome outcome;
  outcome.done = true;
  outcome.state_left = state;
  outcome.point_total = point_total_of(result.vectors);
  outcome.label_lines = result.label_line_count;
  if (file.writing == Writing::held) {
    outcome.held = std::move(file);
  } else {
    close_text_file(file);
  }
  return outcome;
}

bool open_tile_log(BatchRun& run, TileRun& tile) {
  tile.log_tried = true;
  const std::string name = output_path(run.options, tile.tile->base_name);
  try {
    open_processing_log(tile.log, name, tile.tile->entry_text, run.context.clock,
                        Writing::whole_shown);
  } catch (const FatalError& error) {
    report_error(run, tile, 0, name + ".log", message_of(error), true);
    return false;
  }
  run.tally.files_written += 1;  // on the disk from now on, whatever stops the batch
  return true;
}

void record_outcome(BatchRun& run, TileRun& tile, std::size_t at, CellOutcome outcome) {
  {
    const std::lock_guard<std::mutex> lock(run.write_mutex);
    tile.outcomes[at] = std::move(outcome);
  }
  write_in_order(run);
}

void write_in_order(BatchRun& run) {
  std::unique_lock<std::mutex> lock(run.write_mutex);
  if (run.writing || run.write_halted) return;  // the writer at work takes this cell too
  run.writing = true;
  while (!run.write_halted && write_next(run, lock)) {
  }
  run.writing = false;
}

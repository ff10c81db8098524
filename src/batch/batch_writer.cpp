#include "batch/batch_writer.h"

#include <exception>
#include <mutex>
#include <optional>

#include "batch/batch_ahead.h"
#include "batch/batch_memory.h"
#include "batch/batch_removals.h"
#include "batch/batch_stop.h"
#include "batch/message_line.h"
#include "driver/convert_cells.h"
#include "overview/tile_overview.h"
#include "platform/calendar_clock.h"
#include "platform/fatal_error.h"
#include "platform/file_open.h"
#include "platform/signals.h"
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
  if (!run.failed && stop_signal_caught() == 0) return false;  // the usual case, without a lock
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

// The tile the writer stands in, once it has started; nullptr before. Kept
// until the writer moves on, so that the batch's mutex is taken once a tile.
TileRun* writer_tile(BatchRun& run) {
  if (run.write_run != nullptr) return run.write_run;
  const std::lock_guard<std::mutex> lock(run.mutex);
  if (run.write_tile >= run.runs.size()) return nullptr;
  TileRun* tile = run.runs[run.write_tile].get();
  if (tile->started) run.write_run = tile;
  return run.write_run;
}

// A job held back by the most cells ahead woken: one at a time, and only once
// half of them are written (or the writer waits for a cell), so that the jobs
// the writer keeps busy go on without sleeping and the others sleep on,
// instead of a wake for every file written.
void wake_held_back(BatchRun& run) {
  if (run.looking == 0) return;
  const std::lock_guard<std::mutex> lock(run.mutex);
  run.writer_moved.notify_one();
}

// The writer's new place told to the jobs, and one cell fewer ahead of it
// after a cell: a job held back may take a cell again.
void writer_moved(BatchRun& run, std::size_t tile, std::size_t cell, bool after_a_cell) {
  run.writer_place = writer_place_of(tile, cell);
  if (run.direct) return;
  if (after_a_cell) --run.in_flight;
  if (run.in_flight <= run.most_in_flight / 2) wake_held_back(run);
}

// The writer stops for good: the jobs held back leave at once.
void halt_writer(BatchRun& run) {
  run.write_halted = true;
  const std::lock_guard<std::mutex> lock(run.mutex);
  run.writer_moved.notify_all();
}

// A step of the writer, done once more where it met a full disk and the files
// written ahead were dropped just now (the disk then holds what the one-job
// run's holds at that step); undo first takes back what the failed try left.
template <typename Step, typename Undo>
void retried_after_full_disk(BatchRun& run, const Step& step, const Undo& undo) {
  try {
    step();
  } catch (const std::exception& error) {
    if (!retry_after_full_disk(run, error)) throw;
    undo();
    step();
  }
}

template <typename Step>
void retried_after_full_disk(BatchRun& run, const Step& step) {
  retried_after_full_disk(run, step, [] {});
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

// The log closed, the picture drawn (once more on a full disk, after the files
// written ahead are dropped), and what only the cells needed let go.
void finish_tile(BatchRun& run, TileRun& tile, std::string& file) {
  if (writes_log(run, tile)) close_processing_log(tile.log);
  if (run.options.overview && writes_log(run, tile)) {
    file = output_path(run.options, tile.tile->base_name + ".png");
    retried_after_full_disk(run, [&] { write_whole_overview(run, tile, file); });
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

// The cell's file on the disk under its name: a held one written out (or the
// file written ahead named), one that outgrew its memory converted again
// straight into its file.
void write_cell_file(BatchRun& run, const TileRun& tile, const CellJob& job, CellOutcome& outcome,
                     const std::string& path) {
  if (outcome.held.writing != Writing::held) return;
  if (outcome.held.overflowed) {
    outcome = convert_cell(run, tile, job, create_text_file(path, Writing::whole));
    return;
  }
  const bool ahead = outcome.held.fd >= 0;
  try {
    remove_replaced_later(run, write_held_text_file(outcome.held));
  } catch (...) {
    if (ahead) file_ahead_closed(run);
    throw;
  }
  if (ahead) file_ahead_closed(run);
}

// The cell's line in the log; on a full disk, once the files written ahead are
// dropped, the log cut back to where it was and the line written again.
void write_cell_line(BatchRun& run, TileRun& tile, const CellJob& job, const CellOutcome& outcome) {
  const int64_t length = run.ahead_dropped ? 0 : text_file_length(tile.log.file);  // for a retry
  retried_after_full_disk(
      run,
      [&] {
        log_cell(tile.log, job.cell.target_file_name, outcome.point_total, outcome.label_lines,
                 job.cell.top_latitude, job.cell.left_longitude);
      },
      [&] { cut_text_file(tile.log.file, length); });
}

// The cell's file, then its line in the log, each done once more on a full
// disk after the files written ahead are dropped. False when the batch ends
// here.
bool write_cell(BatchRun& run, TileRun& tile, std::size_t at) {
  CellOutcome& outcome = tile.outcomes[at];
  if (outcome.skipped) return true;
  const CellJob& job = tile.cells[at];
  const std::string path = output_path(run.options, job.cell.target_file_name);
  try {
    retried_after_full_disk(run, [&] { write_cell_file(run, tile, job, outcome, path); });
  } catch (const std::exception& error) {
    report_error(run, tile, at, path, message_of(error));
    return false;
  }
  outcome.held = TextFile();
  run.tally.files_written += 1;
  run.tally.cells_done += 1;
  run.tally.points += outcome.point_total;
  try {
    write_cell_line(run, tile, job, outcome);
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
      halt_writer(run);
      return false;
    }
    lock.unlock();
    if (tile->opened && writes_log(run, *tile)) going = open_tile_log(run, *tile);
    lock.lock();
    tile->log_tried = true;
  } else if (tile->logged < tile->cell_count) {
    if (stopped_before(run, {tile->number, tile->logged}, Step::cell)) {
      halt_writer(run);
      return false;
    }
    if (!tile->outcomes[tile->logged].done) {
      wake_held_back(run);  // it may wait for a job to take the cell
      return false;
    }
    const std::size_t held = tile->outcomes[tile->logged].held.buffer.size();
    lock.unlock();
    going = write_cell(run, *tile, tile->logged);
    run.held_bytes -= held;
    lock.lock();
    if (going) ++tile->logged;
    writer_moved(run, tile->number, tile->logged, true);
  } else {
    if (stopped_before(run, {tile->number, tile->cell_count}, Step::end)) {
      halt_writer(run);
      return false;
    }
    lock.unlock();
    going = finish_cells(run, *tile);
    lock.lock();
    if (going) {
      run.write_run = nullptr;
      writer_moved(run, ++run.write_tile, 0, false);
    }
  }
  if (!going) halt_writer(run);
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
    retried_after_full_disk(run, [&] {
      open_processing_log(tile.log, name, tile.tile->entry_text, run.context.clock,
                          Writing::whole_shown);
    });
  } catch (const FatalError& error) {
    report_error(run, tile, 0, name + ".log", message_of(error), true);
    return false;
  }
  run.tally.files_written += 1;  // on the disk from now on, whatever stops the batch
  return true;
}

void write_in_order(BatchRun& run) {
  std::unique_lock<std::mutex> lock(run.write_mutex);
  if (run.writing || run.write_halted) return;  // the writer at work takes this cell too
  run.writing = true;
  while (!run.write_halted && write_next(run, lock)) {
  }
  run.writing = false;
}

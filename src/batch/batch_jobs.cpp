#include "batch/batch_jobs.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>

#include "batch/batch_ahead.h"
#include "batch/batch_removals.h"
#include "batch/batch_stop.h"
#include "batch/batch_tile_turns.h"
#include "batch/batch_writer.h"
#include "batch/message_line.h"
#include "format/template_plan.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"

namespace {

struct Job {
  TileRun* tile = nullptr;
  std::size_t at = 0;  // the cell
};

bool all_handed_out(const TileRun& tile) {
  return tile.started && tile.handed_first == tile.first_end && tile.handed_own == tile.own_end;
}

// A cell handed out: with many jobs, one more ahead of the writer.
// A streamed tile's cell starts from the state the one before it left.
Job hand_out(BatchRun& run, TileRun& tile, std::size_t at) {
  if (!run.direct && tile.cell_count > 0) ++run.in_flight;
  if (tile.streamed && tile.cell_count > 0) {
    tile.stream_busy = true;
    tile.cells[at].start = tile.stream_state;
  }
  return {&tile, at};
}

// With the most cells ahead of the writer: only the first cell in conversion
// order not handed out yet, the one the writer comes to first, and only while
// fewer than a job's worth more are ahead and the bytes held are within their
// bound (or when the writer waits for it);
// otherwise the job waits (tile_coming) until the writer has written some, or
// leaves once nothing before the stop is left. So the cells ahead, which a
// tile's own cells may fill long before the tile's first cells may go, never
// leave the writer waiting for one cell after another, each converted alone.
Job next_for_writer(BatchRun& run, bool& tile_coming, bool& held_back) {
  tile_coming = !run.write_halted;
  held_back = true;
  for (std::size_t i = run.first_open; i < run.runs.size(); ++i) {
    TileRun& tile = *run.runs[i];
    if (!tile.started) return {};
    const bool first = tile.handed_first < tile.first_end;
    const std::size_t at = first ? tile.handed_first : tile.handed_own;
    if (!first && at >= tile.own_end) continue;  // all of its cells handed out
    if (tile.stream_busy) return {};
    if (at >= cells_allowed(run, tile.number)) {
      tile_coming = false;
      return {};
    }
    const bool room = run.in_flight < run.most_in_flight_first && run.held_bytes < kMostHeldBytes;
    if (!room && run.writer_place != writer_place_of(tile.number, at)) return {};
    ++(first ? tile.handed_first : tile.handed_own);
    return hand_out(run, tile, at);
  }
  tile_coming = false;
  return {};
}

// The next cell in conversion order of the first tile that has cells to hand
// out: its first cells once it has started, its own cells once it is released;
// once the batch stops, only the cells before the stop. None when the tiles
// before the one that ends the batch have handed out all of theirs. With many
// jobs, at most most_in_flight cells ahead of the writer, holding at most
// kMostHeldBytes.
Job next_cell(BatchRun& run, bool& tile_coming, bool& held_back) {
  if (!run.direct && (run.in_flight >= run.most_in_flight || run.held_bytes >= kMostHeldBytes))
    return next_for_writer(run, tile_coming, held_back);
  for (std::size_t i = run.first_open; i < run.runs.size(); ++i) {
    TileRun& tile = *run.runs[i];
    const std::size_t allowed = cells_allowed(run, tile.number);
    if (tile.handed_first < std::min(tile.first_end, allowed)) {
      if (!tile.stream_busy) return hand_out(run, tile, tile.handed_first++);
      tile_coming = true;  // the streamed tile's cell at work, then its next
      continue;
    }
    if (tile.handed_own < std::min(tile.own_end, allowed)) {
      return hand_out(run, tile, tile.handed_own++);
    }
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
// read, or, held back with the most cells ahead of the writer, until the
// writer has room or waits for a cell. None when the batch is done or has
// stopped.
Job take_job(BatchRun& run) {
  std::unique_lock<std::mutex> lock(run.mutex);
  // Counted before the cells are looked at, so that a writer freeing a place
  // meanwhile wakes the job (waiting, or about to wait, with the mutex held).
  ++run.looking;
  Job job;
  for (;;) {
    note_stop_signal(run);
    if (may_read_next_tile(run)) {
      add_tile(run, lock);
      continue;
    }
    bool tile_coming = false, held_back = false;
    job = next_cell(run, tile_coming, held_back);
    if (job.tile != nullptr) break;
    if (may_read_next_tile(run)) continue;
    if (!tile_coming) break;
    (held_back ? run.writer_moved : run.tile_started)
        .wait_for(lock, std::chrono::milliseconds(100));
  }
  --run.looking;
  if (job.tile == nullptr) {  // none left: those still waiting look again, and leave too
    run.tile_started.notify_all();
    run.writer_moved.notify_all();
  }
  return job;
}

// A cell converted: with one job into its file, which it names at once (the
// tile's log opened first, unless the writer opened it after the tile before);
// with more into memory. The one
// job of a tile without cells only calls on the writer.
void run_job(BatchRun& run, const Job& job) {
  TileRun& tile = *job.tile;
  if (run.direct && job.at == 0 && !tile.log_tried && tile.opened && writes_log(run, tile) &&
      !open_tile_log(run, tile)) {
    return;  // the writer (this job) may have opened it after the tile before
  }
  if (tile.cell_count == 0) {
    write_in_order(run);
    return;
  }
  const std::string file = output_path(run.options, tile.cells[job.at].cell.target_file_name);
  const bool wanted = tile.cells[job.at].wanted;
  CellOutcome outcome;
  try {
    if (wanted) {
      outcome = convert_cell(run, tile, tile.cells[job.at],
                             run.direct ? create_text_file(file, Writing::whole)
                                        : hold_text_file(file, kHeldCellBytes));
    } else if (tile.streamed) {  // no file, but the state it leaves
      outcome.state_left =
          convert_cell(run, tile, tile.cells[job.at], hold_text_file(file, 0)).state_left;
    }
  } catch (const std::exception& error) {
    report_error(run, tile, job.at, file, message_of(error));
    if (tile.streamed) streamed_cell_done(run, tile, job.at, nullptr);
    write_in_order(run);  // up to the error: its tile's log, as the one-job run opens it
    return;
  }
  if (tile.streamed) streamed_cell_done(run, tile, job.at, &outcome.state_left);
  if (!wanted) {
    outcome = CellOutcome();
    outcome.done = outcome.skipped = true;
  }
  record_outcome(run, tile, job.at, std::move(outcome));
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
      report_error(run, *tile, tile->logged + 1, tile->log.name, message_of(error));
    }
  }
}

void run_batch_job(BatchRun& run) {
  for (Job job = take_job(run); job.tile != nullptr; job = take_job(run)) {
    run_job(run, job);
    remove_some_replaced(run, kRemovalsPerCell);
  }
  // What waited for a tile to start, written by the last job to leave at the latest.
  write_in_order(run);
  remove_some_replaced(run, SIZE_MAX);
  release_template_plans();
  const std::lock_guard<std::mutex> lock(run.done_mutex);
  --run.running;
  run.done.notify_all();
}

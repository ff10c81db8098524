/*
 * Takes a batch from its options to its exit status. Planning comes first and may refuse it; a dry
 * run then only lists files, while a real run installs the signal handlers, takes the folder's
 * lock, checks --no-clobber again and fills in the BatchRun that the job threads share. The
 * calling thread starts the jobs, draws the progress line until they are done, joins them, and
 * then sees to the removals left, the logs and the closing messages. Once the lock is held, every
 * return gives up first the lock and then the handlers.
 */
#include "batch/batch_run.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "batch/batch_ahead.h"
#include "batch/batch_folder.h"
#include "batch/batch_jobs.h"
#include "batch/batch_memory.h"
#include "batch/batch_plan.h"
#include "batch/batch_removals.h"
#include "batch/batch_writer.h"
#include "batch/message_line.h"
#include "platform/descriptor_table.h"
#include "platform/error_stream_width.h"
#include "platform/signals.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kRedrawInterval{100};  // at most ten times a second

// Beside the files written ahead and one file a job (a tile being read, a cell
// written straight into its file), the batch's own: the standard streams, the
// folder's lock, the logs open, the folders the files are made in.
constexpr int kBatchOwnFiles = 32;

}  // namespace

bool make_output_folder(const std::string& folder, std::string& message) {
  if (folder.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && std::filesystem::is_directory(folder, error)) return true;
  // For a path that is a plain file is_directory gives false without setting an error, so the
  // reason for the message is supplied here.
  if (!error) error = std::make_error_code(std::errc::not_a_directory);
  message = folder + ": " + error.message();
  return false;
}

namespace {

int64_t total_cells(const std::vector<BatchTile>& tiles) {
  int64_t cells = 0;
  for (const BatchTile& tile : tiles) cells += tile.wanted_cells;
  return cells;
}

// Takes no lock itself: it is called before the threads start, with done_mutex held, or after the
// threads are joined.
BatchCounts counts_of(const BatchRun& run) {
  BatchCounts counts;
  counts.tiles = static_cast<int64_t>(run.tiles.size());
  counts.cells = total_cells(run.tiles);
  counts.tiles_done = run.tally.tiles_done;
  counts.cells_done = run.tally.cells_done;
  counts.files_written = run.tally.files_written;
  counts.points = run.tally.points;
  return counts;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void write_messages(BatchRun& run, const std::string& text) {
  const std::lock_guard<std::mutex> lock(run.messages_mutex);
  std::fputs(text.c_str(), run.context.messages);
  std::fflush(run.context.messages);
}

// The jobs at work, the progress line drawn at once and then redrawn every
// tenth of a second until they are done.
void run_jobs(BatchRun& run, int jobs, Clock::time_point start) {
  // Set before the first thread starts, since the loop below takes 0 to mean that the jobs are
  // done.
  run.running = jobs;
  if (run.context.progress) {
    write_messages(run, progress_redraw(fit_to_width(progress_line(counts_of(run), 0.0),
                                                     standard_error_columns())));
  }
  std::vector<std::thread> threads;
  for (int i = 0; i < jobs; ++i) threads.emplace_back(run_batch_job, std::ref(run));
  {
    std::unique_lock<std::mutex> lock(run.done_mutex);
    Clock::time_point drawn = Clock::now();
    for (;;) {
      // This may return on a notification, at the timeout or for no reason, so running is tested
      // each time, and the clock decides whether a redraw is due.
      run.done.wait_for(lock, kRedrawInterval);
      if (run.running == 0) break;
      if (run.context.progress && Clock::now() - drawn >= kRedrawInterval) {
        drawn = Clock::now();
        const std::string line = progress_line(counts_of(run), seconds_since(start));
        write_messages(run, progress_redraw(fit_to_width(line, standard_error_columns())));
      }
    }
  }
  for (std::thread& thread : threads) thread.join();
  remove_all_replaced(run);  // those the last files named left
  close_stopped_logs(run);
  // Cleared first, so that the failure line starts on an empty line.
  if (run.context.progress) write_messages(run, progress_clear());
  if (run.failed) write_messages(run, message_line(run.failure_line));
}

}  // namespace

int run_batch(const BatchOptions& options, const BatchContext& context) {
  std::vector<BatchTile> tiles;
  std::string message;
  if (!prepare_batch(options, context, tiles, message) ||
      (!options.dry_run && !make_output_folder(options.output_folder, message))) {
    std::fputs(message_line(message).c_str(), context.messages);
    return 2;
  }
  if (options.dry_run) return list_planned_files(options, context, tiles);
  install_stop_signals();
  FolderLock lock;
  if (const int status = hold_output_folder(options, context, lock); status != 0) {
    remove_stop_signals();
    return status;
  }
  if (!check_no_clobber(options, tiles, message)) {
    std::fputs(message_line(message).c_str(), context.messages);
    unlock_folder(lock);
    remove_stop_signals();
    return 2;
  }
  const Clock::time_point start = Clock::now();
  BatchRun run{.options = options, .context = context, .tiles = tiles};
  // This asks for the jobs in the options, not the capped number below: with 8 jobs asked for and
  // a single cell, the batch runs direct with one job but without carry_state.
  run.carry_state = options.jobs == 1 && !selects_part(options.selection);
  run.index_memory = index_memory_bound(options);
  // At least 1, so that a batch without cells still gets a thread; with 3 cells, 8 jobs asked for
  // become 3.
  const int64_t most_jobs = std::max<int64_t>(1, total_cells(tiles));
  const int jobs = static_cast<int>(std::min<int64_t>(options.jobs, most_jobs));
  run.direct = jobs == 1;
  run.ahead_off = run.ahead_dropped = run.direct;  // one job writes each cell in its turn
  run.most_in_flight = int64_t{kCellsAheadPerJob} * jobs;
  run.most_in_flight_first = run.most_in_flight + jobs;
  reserve_descriptor_table(kMostFilesAhead + jobs + kBatchOwnFiles);  // while one thread runs
  run_jobs(run, jobs, start);
  const int signal_number = stop_signal_caught();
  unlock_folder(lock);
  remove_stop_signals();
  if (!options.quiet) {
    write_messages(run, summary_line(counts_of(run), seconds_since(start)) + "\n");
  }
  // A failure outranks a signal: the status is 1 even after Ctrl+C, which otherwise gives 128 + 2
  // = 130.
  if (run.failed) return 1;
  return signal_number != 0 ? 128 + signal_number : 0;
}

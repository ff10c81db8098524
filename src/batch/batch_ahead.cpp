#include "batch/batch_ahead.h"

#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "batch/batch_removals.h"
#include "batch/batch_writer.h"
#include "platform/fatal_error.h"

namespace {

// The held bytes written into a file with no name, while writing ahead goes on
// and not too many such files are open.
void write_ahead(BatchRun& run, CellOutcome& outcome) {
  TextFile& held = outcome.held;
  if (held.writing != Writing::held || held.overflowed || run.ahead_off) return;
  if (++run.files_ahead > kMostFilesAhead) {
    --run.files_ahead;
    return;
  }
  bool disk_full = false;
  if (write_held_ahead(held, disk_full)) return;
  --run.files_ahead;
  if (disk_full) run.ahead_off = true;  // from memory from now on
}

// Every file written ahead and not named yet given up, once: those of the
// cells recorded, while no job writes one (the jobs write ahead holding the
// lock shared). The batch's mutex held too: a tile's outcomes are made when it
// is released. False when that was done before.
bool drop_files_ahead(BatchRun& run) {
  const std::unique_lock<std::shared_mutex> ahead(run.ahead_mutex);
  if (run.ahead_dropped) return false;
  run.ahead_off = true;
  run.ahead_dropped = true;
  remove_all_replaced(run);  // their space freed too, as the one-job run frees it at once
  const std::lock_guard<std::mutex> writing(run.write_mutex);
  const std::lock_guard<std::mutex> lock(run.mutex);
  for (std::size_t i = run.write_tile; i < run.runs.size(); ++i) {
    for (CellOutcome& outcome : run.runs[i]->outcomes) {
      if (outcome.held.writing != Writing::held || outcome.held.fd < 0) continue;
      drop_held_ahead(outcome.held);
      --run.files_ahead;
    }
  }
  return true;
}

}  // namespace

void record_outcome(BatchRun& run, TileRun& tile, std::size_t at, CellOutcome outcome) {
  {
    const std::shared_lock<std::shared_mutex> ahead(run.ahead_mutex);
    write_ahead(run, outcome);
    run.held_bytes += outcome.held.buffer.size();
    const std::lock_guard<std::mutex> lock(run.write_mutex);
    tile.outcomes[at] = std::move(outcome);
  }
  write_in_order(run);
}

bool retry_after_full_disk(BatchRun& run, const std::exception& error) {
  return std::strcmp(error.what(), kDiskFull) == 0 && drop_files_ahead(run);
}

void file_ahead_closed(BatchRun& run) {
  --run.files_ahead;
}

/*
 * Works out the place, a tile and a cell in it, where the batch ends, and tells callers how much
 * may still be handed out. A stop signal fixes one place once, while run-time errors can move
 * another earlier. Each query takes the earlier of the two afresh, so its answer can shrink while
 * jobs run.
 */
#include "batch/batch_stop.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/signals.h"

namespace {

constexpr std::size_t kAllCells = static_cast<std::size_t>(-1);

// The stop that comes first: the error's and the signal's.
std::optional<CellPlace> first_stop(BatchRun& run) {
  std::optional<CellPlace> stop = run.signal_stop;
  if (!run.failed) return stop;
  // report_error changes the failure under this mutex, which is not recursive, so no caller may
  // already hold it.
  const std::lock_guard<std::mutex> lock(run.messages_mutex);
  if (!stop || comes_before(run.failure, *stop)) stop = run.failure;
  return stop;
}

// Just after the furthest cell handed out so far, in conversion order.
CellPlace after_furthest_handed_out(const BatchRun& run) {
  for (std::size_t i = run.runs.size(); i > 0; --i) {
    const TileRun& tile = *run.runs[i - 1];
    std::size_t end = tile.handed_first;
    // Release sets handed_own to own_from, so only a larger value means own cells went out. With
    // own_from 3, handed_first 2 and handed_own 7, the end is 7, and cell 2 is still allowed.
    if (tile.released && tile.handed_own > tile.own_from) end = std::max(end, tile.handed_own);
    if (end > 0) return CellPlace{tile.number, end};
  }
  return CellPlace{};
}

}  // namespace

std::size_t cells_allowed(BatchRun& run, std::size_t tile_number) {
  const std::optional<CellPlace> stop = first_stop(run);
  if (!stop || tile_number < stop->tile) return kAllCells;
  // With the stop at tile 2, cell 5, tile 2 may hand out cells 0 to 4 and tile 3 none.
  return tile_number == stop->tile ? stop->cell : 0;
}

bool after_stop(BatchRun& run, std::size_t tile_number) {
  const std::optional<CellPlace> stop = first_stop(run);
  return stop && tile_number > stop->tile;
}

void note_stop_signal(BatchRun& run) {
  // Placed only once: a later call must not move the stop past cells handed out since.
  if (!run.signal_stop && stop_signal_caught() != 0)
    run.signal_stop = after_furthest_handed_out(run);
}

void report_error(BatchRun& run, const TileRun& tile, std::size_t cell, const std::string& file,
                  const char* message, bool before_the_cell) {
  const std::lock_guard<std::mutex> lock(run.messages_mutex);
  const CellPlace place{tile.number, cell};
  const bool same_place = !comes_before(place, run.failure) && !comes_before(run.failure, place);
  // At equal places the first error stays, unless the new one comes before the cell.
  if (run.failed && !comes_before(place, run.failure) && !(before_the_cell && same_place)) return;
  std::string line = tile.tile->path + ": ";
  if (!file.empty()) line += file + ": ";
  line += message;
  run.failure = place;
  run.failure_line = std::move(line);
  run.failed = true;
}

/*
 * Hands the names of replaced files to the jobs through run.removals, whose mutex is held only
 * while a name is put in or taken out, not while a file is removed.
 */
#include "batch/batch_removals.h"

#include <mutex>
#include <shared_mutex>
#include <utility>

#include "platform/temporary_files.h"

namespace {

// The next file left, if any ("" when none).
std::string take_removal(BatchRun& run) {
  const std::lock_guard<std::mutex> lock(run.removals_mutex);
  if (run.removals.empty()) return {};
  std::string name = std::move(run.removals.back());
  run.removals.pop_back();
  return name;
}

}  // namespace

void remove_replaced_later(BatchRun& run, std::string name) {
  // An empty name is how take_removal reports an empty list, so one put in here would end the
  // removal loops early.
  if (name.empty()) return;
  if (!run.ahead_off) {
    const std::lock_guard<std::mutex> lock(run.removals_mutex);
    if (run.removals.size() < kMostRemovalsLeft) {
      run.removals.push_back(std::move(name));
      return;
    }
  }
  remove_file(name);
}

void remove_some_replaced(BatchRun& run, std::size_t most) {
  const std::unique_lock<std::mutex> remover(run.remover_mutex, std::try_to_lock);
  if (!remover.owns_lock()) return;  // another job removes them meanwhile
  const std::shared_lock<std::shared_mutex> ahead(run.ahead_mutex);
  for (std::size_t i = 0; i < most; ++i) {
    const std::string name = take_removal(run);
    if (name.empty()) return;
    remove_file(name);
  }
}

void remove_all_replaced(BatchRun& run) {
  // Ends as soon as the list is found empty; names put in after that need another call.
  for (std::string name = take_removal(run); !name.empty(); name = take_removal(run)) {
    remove_file(name);
  }
}

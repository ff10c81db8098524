#include "batch/batch_folder.h"

#include <cstdio>
#include <string>

#include "platform/signals.h"
#include "platform/temporary_files.h"

namespace {

std::string folder_shown(const BatchOptions& options) {
  return options.output_folder.empty() ? "." : options.output_folder;
}

}  // namespace

int hold_output_folder(const BatchOptions& options, const BatchContext& context, FolderLock& lock) {
  LockResult result = lock_folder(options.output_folder, false, lock);
  if (result == LockResult::in_use && options.wait_for_folder) {
    if (!options.quiet) {
      std::fprintf(context.messages, "dcw2dmf: %s: waiting for the batch converting into it\n",
                   folder_shown(options).c_str());
      std::fflush(context.messages);
    }
    result = lock_folder(options.output_folder, true, lock);
  }
  switch (result) {
    case LockResult::locked:
      remove_leftover_temporaries(options.output_folder);
      return 0;
    case LockResult::in_use:
      std::fprintf(context.messages, "dcw2dmf: %s: in use by another batch; nothing written\n",
                   folder_shown(options).c_str());
      return 2;
    case LockResult::stopped:
      return 128 + stop_signal_caught();
    case LockResult::refused:
      break;
  }
  std::fprintf(context.messages, "dcw2dmf: %s: the folder cannot be locked for the batch\n",
               folder_shown(options).c_str());
  return 2;
}

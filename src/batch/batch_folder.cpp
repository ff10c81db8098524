/*
 * Takes the folder's lock first, waiting for it only when the options allow, and turns each lock
 * result into an exit status. Only a held lock leads to the clean-up of leftovers.
 */
#include "batch/batch_folder.h"

#include "batch/message_line.h"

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
  // Tried without waiting first, so the line about waiting is shown only when another batch really
  // holds the folder.
  LockResult result = lock_folder(options.output_folder, false, lock);
  if (result == LockResult::in_use && options.wait_for_folder) {
    if (!options.quiet) {
      std::fputs(message_line(folder_shown(options) + ": waiting for the batch converting into it")
                     .c_str(),
                 context.messages);
      // Flushed so that the line is seen before the call below blocks.
      std::fflush(context.messages);
    }
    result = lock_folder(options.output_folder, true, lock);
  }
  switch (result) {
    case LockResult::locked:
      // Done only with the lock held.
      remove_leftover_temporaries(options.output_folder);
      return 0;
    case LockResult::in_use:
      std::fputs(message_line(folder_shown(options) + ": in use by another batch; nothing written")
                     .c_str(),
                 context.messages);
      return 2;
    case LockResult::stopped:
      // SIGINT, number 2, gives 130.
      return 128 + stop_signal_caught();
    case LockResult::refused:
      break;
  }
  std::fputs(
      message_line(folder_shown(options) + ": the folder cannot be locked for the batch").c_str(),
      context.messages);
  return 2;
}

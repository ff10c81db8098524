#pragma once
// The output folder held by one batch at a time: its lock taken before anything
// is written into it (a second batch waits, or with --no-wait refuses), then
// the temporary files that a killed run left there removed.
#include "batch/batch_options.h"
#include "batch/batch_run.h"
#include "platform/folder_lock.h"

// 0 once the folder is held, or the exit status: 2 when the lock cannot be
// taken (or, without waiting, another batch holds it), 128 + the signal's
// number after a stop signal during the wait; the line saying why on the
// messages stream. Stop signals are installed.
int hold_output_folder(const BatchOptions& options, const BatchContext& context, FolderLock& lock);

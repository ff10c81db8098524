#pragma once
// A batch conversion: every tile of the operands converted into the output
// folder, its cells spread over the jobs, with the files of the interactive run.
#include <cstdio>
#include <string>

#include "batch/batch_options.h"
#include "platform/calendar_clock.h"

struct BatchContext {
  CalendarClock clock{};
  std::FILE* messages = stderr;  // error lines, progress and summary
  std::FILE* listing = stdout;   // the files of a dry run
  bool progress = false;         // draw the progress line (a terminal, not --quiet)
};

// The output folder, made with its parents when missing ("" is the current
// folder); false with "FOLDER: REASON" in message when it cannot be made.
bool make_output_folder(const std::string& folder, std::string& message);

// Returns the exit status: 0 every tile converted (or listed, with --dry-run), 1
// after a run-time error in a tile, 2 when the batch is refused before anything
// is written (batch_plan.h: an operand that cannot be read, a clash of stems, an
// output folder that cannot be written, ...), 128 + the signal's number after
// Ctrl+C, SIGTERM or SIGHUP.
int run_batch(const BatchOptions& options, const BatchContext& context);

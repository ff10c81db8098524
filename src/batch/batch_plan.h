#pragma once
// A batch made ready before anything is written: the output folder checked, the
// tiles found and checked (clashes of their stems, odd tiles warned of or
// refused), the part of each tile to convert counted, and with --no-clobber or
// --dry-run the files it would write found; a dry run lists them.
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/batch_run.h"
#include "batch/batch_tiles.h"

// False with the message (without "dcw2dmf: ") when the batch is refused, with
// nothing written; warnings of odd tiles on the messages stream meanwhile.
bool prepare_batch(const BatchOptions& options, const BatchContext& context,
                   std::vector<BatchTile>& tiles, std::string& message);

// With --no-clobber, false with the message naming the first file of the run
// that is there already; checked once more when the batch holds the output
// folder, so that a batch that held it before cannot have written one meanwhile.
bool check_no_clobber(const BatchOptions& options, const std::vector<BatchTile>& tiles,
                      std::string& message);

// The dry run's listing: the files the batch would write, in the order it
// writes them (for each tile its log, the target map files of the cells it
// converts, its picture with --overview; up to a tile whose grid ends the batch
// early), each on a line as output_path gives it (its control bytes shown as
// \ooo, as in the batch's messages), " (exists)" after those that are there and
// would be replaced. Returns the exit status.
int list_planned_files(const BatchOptions& options, const BatchContext& context,
                       const std::vector<BatchTile>& tiles);

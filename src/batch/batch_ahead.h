#pragma once
// Cells written ahead of their turn. With many jobs, a job that has converted a
// cell into memory also writes its bytes at once into a file with no name in
// the output folder (batch_writer.h): the jobs create and write those files side
// by side, and the writer, in conversion order, only gives each its name. A file
// with no name is in no folder's listing and is gone with the process, so the
// folder still shows the files in conversion order only.
//
// A file written ahead takes the disk's space before its turn, which the one-job
// run would not have taken. So its bytes stay in memory too until it is named,
// and the first full disk met, ahead or in turn, ends the writing ahead; one met
// in turn also drops every file written ahead and not yet named (which frees
// their space), and the step is done again once, from memory, before the error
// is shown: the disk then holds what the one-job run's disk holds at that step.
#include <cstddef>
#include <exception>

#include "batch/batch_jobs.h"

// The most files written ahead held open at a time, well within the number of
// files a process may have open, whatever the number of jobs.
inline constexpr int kMostFilesAhead = 256;

// The cell's outcome kept for the writer, its bytes written ahead where they
// may be; then write_in_order.
void record_outcome(BatchRun& run, TileRun& tile, std::size_t at, CellOutcome outcome);
// A step of the writer met the error: true when it is a full disk and files
// written ahead were dropped just now, so that the step is to be done again.
bool retry_after_full_disk(BatchRun& run, const std::exception& error);
// The writer gave the file written ahead its name, or gave it up.
void file_ahead_closed(BatchRun& run);

#pragma once
// The earlier files that the batch's files replace, removed by the jobs
// rather than by the writer. Over an earlier output, the writer exchanges each
// cell's new file with the earlier one, which is then left under the new
// file's temporary name (a name no target file can have); removing it frees
// its blocks, about half of the writer's time a file, so the jobs remove those
// files between their cells, in parallel with the writer. Every one left is
// removed before the batch ends (a killed batch leaves them to the next one,
// which removes every file of a temporary name it finds).
//
// With one job, and once the files written ahead are given up on a full disk,
// the writer removes each at once, so that the disk's free space is the
// one-job run's at every step.
#include <cstddef>
#include <string>

#include "batch/batch_jobs.h"

// How many a job removes after each cell it converts: more than the one file
// the writer may leave a cell. The jobs convert faster than the writer names,
// so most are removed by the job that removes them all once the cells are
// handed out, while the writer goes on.
inline constexpr std::size_t kRemovalsPerCell = 2;
// The most left for the jobs at a time, so that the earlier files a killed
// batch leaves under temporary names, and the disk they hold meanwhile, stay
// few; beyond it the writer removes the file itself (no slower, measured).
inline constexpr std::size_t kMostRemovalsLeft = 64;

// The earlier file the writer left under that name, for a job to remove; at
// once where files are not written ahead, or kMostRemovalsLeft are left.
void remove_replaced_later(BatchRun& run, std::string name);
// A job removes at most most of the files left, unless another job is
// removing some: one at a time, since each removal takes the folder's lock,
// for which the writer waits too (and many jobs at once spun on it). Done
// holding the lock that lets the writer, on a full disk, wait until every
// removal begun is done.
void remove_some_replaced(BatchRun& run, std::size_t most);
// Every file left removed, whoever else removes some (the batch's end, a full disk).
void remove_all_replaced(BatchRun& run);

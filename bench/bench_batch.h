#pragma once
// The batch conversion in the benchmark, side by side with what it is held
// against in the same run:
//   batch_vs_interactive/large  the large tile at the smallest radius through the
//                               headless interactive run of the whole tile and
//                               through the program with one job, a process of
//                               its own as a user runs it, in turn, every run
//                               into files made anew; speedup = interactive /
//                               program of the means (goal: 4 or more),
//                               best_speedup of the fastest runs; the batch in
//                               the benchmark's process for its private memory
//                               growth per point record (in_process_speedup
//                               beside it);
//   batch_folder/jobs:N         a folder of 16 generated real-like tiles (250,000
//                               to 1,000,000 point records each) with N jobs and
//                               with one, in turn, into folders made anew;
//                               speedup = one job / N jobs, efficiency =
//                               speedup / N, best_* of the fastest runs;
//                               j1_cpu_s, jN_cpu_s = their processor time (user
//                               and system), cpu_ratio = jN / j1 (goal at 15
//                               jobs, radius 5: 1.3 or less); folder_floor_s =
//                               N threads making the one-job run's files in one
//                               folder by the batch's file operations (made with
//                               no name, written, named, closed), and
//                               folder_limit = best_j1_s / (N * folder_floor_s);
//                               chain_floor_s = the same files made by N - 1
//                               threads and named in their order by one more,
//                               as the batch's writer names them, and
//                               chain_limit = best_j1_s / (N * chain_floor_s)
//                               (shown beside the goal's limit, not in it);
//                               machine_limit = the smaller of folder_limit and
//                               work_ceiling (below), of_limit = efficiency /
//                               machine_limit (goal: 0.9 or more), best_of_limit
//                               the same of the fastest runs;
//                               processor_ceiling = a fixed busy loop on one
//                               thread / the same on N threads at once, the most
//                               the processors leave (1 where N busy threads each
//                               run as fast as one alone); work_ceiling = one
//                               tile of the folder converted by one program alone
//                               / the mean of N such programs at once, each into
//                               a folder of its own: the most the machine leaves
//                               of this work's speedup, the shared folder aside;
//                               split_efficiency = the one-job batch / N times
//                               the wall time of N one-job programs at once, each
//                               given a share of the folder's tiles (dealt by
//                               size, largest first), all into one output folder:
//                               what N programs reach that share no work, and
//                               split_balance = the mean share over the largest,
//                               the most that deal leaves (the batch also spreads
//                               the cells of a tile, which they cannot);
//                               copies_efficiency and copies_split_efficiency =
//                               the same two on N copies of one tile (750,000
//                               point records) under names of their own: the
//                               batch with N jobs, and N one-job programs one
//                               copy each, against one job, all into one folder.
#include <sys/types.h>

#include <string>
#include <vector>

void register_batch_benchmarks();

// The folder removed, and the file system's work for that (on a disk mounted
// with discard, the freed blocks discarded at the next commit of its journal,
// which stalls every file made meanwhile) done before a run is timed.
void remove_output(const std::string& folder);
// The program itself, `dcw2dmf convert -q -j JOBS -r RADIUS -o OUTPUT
// OPERAND...`, started as a process of its own with its messages thrown away.
pid_t start_program(int jobs, float radius, const std::string& output,
                    const std::vector<std::string>& operands);
// Waits for one of the programs started; returns which one, with cpu_seconds
// the processor time it took (user and system). Throws when it failed.
pid_t wait_for_program(double* cpu_seconds = nullptr);
// One run of the program (start_program, then wait_for_program) into output as
// it is, made anew by the caller or holding the run before: its wall time.
double timed_program_run(int jobs, float radius, const std::string& output,
                         const std::vector<std::string>& operands, double* cpu_seconds = nullptr);

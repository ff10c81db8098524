#pragma once
// The batch conversion in the benchmark, side by side with what it is held
// against in the same run:
//   batch_vs_interactive/large  the large tile at the smallest radius through the
//                               batch with one job, and the headless interactive
//                               run of the whole tile; speedup = interactive / batch
//                               (goal: 4 or more); the batch's private memory
//                               growth per point record;
//   batch_folder/jobs:N         a folder of 16 generated tiles with N jobs and with
//                               one; speedup = one job / N jobs, efficiency =
//                               speedup / N (goal: 0.7 or more).
void register_batch_benchmarks();

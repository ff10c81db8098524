#pragma once
// The large tile at the smallest radius with one job, beside the least that any
// program converting it has to do, in turn, in one run:
//   large_tile/j1  program_new_s   the program (a process of its own, as a user
//                                  runs it) into an output folder made anew
//                  program_over_s  the same over the complete output of the run
//                                  before
//                  floor_new_s     the tile read whole (mapped, every byte
//                                  looked at, as the program reads it) and the
//                                  same 553 files (the program's own bytes,
//                                  read back first) written in place one after
//                                  another into a folder made anew: created,
//                                  one write, closed
//                  floor_over_s    the same over the files written before:
//                                  truncated, one write, closed
//                  ratio_new, ratio_over  program / floor of the medians (goal:
//                                  1.3 or less); best_ratio_* of the fastest
// each run paired with its floor and interleaved, so that the machine's other
// load falls on both alike.
void register_large_tile_benchmarks();

#pragma once
// The batch where making files is all its work: 16 copies of the demo tile
// N45W125.MAP under names of their own at the smallest radius (8,256 files),
// with one job and with N (15, or as many processors as there are when fewer),
// in turn:
//   batch_files/jobs:N  new_j1_s, new_jN_s      into a folder made anew
//                       over_j1_s, over_jN_s    over the complete output of
//                                               the same run before
//                       floor_new_s, floor_over_s  the same files' bytes, read
//                                               from the output, written in
//                                               place one after another into a
//                                               folder made anew and over the
//                                               earlier files (create or
//                                               truncate, one write, close):
//                                               the least the file system asks
//                                               of any writer of those files
// each the fastest of the runs; *_per_file_us the same over the file count.
void register_batch_files_benchmarks();

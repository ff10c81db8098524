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
#include <string>
#include <vector>

void register_batch_files_benchmarks();

// A file of an output folder: its name and bytes.
struct OutputFile {
  std::string name;
  std::string bytes;
};

// Every file of the folder, by name.
std::vector<OutputFile> read_output(const std::string& output);
// The files written in place into folder (made when missing), one after
// another: created, or truncated where they are there already, one write,
// closed.
void write_files_in_place(const std::vector<OutputFile>& files, const std::string& folder);
// The files made by `threads` threads at once in folder (made anew), each
// thread taking the next file not taken yet, by the file operations the batch
// does for them: a file with no name made in the folder, its bytes written in
// one write, then named and closed. The least time that the folder leaves any
// writer of those files with that many threads: the wall time.
double timed_folder_floor(const std::vector<OutputFile>& files, const std::string& folder,
                          int threads);
// The same files made by the batch's own order of naming: threads - 1 threads
// (at least one) make and write them with no name, each the next not taken yet
// and at most kMostFilesAhead ahead of the last one named, while one more
// thread names them one after another in their order and closes them, as the
// batch's writer does. The wall time: the least that naming in order leaves.
double timed_naming_chain(const std::vector<OutputFile>& files, const std::string& folder,
                          int threads);

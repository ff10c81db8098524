/*
 * Times the program on a folder that holds one tile under many names, and beside it the bare
 * writing of the files it produced, so that the cost of the files can be told from the cost of
 * converting. batch_files runs the program into a removed folder and then over the files just
 * made, reads the result into memory with read_output and hands those bytes to timed_floor.
 * timed_folder_floor and timed_naming_chain make such a list of files from several threads that
 * claim them through a shared counter; they differ in which thread gives a file its name.
 */
#include "bench_batch_files.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "batch/batch_ahead.h"
#include "bench_batch.h"
#include "bench_fixture.h"
#include "platform/temporary_files.h"
#include "platform/text_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCopies = 16;
constexpr float kRadius = 5.0f;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The demo tile N45W125.MAP under 16 names of its own (N45W110.MAP to
// N45W125.MAP: stems W110 to W125), hard links where the file system allows.
std::vector<std::string> copies_of_demo_tile() {
  std::filesystem::create_directories("files16");
  for (int i = 0; i < kCopies; ++i) {
    const std::string name = "files16/N45W1" + std::to_string(10 + i) + ".MAP";
    // A name left by an earlier call is kept, since making a link over an existing name fails.
    if (std::filesystem::exists(name)) continue;
    std::error_code linked;
    // With the error code a refused link does not throw, and the copy below takes its place.
    std::filesystem::create_hard_link(bench_tiles().demo_name, name, linked);
    if (linked) std::filesystem::copy_file(bench_tiles().demo_name, name);
  }
  // The folder is the single operand, not the 16 paths in it.
  return {"files16"};
}

// One run of the program into output as it is (made anew by the caller, or
// holding the run before).
double timed_run(int jobs, const std::string& output, const std::vector<std::string>& operands) {
  return timed_program_run(jobs, kRadius, output, operands);
}

}  // namespace

std::vector<OutputFile> read_output(const std::string& output) {
  std::vector<OutputFile> files;
  for (const auto& entry : std::filesystem::directory_iterator(output)) {
    const std::string name = entry.path().filename().string();
    files.push_back({name, read_file_bytes(entry.path().string())});
  }
  // A directory is listed in no particular order; sorting by name fixes the order in which files
  // are claimed and named.
  std::sort(files.begin(), files.end(),
            [](const OutputFile& a, const OutputFile& b) { return a.name < b.name; });
  return files;
}

void write_files_in_place(const std::vector<OutputFile>& files, const std::string& folder) {
  std::filesystem::create_directories(folder);
  for (const OutputFile& file : files) {
    const std::string name = folder + "/" + file.name;
    // O_CREAT with O_TRUNC serves both cases timed_floor is used for: a missing file is made, an
    // existing one is emptied and rewritten.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, file.bytes.data(), file.bytes.size()) !=
                      static_cast<ssize_t>(file.bytes.size()))
      throw std::runtime_error("the floor's file could not be written");
    ::close(fd);
  }
}

namespace {

// Both are below zero because 0 is a valid descriptor; one test for fd < 0 then catches either.
constexpr int kNotMade = -1, kNotWritten = -2;
constexpr std::size_t kWakeEvery = kMostFilesAhead / 4;

// A file with no name made beside name and its bytes written in one write: its
// descriptor, or kNotWritten (nothing left open).
int unnamed_file_written(const std::string& name, const std::string& bytes) {
  const int fd = open_unnamed_file_beside(name);
  if (fd < 0) return kNotWritten;
  // A short write counts as a failure; an empty file passes, as 0 bytes written equals its size.
  if (::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) return fd;
  ::close(fd);
  return kNotWritten;
}

// count threads running work, and one more running last where there is one,
// all at once: the wall time from their start to the end of the last of them.
double timed_threads(int count, const std::function<void()>& work,
                     const std::function<void()>& last = {}) {
  const Clock::time_point start = Clock::now();
  std::vector<std::thread> workers;
  // Each thread gets its own copy of work, but the lambdas passed in capture by reference, so the
  // counters and flags stay shared.
  for (int i = 0; i < count; ++i) workers.emplace_back(work);
  // An empty function tests false, so no extra thread starts by default.
  if (last) workers.emplace_back(last);
  for (std::thread& worker : workers) worker.join();
  return seconds_since(start);
}

}  // namespace

double timed_folder_floor(const std::vector<OutputFile>& files, const std::string& folder,
                          int threads) {
  remove_output(folder);
  std::filesystem::create_directories(folder);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const auto make_files = [&] {
    // next++ gives each index to one thread only. With 3 files and 2 threads, 0, 1 and 2 are
    // claimed, and the values 3 and 4 end the two loops.
    for (std::size_t i; (i = next++) < files.size();) {
      const std::string name = folder + "/" + files[i].name;
      const int fd = unnamed_file_written(name, files[i].bytes);
      // A failure is flagged and thrown after the join, because an exception leaving a thread's
      // function would end the process.
      if (fd < 0 || !name_unnamed_file(fd, name)) failed = true;
      if (fd >= 0) ::close(fd);
    }
  };
  const double seconds = timed_threads(threads, make_files);
  std::filesystem::remove_all(folder);
  if (failed) throw std::runtime_error("the folder's floor could not make its files");
  return seconds;
}

double timed_naming_chain(const std::vector<OutputFile>& files, const std::string& folder,
                          int threads) {
  remove_output(folder);
  std::filesystem::create_directories(folder);
  std::vector<std::atomic<int>> made(files.size());
  // Every slot is marked before the threads start, since the namer takes any other value as a
  // finished result.
  for (std::atomic<int>& fd : made) fd = kNotMade;
  std::atomic<std::size_t> next{0}, named{0};
  std::atomic<bool> failed{false};
  const auto make_files = [&] {
    for (std::size_t i; (i = next++) < files.size();) {
      // File i may be made only once named exceeds i - kMostFilesAhead, which bounds the
      // descriptors held open. The file at index kMostFilesAhead waits while named is 0 and goes
      // on at 1. wait returns at once if named has already moved from now, so a change between the
      // read and the wait is not missed.
      for (std::size_t now = named; i >= now + static_cast<std::size_t>(kMostFilesAhead);
           now = named)
        named.wait(now);
      // A failed write is stored too; otherwise the namer would spin on this slot for good.
      made[i] = unnamed_file_written(folder + "/" + files[i].name, files[i].bytes);
    }
  };
  // The namer never sleeps (a wake would be timed as the chain's); the makers
  // held back are woken a few times a window.
  const auto name_files = [&] {
    for (std::size_t i = 0; i < files.size(); ++i) {
      int fd;
      while ((fd = made[i]) == kNotMade) std::this_thread::yield();
      if (fd < 0 || !name_unnamed_file(fd, folder + "/" + files[i].name)) failed = true;
      if (fd >= 0) ::close(fd);
      // Advanced after a failure as well, so that makers held back still go on.
      named = i + 1;
      // A maker asleep is at least kMostFilesAhead files past the count it read, and kWakeEvery is
      // a quarter of that, so a wake falls before the namer reaches its file.
      if ((i + 1) % kWakeEvery == 0 || i + 1 == files.size()) named.notify_all();
    }
  };
  // One of the threads is the namer: 15 threads are 14 makers and the namer. With 1 there is still
  // one maker beside it.
  const double seconds = timed_threads(std::max(1, threads - 1), make_files, name_files);
  std::filesystem::remove_all(folder);
  if (failed) throw std::runtime_error("the naming chain could not make its files");
  return seconds;
}

namespace {

// The files written in place into folder, one after another (see
// write_files_in_place).
double timed_floor(const std::vector<OutputFile>& files, const std::string& folder) {
  // Made before the clock starts, so that only the files are timed.
  std::filesystem::create_directories(folder);
  const Clock::time_point start = Clock::now();
  write_files_in_place(files, folder);
  return seconds_since(start);
}

void batch_files(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const std::vector<std::string> tiles = copies_of_demo_tile();
  double new_one = 1e9, new_many = 1e9, over_one = 1e9, over_many = 1e9;
  double floor_new = 1e9, floor_over = 1e9;
  std::size_t count = 1;
  for (auto _ : state) {
    remove_output("batch_files");
    new_one = std::min(new_one, timed_run(1, "batch_files", tiles));
    // Needs the output of the run just before it still in place; the order of these calls is what
    // makes one run new and the other over.
    over_one = std::min(over_one, timed_run(1, "batch_files", tiles));
    remove_output("batch_files");
    new_many = std::min(new_many, timed_run(jobs, "batch_files", tiles));
    over_many = std::min(over_many, timed_run(jobs, "batch_files", tiles));
    const std::vector<OutputFile> files = read_output("batch_files");
    count = files.size();
    remove_output("batch_files_floor");
    floor_new = std::min(floor_new, timed_floor(files, "batch_files_floor"));
    floor_over = std::min(floor_over, timed_floor(files, "batch_files_floor"));
  }
  std::filesystem::remove_all("batch_files");
  std::filesystem::remove_all("batch_files_floor");
  // Microseconds per file for each second of a run: with 2,000 files it is 500, so a run of 0.5 s
  // comes to 250 per file.
  const double us = 1e6 / static_cast<double>(count);
  state.counters["files"] = static_cast<double>(count);
  state.counters["new_j1_s"] = new_one;
  state.counters["new_jN_s"] = new_many;
  state.counters["over_j1_s"] = over_one;
  state.counters["over_jN_s"] = over_many;
  state.counters["floor_new_s"] = floor_new;
  state.counters["floor_over_s"] = floor_over;
  state.counters["new_j1_per_file_us"] = new_one * us;
  state.counters["over_j1_per_file_us"] = over_one * us;
  state.counters["floor_new_per_file_us"] = floor_new * us;
  state.counters["floor_over_per_file_us"] = floor_over * us;
}

}  // namespace

void register_batch_files_benchmarks() {
  // hardware_concurrency may return 0 when the number is unknown, which would ask for no jobs.
  const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  benchmark::RegisterBenchmark("batch_files", batch_files)
      ->Args({std::min(15, processors)})
      ->ArgNames({"jobs"})
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5)
      ->UseRealTime();
}

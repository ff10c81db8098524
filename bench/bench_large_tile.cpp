/*
 * Times the program on the large tile with one job beside a floor that only reads the tile and
 * writes the same files. An untimed first run supplies those files, which are held in memory so
 * that the floor does not pay for reading them back. Each iteration then takes four timings in a
 * fixed order, program and floor into new folders, then both again over what they just wrote. The
 * counters compare the medians and the fastest runs.
 */
#include "bench_large_tile.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_batch.h"
#include "bench_batch_files.h"
#include "bench_fixture.h"
#include "platform/text_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The program with one job on the large tile into output as it is.
double timed_large_tile(const std::string& output) {
  return timed_program_run(1, kBenchRadius, output, {bench_tiles().large_name});
}

// The tile's bytes mapped and every one of them looked at, as the program's
// reading of the tile does.
uint64_t read_tile_whole(const std::string& tile) {
  const int fd = ::open(tile.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0) throw std::runtime_error("the tile could not be read");
  const auto size = static_cast<size_t>(status.st_size);
  // The mapping stays valid after the descriptor is closed. An empty file cannot be mapped and
  // ends in the exception below.
  void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapping == MAP_FAILED) throw std::runtime_error("the tile could not be mapped");
  const auto* bytes = static_cast<const uint8_t*>(mapping);
  // The sum has no meaning of its own; it makes the result depend on the bytes, so that the reads
  // cannot be optimised away once the caller uses it. Overflow simply wraps, as the type is
  // unsigned.
  uint64_t sum = 0;
  // The bound keeps the last word inside the mapping.
  for (size_t i = 0; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, sizeof word);
    sum += word;
  }
  ::munmap(mapping, size);
  return sum;
}

// The floor: the tile read and the files written in place into folder, one
// after another (created, or truncated where they are there already).
double timed_floor(const std::vector<OutputFile>& files, const std::string& folder) {
  const Clock::time_point start = Clock::now();
  benchmark::DoNotOptimize(read_tile_whole(bench_tiles().large_name));
  write_files_in_place(files, folder);
  return seconds_since(start);
}

// Takes a copy, since it sorts, and needs at least one value. 3, 1, 2 give 2; 4, 1, 3, 2 give the
// mean of the middle two, 2.5.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One entry per iteration in each list.
struct Times {
  std::vector<double> program_new, program_over, floor_new, floor_over;
};

void large_tile(benchmark::State& state) {
  const std::string output = "large_j1", floor = "large_floor";
  // Cleared first, so that read_output finds no files but those of this run.
  std::filesystem::remove_all(output);
  timed_large_tile(output);
  const std::vector<OutputFile> files = read_output(output);
  Times times;
  for (auto _ : state) {
    // Both folders go before the timings, so that the next two runs create every file and the two
    // after them find a complete set to write over.
    std::filesystem::remove_all(output);
    std::filesystem::remove_all(floor);
    times.program_new.push_back(timed_large_tile(output));
    // Follows its program run directly, so that a passing load on the machine tends to slow both.
    times.floor_new.push_back(timed_floor(files, floor));
    times.program_over.push_back(timed_large_tile(output));
    times.floor_over.push_back(timed_floor(files, floor));
  }
  std::filesystem::remove_all(output);
  std::filesystem::remove_all(floor);
  auto best = [](const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
  };
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["program_new_s"] = median(times.program_new);
  state.counters["program_over_s"] = median(times.program_over);
  state.counters["floor_new_s"] = median(times.floor_new);
  state.counters["floor_over_s"] = median(times.floor_over);
  state.counters["ratio_new"] = median(times.program_new) / median(times.floor_new);
  state.counters["ratio_over"] = median(times.program_over) / median(times.floor_over);
  // The two fastest runs may come from different iterations.
  state.counters["best_ratio_new"] = best(times.program_new) / best(times.floor_new);
  state.counters["best_ratio_over"] = best(times.program_over) / best(times.floor_over);
}

}  // namespace

void register_large_tile_benchmarks() {
  // With 15 iterations the median is a measured run, the eighth fastest. The time reported for an
  // iteration covers all four runs and the removals, so the results are in the counters.
  benchmark::RegisterBenchmark("large_tile/j1", large_tile)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(15)
      ->UseRealTime();
}

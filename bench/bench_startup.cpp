/*
 * Starts three commands in turn, gathers each one's times in its own StartTimes and makes counters
 * of them after the loop.
 */
#include "bench_startup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_import.h"

namespace {

// The runs of one command: the sums and the fastest.
struct StartTimes {
  // fastest starts far above any real run, so the first run replaces it.
  double seconds = 0, cpu_seconds = 0, fastest = 1e9;
  int runs = 0;
};

void add_run(StartTimes& times, const std::vector<std::string>& arguments) {
  const ProcessRun run = run_process(arguments);
  times.seconds += run.seconds;
  times.cpu_seconds += run.cpu_seconds;
  times.fastest = std::min(times.fastest, run.seconds);
  ++times.runs;
}

void report(benchmark::State& state, const std::string& name, const StartTimes& times) {
  // Divides by runs, so add_run must come first: 0.25 s over 100 runs gives 2.5 ms.
  state.counters[name + "_ms"] = times.seconds * 1000.0 / times.runs;
  state.counters[name + "_fastest_ms"] = times.fastest * 1000.0;
  state.counters[name + "_cpu_ms"] = times.cpu_seconds * 1000.0 / times.runs;
}

void startup(benchmark::State& state) {
  StartTimes floor, version, with_gdal;
  for (auto _ : state) {
    // Interleaved, so that the machine's other load falls on all three alike.
    for (int run = 0; run < 100; ++run) {
      add_run(floor, {"true"});
      add_run(version, {DCW_BINARY, "--version"});
      add_run(with_gdal, {DCW_BINARY, "import", "--help"});
    }
  }
  report(state, "true", floor);
  report(state, "version", version);
  report(state, "with_gdal", with_gdal);
  // Compares the fastest runs, which other load disturbs least: 3 ms over 1.5 ms gives 2.
  state.counters["version_to_true"] = version.fastest / floor.fastest;
}

}  // namespace

void register_startup_benchmarks() {
  // One iteration already makes 300 starts, and real time counts the work done in the child
  // processes.
  benchmark::RegisterBenchmark("startup", startup)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseRealTime();
}

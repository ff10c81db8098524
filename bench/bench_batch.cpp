#include "bench_batch.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "batch/batch_run.h"
#include "bench_batch_files.h"
#include "bench_fixture.h"
#include "demo/demo_tiles.h"
#include "driver/convert_cells.h"
#include "driver/per_file_run.h"
#include "platform/folder_listing.h"
#include "platform/text_file.h"
#include "source_map/source_map_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

const CalendarClock kPinnedClock{true, "12-23-2026", "09:53:07"};

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The target map files and the log that a conversion of the tile writes into
// folder, removed: a file that replaces one of a run before is written out to
// the disk when it is closed, which would time the disk rather than the run.
void remove_tile_outputs(const std::string& file_name, const std::string& folder) {
  SourceMapReader reader = open_source_map(file_name);
  const std::string base_name = base_name_of(entry_text_for(file_name));
  for (const GridCell& cell : grid_cells(read_header(reader), base_name))
    std::filesystem::remove(std::filesystem::path(folder) / cell.target_file_name);
  std::filesystem::remove(std::filesystem::path(folder) / (base_name + ".log"));
}

// The interactive program's conversion of the whole tile on a headless
// console, a key typed ahead for every cell, into the current folder.
double timed_interactive_tile(const std::string& file_name) {
  remove_tile_outputs(file_name, ".");
  const Clock::time_point start = Clock::now();
  SourceMapReader reader = open_source_map(file_name);
  const SourceMapHeader header = read_header(reader);
  const std::string entry = entry_text_for(file_name);
  const std::string base_name = base_name_of(entry);
  Console console = make_console();
  console.record_snapshots = false;
  push_keys(console, std::string(grid_cells(header, base_name).size(), ' '));
  PolylineState polyline_state;
  convert_cells(console, reader, header, ConversionSettings{bench_colours(), kBenchRadius},
                base_name, entry, polyline_state, kPinnedClock);
  return seconds_since(start);
}

double timed_batch(const std::vector<std::string>& operands, int jobs, const std::string& output,
                   float radius = kBenchRadius) {
  BatchOptions options;
  options.radius = radius;
  options.colours = bench_colours();
  options.output_folder = output;
  options.jobs = jobs;
  options.quiet = true;
  options.operands = operands;
  BatchContext context;
  context.clock = kPinnedClock;
  context.messages = std::fopen("/dev/null", "w");
  const Clock::time_point start = Clock::now();
  const int status = run_batch(options, context);
  const double seconds = seconds_since(start);
  std::fclose(context.messages);
  if (status != 0) throw std::runtime_error("the batch failed");
  return seconds;
}

}  // namespace

void remove_output(const std::string& folder) {
  std::filesystem::remove_all(folder);
  ::sync();
}

pid_t start_program(int jobs, float radius, const std::string& output,
                    const std::vector<std::string>& operands) {
  const std::string jobs_text = std::to_string(jobs);
  const std::string radius_text = std::to_string(static_cast<int>(radius));
  std::vector<std::string> arguments = {DCW_BINARY, "convert",   "-q", "-j",  jobs_text,
                                        "-r",       radius_text, "-o", output};
  arguments.insert(arguments.end(), operands.begin(), operands.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, DCW_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("the batch could not be started");
  return child;
}

pid_t wait_for_program(double* cpu_seconds) {
  int status = 0;
  rusage usage{};
  const pid_t child = wait4(-1, &status, 0, &usage);
  if (child <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the batch failed");
  if (cpu_seconds != nullptr) *cpu_seconds = processor_seconds(usage);
  return child;
}

double timed_program_run(int jobs, float radius, const std::string& output,
                         const std::vector<std::string>& operands, double* cpu_seconds) {
  const Clock::time_point start = Clock::now();
  start_program(jobs, radius, output, operands);
  wait_for_program(cpu_seconds);
  return seconds_since(start);
}

namespace {

// The program as a user runs it: a process of its own, whose memory is fresh
// (a batch run in the benchmark's process would find the memory of the runs
// before it kept for reuse), into an output folder that does not exist yet:
// the file system writes a replaced file out to the disk when it is closed,
// which would time the disk rather than the batch (and whichever run came
// second).
// With cpu_seconds, the processor time it took (user and system).
double timed_program(int jobs, float radius, const std::string& output,
                     const std::vector<std::string>& operands, double* cpu_seconds = nullptr) {
  remove_output(output);
  return timed_program_run(jobs, radius, output, operands, cpu_seconds);
}

// The large tile at the smallest radius: the headless interactive run of the
// whole tile against the program with one job, as a user runs it (a process of
// its own, see timed_program), in turn, the means and the fastest of each; and
// the batch in the benchmark's process, for its memory and beside it.
void batch_vs_interactive(benchmark::State& state) {
  const std::string& tile = bench_tiles().large_name;
  double interactive = 0, program = 0, batch = 0, best_interactive = 1e9, best_program = 1e9;
  int64_t memory_growth = 0;
  for (auto _ : state) {
    const double interactive_run = timed_interactive_tile(tile);
    const double program_run = timed_program(1, kBenchRadius, "batch_large", {tile});
    interactive += interactive_run;
    program += program_run;
    best_interactive = std::min(best_interactive, interactive_run);
    best_program = std::min(best_program, program_run);
    const int64_t private_before = private_memory_kb();
    PrivateMemoryWatch watch;
    start_watch(watch);
    std::filesystem::remove_all("batch_large");
    batch += timed_batch({tile}, 1, "batch_large");
    memory_growth = std::max(memory_growth, stop_watch(watch) - private_before);
  }
  std::filesystem::remove_all("batch_large");
  const double iterations = static_cast<double>(state.iterations());
  state.counters["interactive_s"] = interactive / iterations;
  state.counters["program_j1_s"] = program / iterations;
  state.counters["speedup"] = interactive / program;
  state.counters["best_speedup"] = best_interactive / best_program;
  state.counters["batch_j1_s"] = batch / iterations;
  state.counters["in_process_speedup"] = interactive / batch;
  state.counters["batch_private_kB_growth"] = static_cast<double>(memory_growth);
  state.counters["bytes_per_point_record"] =
      static_cast<double>(memory_growth) * 1024.0 / bench_tiles().large_points;
}

// Sixteen real-like tiles made by the demo generator, each of 5 by 5 degrees
// (552 to 600 cells at radius 5), from seeds of their own: the layouts of the
// demo tiles and of the large tile, filled to 250,000, 500,000, 750,000 and
// 1,000,000 point records (10 million in all), so that a cell holds real work and
// not only the making of its file.
const std::vector<std::string>& folder_of_16() {
  static const std::vector<std::string> folder = [] {
    std::filesystem::create_directories("folder16");
    std::vector<DemoTileSpec> layouts = demo_tile_specs();
    layouts.push_back(large_tile_spec());
    for (int i = 0; i < 16; ++i) {
      DemoTileSpec layout = layouts[static_cast<size_t>(i) % layouts.size()];
      layout.seed += static_cast<uint64_t>(i) * 7919u;
      layout.target_points = 250000 + (i * 7 % 4) * 250000;
      char name[16];
      std::snprintf(name, sizeof name, "TLB%05d.MAP", i);
      layout.file_name = name;
      write_demo_tile(layout, "folder16/" + layout.file_name);
    }
    return std::vector<std::string>{"folder16"};
  }();
  return folder;
}

// The tile of the folder that the copies are made of (750,000 point records).
std::string copied_tile() {
  return folder_of_16()[0] + "/TLB00002.MAP";
}

// A tile of the folder (copied_tile) converted with one job by
// `copies` programs at once, each into a folder of its own: the mean time of one
// of them. Nothing is shared between them but the machine, so one copy alone
// over the mean of N at once is the most that the processors, the memory and the
// system leave of the speedup of this work (the making of files in one folder
// aside: see timed_file_creation).
double timed_copies(int copies, float radius) {
  const std::string tile = copied_tile();
  const auto copy_folder = [](int i) { return "batch_copy_" + std::to_string(i); };
  std::map<pid_t, Clock::time_point> started;
  for (int i = 0; i < copies; ++i) std::filesystem::remove_all(copy_folder(i));
  ::sync();
  for (int i = 0; i < copies; ++i) {
    const Clock::time_point start = Clock::now();
    started[start_program(1, radius, copy_folder(i), {tile})] = start;
  }
  double total = 0;
  for (int i = 0; i < copies; ++i) {
    const pid_t child = wait_for_program();
    total += seconds_since(started.at(child));
  }
  for (int i = 0; i < copies; ++i) std::filesystem::remove_all(copy_folder(i));
  return total / copies;
}

// The folder's tiles dealt into N shares of about equal size, largest first,
// each to the share that holds least so far (a tile's size stands for its work).
struct TileShares {
  std::vector<std::vector<std::string>> tiles;
  double balance = 1;  // the mean share over the largest: the most the deal leaves
};

TileShares deal_tiles(int shares) {
  std::vector<std::pair<std::uintmax_t, std::string>> tiles;
  for (const auto& entry : std::filesystem::directory_iterator(folder_of_16()[0]))
    tiles.emplace_back(entry.file_size(), entry.path().string());
  std::sort(tiles.begin(), tiles.end(), std::greater<>());
  TileShares dealt;
  dealt.tiles.resize(static_cast<size_t>(shares));
  std::vector<std::uintmax_t> held(static_cast<size_t>(shares), 0);
  std::uintmax_t total = 0;
  for (const auto& [size, path] : tiles) {
    const size_t least =
        static_cast<size_t>(std::min_element(held.begin(), held.end()) - held.begin());
    held[least] += size;
    dealt.tiles[least].push_back(path);
    total += size;
  }
  const double largest = static_cast<double>(*std::max_element(held.begin(), held.end()));
  dealt.balance = static_cast<double>(total) / shares / largest;
  return dealt;
}

// The folder converted by N programs of one job at once, each given a share of
// its tiles, all into one output folder made anew: the wall time until the last
// is done. They share nothing but the machine and the folder they write, so the
// one-job batch over N times this is what N programs that share no work reach.
double timed_split(const TileShares& shares, float radius, const std::string& output) {
  remove_output(output);
  std::filesystem::create_directories(output);
  const Clock::time_point start = Clock::now();
  for (const std::vector<std::string>& share : shares.tiles)
    start_program(1, radius, output, share);
  for (size_t i = 0; i < shares.tiles.size(); ++i) wait_for_program();
  const double seconds = seconds_since(start);
  std::filesystem::remove_all(output);
  return seconds;
}

// The tile of timed_copies under `copies` names of its own (hard links where
// the file system allows), so that the target map files of the copies do not
// share names: N tiles of equal work.
TileShares named_copies(int copies) {
  const std::string tile = copied_tile();
  std::filesystem::create_directories("copies");
  TileShares named;
  for (int i = 0; i < copies; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "copies/TLB%05d.MAP", 20000 + i);
    if (!std::filesystem::exists(name)) {
      std::error_code linked;
      std::filesystem::create_hard_link(tile, name, linked);
      if (linked) std::filesystem::copy_file(tile, name);
    }
    named.tiles.push_back({name});
  }
  return named;
}

// N tiles of equal work converted into one folder three ways: by one job, by
// the batch with N jobs, and by N one-job programs at once, one tile each.
struct CopiesRun {
  double one = 0, batch = 0, split = 0;
};

CopiesRun timed_named_copies(const TileShares& copies, float radius) {
  std::vector<std::string> tiles;
  for (const std::vector<std::string>& share : copies.tiles) tiles.push_back(share[0]);
  const int jobs = static_cast<int>(tiles.size());
  CopiesRun run;
  run.one = timed_program(1, radius, "batch_copies", tiles);
  run.batch = timed_program(jobs, radius, "batch_copies", tiles);
  run.split = timed_split(copies, radius, "batch_copies");
  return run;
}

// A fixed piece of arithmetic that touches no memory: one busy thread's work.
void busy_arithmetic(uint64_t seed, std::atomic<uint64_t>* total) {
  uint64_t x = 88172645463325252ull + seed;
  for (int i = 0; i < 30000000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
  }
  *total += x;
}

// The same arithmetic on as many threads at once: on a machine whose processors
// each run as fast with all of them busy as one alone, as long as on one thread.
double timed_busy_threads(int threads) {
  std::atomic<uint64_t> total{0};
  const Clock::time_point start = Clock::now();
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i)
    workers.emplace_back(busy_arithmetic, static_cast<uint64_t>(i), &total);
  for (std::thread& worker : workers) worker.join();
  const double seconds = seconds_since(start);
  benchmark::DoNotOptimize(total.load());
  return seconds;
}

// One job and N jobs in turn, several times, so that the machine's other load
// falls on both alike; the speedup of the means and of the fastest runs, and
// the processor time of each (user and system, of the means). Beside them what
// the machine leaves of the speedup: the folder's limit, the fastest one-job
// run over N times the least time in which N threads make the same files in
// one folder by the batch's file operations (timed_folder_floor; beside it, the
// same with the files named one after another in their order by one of the
// threads, timed_naming_chain, for what that order costs), and the work
// ceiling, one tile converted by one program alone over the same by N programs
// at once, each into a folder of its own; the batch's efficiency over the
// smaller of the two. At the smallest radius (5) a cell holds little work
// beside the making of its file; at the default radius (15) as a user
// converts, a ninth as many files hold the same records. Also the processors'
// own ceiling: the busy arithmetic on one thread over the same on N threads at
// once (1 where N busy threads each run as fast as one alone). Last, what N
// programs of one job reach when each converts about an Nth of the folder into
// the same output folder, and the same on N tiles of equal work beside the
// batch on them.
void batch_folder(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const float radius = static_cast<float>(state.range(1));
  double one = 0, many = 0, best_one = 1e9, best_many = 1e9, floor = 1e9, chain = 1e9;
  double one_cpu = 0, many_cpu = 0;
  double busy_one = 1e9, busy_many = 1e9, copy_one = 0, copy_many = 0, split = 0;
  const TileShares shares = deal_tiles(jobs);
  const TileShares named = named_copies(jobs);
  CopiesRun copies;
  for (auto _ : state) {
    double cpu = 0;
    const double one_run = timed_program(1, radius, "batch_folder_j1", folder_of_16(), &cpu);
    one_cpu += cpu;
    const double many_run = timed_program(jobs, radius, "batch_folder_jn", folder_of_16(), &cpu);
    many_cpu += cpu;
    const std::vector<OutputFile> files = read_output("batch_folder_j1");
    floor = std::min(floor, timed_folder_floor(files, "batch_folder_floor", jobs));
    chain = std::min(chain, timed_naming_chain(files, "batch_folder_floor", jobs));
    busy_one = std::min(busy_one, timed_busy_threads(1));
    busy_many = std::min(busy_many, timed_busy_threads(jobs));
    copy_one += timed_copies(1, radius);
    copy_many += timed_copies(jobs, radius);
    split += timed_split(shares, radius, "batch_folder_split");
    const CopiesRun copies_run = timed_named_copies(named, radius);
    copies.one += copies_run.one;
    copies.batch += copies_run.batch;
    copies.split += copies_run.split;
    one += one_run;
    many += many_run;
    best_one = std::min(best_one, one_run);
    best_many = std::min(best_many, many_run);
  }
  std::filesystem::remove_all("batch_folder_j1");
  std::filesystem::remove_all("batch_folder_jn");
  const double iterations = static_cast<double>(state.iterations());
  const double efficiency = one / many / jobs;
  const double best_efficiency = best_one / best_many / jobs;
  const double folder_limit = std::min(1.0, best_one / floor / jobs);
  const double work_ceiling = std::min(1.0, copy_one / copy_many);
  const double machine_limit = std::min(folder_limit, work_ceiling);
  state.counters["jobs"] = jobs;
  state.counters["j1_s"] = one / iterations;
  state.counters["jN_s"] = many / iterations;
  state.counters["speedup"] = one / many;
  state.counters["efficiency"] = efficiency;
  state.counters["best_j1_s"] = best_one;
  state.counters["best_jN_s"] = best_many;
  state.counters["best_efficiency"] = best_efficiency;
  state.counters["j1_cpu_s"] = one_cpu / iterations;
  state.counters["jN_cpu_s"] = many_cpu / iterations;
  state.counters["cpu_ratio"] = many_cpu / one_cpu;
  state.counters["folder_floor_s"] = floor;
  state.counters["folder_limit"] = folder_limit;
  state.counters["chain_floor_s"] = chain;
  state.counters["chain_limit"] = std::min(1.0, best_one / chain / jobs);
  state.counters["processor_ceiling"] = std::min(1.0, busy_one / busy_many);
  state.counters["work_ceiling"] = work_ceiling;
  state.counters["machine_limit"] = machine_limit;
  state.counters["of_limit"] = efficiency / machine_limit;
  state.counters["best_of_limit"] = best_efficiency / machine_limit;
  state.counters["split_efficiency"] = one / split / jobs;
  state.counters["split_balance"] = shares.balance;
  state.counters["copies_efficiency"] = copies.one / copies.batch / jobs;
  state.counters["copies_split_efficiency"] = copies.one / copies.split / jobs;
}

// The processors the benchmark may run on (those of its affinity mask, so that
// a run under taskset measures up to the cores given to it).
int usable_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

void register_batch_benchmarks() {
  benchmark::RegisterBenchmark("batch_vs_interactive/large", batch_vs_interactive)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5)
      ->UseRealTime();
  const int processors = usable_processors();
  std::set<int> job_counts = {processors};
  for (const int jobs : {2, 4, 8, 15}) {
    if (jobs < processors) job_counts.insert(jobs);
  }
  for (const int radius : {5, 15}) {
    for (const int jobs : job_counts) {
      benchmark::RegisterBenchmark("batch_folder", batch_folder)
          ->Args({jobs, radius})
          ->ArgNames({"jobs", "radius"})
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3)
          ->UseRealTime();
    }
  }
  register_batch_files_benchmarks();
}

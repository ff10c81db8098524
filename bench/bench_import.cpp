/*
 * Measures dcw2dmf import against ogr2ogr on the same generated lines, each program run as a child
 * process through run_process. The lines are written as GeoJSON and turned into a Shapefile before
 * the timing starts, and an import of one short line gives the memory baseline. Each iteration
 * then imports the Shapefile, lists the tiles that came out and has ogr2ogr cut the source once
 * for each of them. The tile names thus link the two sides: edges_of turns each name into the
 * rectangle to clip to.
 */
#include "bench_import.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "gis/generated_lines.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs the program (found on the PATH when it has no slash) with its output
// thrown away; fails the benchmark when it fails.
ProcessRun run_process(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  // The pointers lead into the strings of arguments, which must not change until the child is
  // started; the null pointer ends the list.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Redirects standard output and error in the child only; the benchmark's own stay as they are.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error number instead of setting errno. The actions are already
  // released here, on success and failure alike.
  if (spawned != 0) throw std::runtime_error(arguments[0] + " could not be started");
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child, where RUSAGE_CHILDREN would mix in those that ran
  // before.
  wait4(child, &status, 0, &usage);
  ProcessRun run{std::chrono::duration<double>(Clock::now() - start).count(),
                 processor_seconds(usage), usage.ru_maxrss};
  // A child ended by a signal has no exit status, so WIFEXITED is asked first.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(arguments[0] + (arguments.size() > 1 ? " " + arguments[1] : "") +
                             " failed");
  }
  return run;
}

namespace {

const std::string kFolder = "import_bench";

ProcessRun timed_import(const std::string& source, const std::string& layer) {
  // Tiles of an earlier import would be listed and cut as well; removing them happens outside the
  // measured time.
  fs::remove_all(kFolder + "/tiles");
  return run_process(
      {DCW_BINARY, "import", "-q", "-o", kFolder + "/tiles", "--layer", layer + "=RD", source});
}

// The tile's edges from its name's five characters (see tile_name): west,
// south, east, north in degrees.
std::vector<std::string> edges_of(const std::string& file_name) {
  // Characters 3 to 7 being N2W10 give north 10 and west -50, so the result is -50, 5, -45, 10,
  // the order -clipdst takes. Latitude steps above 9 are letters: A is 10 steps, or 50 degrees.
  const char lat = file_name[4];
  const int lat_steps = lat <= '9' ? lat - '0' : lat - 'A' + 10;
  const int north = (file_name[3] == 'N' ? 1 : -1) * lat_steps * 5;
  const int lon_steps = (file_name[6] - '0') * 10 + (file_name[7] - '0');
  const int west = (file_name[5] == 'E' ? 1 : -1) * lon_steps * 5;
  return {std::to_string(west), std::to_string(north - 5), std::to_string(west + 5),
          std::to_string(north)};
}

double timed_ogr2ogr_cut(const std::string& source, const std::vector<std::string>& tiles) {
  double seconds = 0;
  const std::string clipped = kFolder + "/clipped.geojson", single = kFolder + "/single.geojson";
  for (const std::string& tile : tiles) {
    // Both files are reused for every tile, so the last tile's are removed first; only the two
    // processes count towards the time.
    fs::remove(clipped);
    fs::remove(single);
    std::vector<std::string> clip = {"ogr2ogr", "-f", "GeoJSON", clipped, source, "-clipdst"};
    for (const std::string& edge : edges_of(tile)) clip.push_back(edge);
    seconds += run_process(clip).seconds;
    seconds +=
        run_process({"ogr2ogr", "-f", "GeoJSON", single, clipped, "-explodecollections"}).seconds;
  }
  return seconds;
}

void import_vs_ogr2ogr(benchmark::State& state) {
  // Asked before any file is made, since run_process would throw further down without ogr2ogr.
  if (std::system("ogr2ogr --version >/dev/null 2>&1") != 0) {
    state.SkipWithError("ogr2ogr (gdal-bin) is not installed");
    return;
  }
  fs::create_directories(kFolder);
  generated_lines::LinesLayout layout;
  layout.lines = 500;
  layout.points_per_line = 2000;
  const int64_t vertices =
      generated_lines::write_generated_lines(kFolder + "/lines.geojson", layout);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // import reads it.
  std::ofstream(kFolder + "/short.geojson")
      << R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {},)"
      << R"( "geometry": {"type": "LineString", "coordinates": [[-50, 10], [-49, 11]]}}]})";
  const std::string source = kFolder + "/lines.shp";
  run_process(
      {"ogr2ogr", "-f", "ESRI Shapefile", source, kFolder + "/lines.geojson", "-nln", "lines"});
  // Its peak is the memory an import needs with hardly any data, taken off below to leave what the
  // vertices cost.
  const ProcessRun baseline = timed_import(kFolder + "/short.geojson", "short");
  double import = 0, ogr2ogr = 0, best_import = 1e9;
  int64_t peak_kb = 0;
  std::size_t tile_count = 0;
  for (auto _ : state) {
    const ProcessRun run = timed_import(source, "lines");
    import += run.seconds;
    best_import = std::min(best_import, run.seconds);
    peak_kb = std::max(peak_kb, run.peak_kb);
    std::vector<std::string> tiles;
    for (const auto& entry : fs::directory_iterator(kFolder + "/tiles")) {
      tiles.push_back(entry.path().filename().string());
    }
    tile_count = tiles.size();
    ogr2ogr += timed_ogr2ogr_cut(source, tiles);
  }
  fs::remove_all(kFolder);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["tiles"] = static_cast<double>(tile_count);
  state.counters["import_s"] = import / iterations;
  state.counters["best_import_s"] = best_import;
  state.counters["ogr2ogr_s"] = ogr2ogr / iterations;
  // Both are totals over the same iterations, so the count cancels out.
  state.counters["speedup"] = ogr2ogr / import;
  state.counters["import_peak_kB"] = static_cast<double>(peak_kb);
  // A growth of 50,000 kB over 1,000,000 vertices gives 51.2 bytes each.
  state.counters["bytes_per_vertex"] =
      static_cast<double>(peak_kb - baseline.peak_kb) * 1024.0 / static_cast<double>(vertices);
}

}  // namespace

void register_import_benchmarks() {
  // Real time, because the work is done in child processes, which this process's own processor
  // time leaves out.
  benchmark::RegisterBenchmark("import_vs_ogr2ogr", import_vs_ogr2ogr)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseRealTime();
}

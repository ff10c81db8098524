// The indexed cell engine over the large tile at the smallest radius:
//   engine/whole_tile  the tile indexed and every cell written into its target map
//                      file in turn, as the batch conversion writes them (header,
//                      then the cell's body, no preview), side by side with the
//                      interactive whole-tile run (keys typed ahead, headless):
//                      engine_ms, interactive_ms, index_ms (reading and indexing),
//                      cells_ms (writing the cells), ratio = interactive / engine,
//                      to_sink_ms = the engine with every cell written into a file
//                      held in memory that lets its bytes go (the file system's
//                      part left out),
//                      index_bytes_per_point = the index's memory per point record;
//   engine/advance     the polyline state carried over every cell of the grid.
#include "bench_engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "driver/convert_cells.h"
#include "driver/per_file_run.h"
#include "platform/folder_listing.h"
#include "platform/text_file.h"
#include "target_map/indexed_extraction.h"
#include "target_map/target_header.h"
#include "target_map/tile_index_data.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct LargeTile {
  std::string base_name;
  SourceMapHeader header;
  std::vector<GridCell> cells;
};

const LargeTile& large_tile() {
  static const LargeTile tile = [] {
    LargeTile made;
    made.base_name = base_name_of(entry_text_for(bench_tiles().large_name));
    made.header = large_tile_header();
    made.cells = grid_cells(made.header, made.base_name);
    return made;
  }();
  return tile;
}

// Every run writes target map files that do not exist yet, as the first
// conversion of a tile does: the file system replacing a file that exists (cut to
// nothing, then written again) writes it out to the disk at once when it is closed,
// which would time the disk rather than the conversion.
void remove_target_files() {
  for (const GridCell& cell : large_tile().cells) std::filesystem::remove(cell.target_file_name);
}

double interactive_run_seconds() {
  const LargeTile& tile = large_tile();
  remove_target_files();
  const Clock::time_point start = Clock::now();
  SourceMapReader reader = open_source_map(bench_tiles().large_name);
  const SourceMapHeader header = read_header(reader);
  Console console = make_console();
  console.record_snapshots = false;
  push_keys(console, std::string(tile.cells.size(), ' '));
  PolylineState polyline_state;
  const CalendarClock clock{true, "12-23-2026", "09:53:07"};
  convert_cells(console, reader, header, ConversionSettings{bench_colours(), kBenchRadius},
                tile.base_name, entry_text_for(bench_tiles().large_name), polyline_state, clock);
  return seconds_since(start);
}

struct EngineTimes {
  double index = 0, cells = 0, cells_to_sink = 0;
  size_t index_bytes = 0;
};

// Every cell of the grid in turn, each into its target map file or, with
// to_sink, into a file held in memory with no room, which lets go of what it is
// given (no file system work at all).
double convert_cells_indexed(const TileIndex& index, bool to_sink) {
  const Clock::time_point start = Clock::now();
  PolylineState state;
  for (const GridCell& cell : large_tile().cells) {
    TextFile file = to_sink ? hold_text_file(cell.target_file_name, 0)
                            : create_text_file(cell.target_file_name);
    TextSink sink{&file, 0};
    write_target_header(sink, cell, kBenchRadius);
    benchmark::DoNotOptimize(extract_cell_indexed(index, cell, cell.row, cell.column, sink, state));
    close_text_file(file);
  }
  return seconds_since(start);
}

EngineTimes engine_run() {
  EngineTimes times;
  remove_target_files();
  const Clock::time_point start = Clock::now();
  SourceMapReader reader = open_source_map(bench_tiles().large_name);
  const SourceMapHeader header = read_header(reader);
  const TileIndex index = index_tile(reader, header, kBenchRadius, bench_colours());
  times.index = seconds_since(start);
  times.cells = convert_cells_indexed(index, false);
  times.cells_to_sink = convert_cells_indexed(index, true);
  times.index_bytes = index_bytes(*index.data);
  return times;
}

void engine_whole_tile(benchmark::State& state) {
  double engine_best = 1e9, interactive_best = 1e9, index_best = 1e9, cells_best = 1e9;
  double sink_best = 1e9;
  size_t bytes = 0;
  for (auto _ : state) {
    const double interactive = interactive_run_seconds();
    const EngineTimes engine = engine_run();
    engine_best = std::min(engine_best, engine.index + engine.cells);
    interactive_best = std::min(interactive_best, interactive);
    index_best = std::min(index_best, engine.index);
    cells_best = std::min(cells_best, engine.cells);
    sink_best = std::min(sink_best, engine.index + engine.cells_to_sink);
    bytes = engine.index_bytes;
    state.SetIterationTime(engine.index + engine.cells);
  }
  state.counters["engine_ms"] = engine_best * 1e3;
  state.counters["interactive_ms"] = interactive_best * 1e3;
  state.counters["index_ms"] = index_best * 1e3;
  state.counters["cells_ms"] = cells_best * 1e3;
  state.counters["ratio"] = interactive_best / engine_best;
  state.counters["to_sink_ms"] = sink_best * 1e3;
  state.counters["cells"] = static_cast<double>(large_tile().cells.size());
  state.counters["index_bytes_per_point"] =
      static_cast<double>(bytes) / static_cast<double>(bench_tiles().large_points);
}

void engine_advance(benchmark::State& state) {
  SourceMapReader reader = open_source_map(bench_tiles().large_name);
  const SourceMapHeader header = read_header(reader);
  const TileIndex index = index_tile(reader, header, kBenchRadius, bench_colours());
  for (auto _ : state) {
    PolylineState polyline_state;
    for (const GridCell& cell : large_tile().cells)
      advance_state_over_cell(index, cell, cell.row, cell.column, polyline_state);
    benchmark::DoNotOptimize(polyline_state);
  }
  state.counters["cells"] = static_cast<double>(large_tile().cells.size());
}

}  // namespace

void register_engine_benchmarks() {
  benchmark::RegisterBenchmark("engine/whole_tile", engine_whole_tile)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5)
      ->UseManualTime();
  benchmark::RegisterBenchmark("engine/advance", engine_advance)->Unit(benchmark::kMicrosecond);
}

// The benchmark, in one run:
//   whole_tile      every cell of a tile at the smallest radius, keys typed ahead,
//                   wall time and peak memory (demo tile and large tile);
//   bare_decode     the large tile's point records decoded from memory and
//                   bounds-tested against one cell;
//   cell_scan       the same cell through the real passes (vectors, labels and
//                   trailing records) into a target map file, and the bare loop
//                   again after each pass, side by side, so that the machine's
//                   other load falls on both alike; passes_ms = the passes' time,
//                   bare_ms = the bare loop's, ratio_to_bare = the passes / bare,
//                   best_ratio = the fastest pass / the fastest bare loop,
//                   ratio_with_file = the passes with creating and closing the
//                   target map file / bare; "beyond" is a cell west of the tile,
//                   where the scan writes nothing: the cost of passing over the
//                   tile alone;
//   */every_cell    both for every cell of the large tile's grid in turn, as a
//                   conversion of the tile makes them: the per-cell scan of the
//                   tile, its ratios taken over all cells;
//   whole_tile_terminal  the whole large tile with every key typed ahead, through
//                   the real terminal front end on a pseudo-terminal (that
//                   answers as a kitty graphics terminal, or as one without
//                   images), in the processor time of the whole process, beside
//                   the same run headless: cpu_ratio = terminal / headless,
//                   best_cpu_ratio = the fastest of each;
//   present_*       one finished cell (the densest) turned into what the terminal
//                   front end sends for it, per frame (kitty: in place of the
//                   picture of the cell before), and the kitty frames through
//                   the terminal front end into a pseudo-terminal;
//                   present_sixel_scaled: the sixel picture scaled to the
//                   largest 4:3 size of windows of cells of 8x16 pixels;
//   key_to_sixel/*  from the key to the picture of the densest cell in such a
//                   window: the cell drawn anew through the real passes, then
//                   its sixel picture scaled and encoded (the program's own
//                   time; the terminal's drawing is not counted);
//   import_vs_ogr2ogr  dcw2dmf import against ogr2ogr once per tile (bench_import.h);
//   startup         the program's start as a process, beside /bin/true (bench_startup.h);
//   overview/large  the overview picture of the large tile (every point record
//                   drawn, its grid and names, the PNG file written), wall time
//                   and the growth of private memory.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "bench_batch.h"
#include "bench_engine.h"
#include "bench_fixture.h"
#include "bench_import.h"
#include "bench_large_tile.h"
#include "bench_startup.h"
#include "driver/convert_cells.h"
#include "driver/per_file_run.h"
#include "grid/cell_transform.h"
#include "overview/tile_overview.h"
#include "platform/folder_listing.h"
#include "platform/text_file.h"
#include "source_map/decode.h"
#include "source_map/source_map_reader.h"
#include "target_map/label_extraction.h"
#include "target_map/vector_extraction.h"
#include "ui/preview.h"
#include "ui/terminal/char_render.h"
#include "ui/terminal/kitty.h"
#include "ui/terminal/picture_fit.h"
#include "ui/terminal/pseudo_terminal.h"
#include "ui/terminal/sixel.h"
#include "ui/terminal/terminal.h"
#include "ui/terminal/terminal_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

GridCell cell_of_kind(const std::string& kind) {
  static const SourceMapHeader header = large_tile_header();
  static const GridCell middle = middle_cell(header);
  static const GridCell densest = densest_cell(header);
  static const GridCell beyond = beyond_cell(header);
  if (kind == "beyond") return beyond;
  return kind == "densest" ? densest : middle;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double process_cpu_seconds() {
  timespec time{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

int64_t tile_cell_count(const std::string& file_name) {
  SourceMapReader reader = open_source_map(file_name);
  return static_cast<int64_t>(
      grid_cells(read_header(reader), base_name_of(entry_text_for(file_name))).size());
}

// Converts every cell of the tile on the console, which has a key for each.
void convert_tile(Console& console, const std::string& file_name) {
  SourceMapReader reader = open_source_map(file_name);
  const SourceMapHeader header = read_header(reader);
  const std::string entry = entry_text_for(file_name);
  PolylineState polyline_state;
  CalendarClock clock{true, "12-23-2026", "09:53:07"};
  convert_cells(console, reader, header, ConversionSettings{bench_colours(), kBenchRadius},
                base_name_of(entry), entry, polyline_state, clock);
}

void whole_tile(benchmark::State& state, const std::string& file_name) {
  const int64_t memory_before = peak_memory_kb();
  const int64_t private_before = private_memory_kb();
  PrivateMemoryWatch watch;
  start_watch(watch);
  int64_t cells = 0;
  for (auto _ : state) {
    cells = tile_cell_count(file_name);
    Console console = make_console();
    console.record_snapshots = false;
    push_keys(console, std::string(static_cast<size_t>(cells), ' '));
    convert_tile(console, file_name);
  }
  const int64_t private_peak = stop_watch(watch);
  const int64_t memory_after = peak_memory_kb();
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["peak_kB_before"] = static_cast<double>(memory_before);
  state.counters["peak_kB_after"] = static_cast<double>(memory_after);
  state.counters["peak_kB_growth"] = static_cast<double>(memory_after - memory_before);
  // The reader maps the tile: its pages are the file system's cache of the file,
  // counted in the peak but shared, and released when the tile is closed.
  state.counters["private_kB_growth"] = static_cast<double>(private_peak - private_before);
  state.counters["tile_kB"] = static_cast<double>(std::filesystem::file_size(file_name) / 1024);
}

// The processor time of the whole tile, headless with its keys in the console's
// queue.
double headless_tile_cpu(const std::string& file_name, int64_t cells) {
  Console console = make_console();
  console.record_snapshots = false;
  push_keys(console, std::string(static_cast<size_t>(cells), ' '));
  const double start = process_cpu_seconds();
  convert_tile(console, file_name);
  return process_cpu_seconds() - start;
}

// The start-up answers of the terminal on the other side of the pseudo-terminal:
// a kitty graphics terminal with cells of 8 by 16 pixels, or one without images.
std::string terminal_answers(bool kitty) {
  return std::string(kitty ? "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t" : "") + "\x1b[?62;22c";
}

struct TerminalTileRun {
  double cpu = 0;
  size_t bytes_written = 0;  // by the program to the terminal
};

// The same through the terminal front end on a pseudo-terminal of 80 by 44
// cells, every key typed ahead into the terminal before the first cell.
TerminalTileRun terminal_tile_cpu(const std::string& file_name, int64_t cells, bool kitty) {
  pseudo_terminal::PseudoTerminal pty(44, 80, {{"\x1b[c", terminal_answers(kitty)}});
  if (!pty.ok()) throw std::runtime_error("no pseudo-terminal");
  Terminal terminal;
  if (!terminal_open(terminal)) throw std::runtime_error("the pseudo-terminal is no terminal");
  pty.type_ahead(std::string(static_cast<size_t>(cells), ' '));
  const size_t opened = pty.output().size();
  Console console = make_console();
  console.record_snapshots = false;
  console.front_end = &terminal;
  const double start = process_cpu_seconds();
  convert_tile(console, file_name);
  const double cpu = process_cpu_seconds() - start;
  terminal_close(terminal);
  return {cpu, pty.settled_output().size() - opened};
}

void whole_tile_terminal(benchmark::State& state, bool kitty) {
  const std::string& file_name = bench_tiles().large_name;
  const int64_t cells = tile_cell_count(file_name);
  double headless = 0, terminal = 0, fastest_headless = 1e300, fastest_terminal = 1e300;
  size_t bytes = 0;
  for (auto _ : state) {
    const double headless_cpu = headless_tile_cpu(file_name, cells);
    const TerminalTileRun run = terminal_tile_cpu(file_name, cells, kitty);
    headless += headless_cpu;
    terminal += run.cpu;
    fastest_headless = std::min(fastest_headless, headless_cpu);
    fastest_terminal = std::min(fastest_terminal, run.cpu);
    bytes = run.bytes_written;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["headless_cpu_ms"] = headless / iterations * 1000.0;
  state.counters["terminal_cpu_ms"] = terminal / iterations * 1000.0;
  state.counters["cpu_ratio"] = terminal / headless;
  state.counters["best_cpu_ratio"] = fastest_terminal / fastest_headless;
  state.counters["bytes_written"] = static_cast<double>(bytes);
}

// The bare loop over the large tile's point records for one cell: how many lie in
// it. It reads the records where the passes read them, so that the two, run side
// by side, share the processor's caches rather than crowd each other out.
// Kept out of line and aligned to a cache line: its speed otherwise moved with
// where the linker placed it, by up to 60 % with its code unchanged; so placed, it
// runs at the fastest of those speeds in every build.
__attribute__((noinline, aligned(64))) int64_t count_inside(const GridCell& cell) {
  const uint8_t* record = large_tile_point_records();
  const int32_t points = bench_tiles().large_points;
  int64_t inside = 0;
  for (int32_t i = 0; i < points; ++i, record += 10) {
    if (point_in_cell(cell, decode_be32(record + 2), decode_be32(record + 6))) ++inside;
  }
  return inside;
}

void bare_decode(benchmark::State& state, const std::string& kind) {
  const GridCell cell = cell_of_kind(kind);
  int64_t inside = 0;
  for (auto _ : state) {
    inside = count_inside(cell);
    benchmark::DoNotOptimize(inside);
  }
  state.counters["inside"] = static_cast<double>(inside);
  state.counters["records"] = static_cast<double>(bench_tiles().large_points);
}

// What a conversion of cells of the large tile works with, kept from cell to cell.
struct ScanRun {
  SourceMapReader reader = open_source_map(bench_tiles().large_name);
  SourceMapHeader header = read_header(reader);
  Console console = make_console();
  PolylineState polyline_state;
  ColourTable colours = bench_colours();
  int32_t point_lines = 0;  // of the last cell
};

struct PassTimes {
  double passes = 0;     // seconds of the passes alone
  double with_file = 0;  // and of creating and closing the target map file
};

// One cell through the real passes (vectors, labels, trailing records) into a
// target map file.
PassTimes timed_passes(ScanRun& run, const GridCell& cell) {
  const Clock::time_point file_start = Clock::now();
  TextFile file = create_text_file("scan.dmf");
  TextSink sink{&file, 0};
  const Clock::time_point passes_start = Clock::now();
  run.point_lines = extract_vectors(cell, run.reader, run.header.point_count, sink, run.colours,
                                    run.console, run.polyline_state)
                        .point_line_count;
  extract_labels(cell, run.reader, sink, run.header.label_count_low, run.console);
  extract_trailing(cell, run.reader, sink, run.console);
  const double passes = seconds_since(passes_start);
  close_text_file(file);
  return {passes, seconds_since(file_start)};
}

double timed_bare_loop(const GridCell& cell) {
  const Clock::time_point start = Clock::now();
  benchmark::DoNotOptimize(count_inside(cell));
  return seconds_since(start);
}

// The passes and the bare loop, timed side by side: totals over the iterations,
// and the fastest iteration of each.
struct SideBySide {
  PassTimes total;
  double bare = 0;
  double fastest_passes = 1e300, fastest_bare = 1e300;
};

void add_iteration(SideBySide& times, const PassTimes& passes, double bare) {
  times.total.passes += passes.passes;
  times.total.with_file += passes.with_file;
  times.bare += bare;
  times.fastest_passes = std::min(times.fastest_passes, passes.passes);
  times.fastest_bare = std::min(times.fastest_bare, bare);
}

// The counters of a side by side run; per names what one iteration's times are
// divided by for passes_ms and bare_ms (1 for a cell, the cells for a grid).
void report_side_by_side(benchmark::State& state, const SideBySide& times, double per) {
  const double iterations = static_cast<double>(state.iterations());
  const std::string unit = per == 1.0 ? "" : "_per_cell";
  state.counters["passes_ms" + unit] = times.total.passes / iterations / per * 1000.0;
  state.counters["bare_ms" + unit] = times.bare / iterations / per * 1000.0;
  state.counters["ratio_to_bare"] = times.total.passes / times.bare;
  state.counters["best_ratio"] = times.fastest_passes / times.fastest_bare;
  state.counters["ratio_with_file"] = times.total.with_file / times.bare;
}

void cell_scan(benchmark::State& state, const std::string& kind) {
  const GridCell cell = cell_of_kind(kind);
  ScanRun run;
  run.console.record_snapshots = false;
  preview_begin_cell(run.console, cell.target_file_name);
  SideBySide times;
  for (auto _ : state) {
    const PassTimes passes = timed_passes(run, cell);
    add_iteration(times, passes, timed_bare_loop(cell));
  }
  state.counters["point_lines"] = run.point_lines;
  report_side_by_side(state, times, 1.0);
}

// Every cell of the large tile's grid, in conversion order.
const std::vector<GridCell>& every_cell() {
  static const std::vector<GridCell> cells = grid_cells(large_tile_header(), large_base_name());
  return cells;
}

// The bare loop for each cell of the grid in turn.
void bare_every_cell(benchmark::State& state) {
  const std::vector<GridCell>& cells = every_cell();
  for (auto _ : state) {
    for (const GridCell& cell : cells) benchmark::DoNotOptimize(count_inside(cell));
  }
  state.counters["cells"] = static_cast<double>(cells.size());
}

// The passes for each cell of the grid in turn, as a conversion of the whole tile
// makes them (the canvas cleared for each cell, outside the time), each followed
// by the bare loop over the same cell: the per-cell scan of the tile against the
// bare loop over the same cells.
void scan_every_cell(benchmark::State& state) {
  const std::vector<GridCell>& cells = every_cell();
  ScanRun run;
  run.console.record_snapshots = false;
  SideBySide times;
  int64_t point_lines = 0;
  for (auto _ : state) {
    point_lines = 0;
    PassTimes passes;
    double bare = 0;
    for (const GridCell& cell : cells) {
      preview_begin_cell(run.console, cell.target_file_name);
      const PassTimes cell_passes = timed_passes(run, cell);
      passes.passes += cell_passes.passes;
      passes.with_file += cell_passes.with_file;
      bare += timed_bare_loop(cell);
      point_lines += run.point_lines;
    }
    add_iteration(times, passes, bare);
  }
  const double cell_count = static_cast<double>(cells.size());
  state.counters["cells"] = cell_count;
  state.counters["point_lines"] = static_cast<double>(point_lines);
  report_side_by_side(state, times, cell_count);
}

const Console& densest_finished_console() {
  static const Console console = finished_cell_console(cell_of_kind("densest"));
  return console;
}

void present_sixel(benchmark::State& state) {
  const Console& console = densest_finished_console();
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = encode_sixel(console.pixels, kCanvasWidth, kCanvasHeight).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}

void present_kitty(benchmark::State& state) {
  const Console& console = densest_finished_console();
  size_t bytes = 0;
  uint32_t shown_image = 1;
  for (auto _ : state) {
    bytes = kitty_replace_picture(console.pixels, kCanvasWidth, kCanvasHeight, shown_image).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}

// The place of the sixel picture in a window of cells of 8 by 16 pixels, of a
// terminal that shows sixel images of any size (its geometry 4096 by 4096).
PictureFit sixel_fit(int rows, int columns) {
  TerminalCapabilities capabilities;
  capabilities.sixel = true;
  capabilities.cell_width = 8;
  capabilities.cell_height = 16;
  capabilities.sixel_width = capabilities.sixel_height = 4096;
  return fit_picture(capabilities, WindowSize{rows, columns, 0, 0}, ImageProtocol::sixel, false);
}

size_t scaled_sixel_bytes(const Console& console, const PictureFit& fit) {
  return encode_sixel(
             scale_picture(console.pixels, kCanvasWidth, kCanvasHeight, fit.width, fit.height),
             fit.width, fit.height)
      .size();
}

void present_sixel_scaled(benchmark::State& state, int rows, int columns) {
  const Console& console = densest_finished_console();
  const PictureFit fit = sixel_fit(rows, columns);
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = scaled_sixel_bytes(console, fit);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["width"] = fit.width;
  state.counters["height"] = fit.height;
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}

void key_to_sixel(benchmark::State& state, int rows, int columns) {
  const GridCell cell = cell_of_kind("densest");
  const PictureFit fit = sixel_fit(rows, columns);
  ScanRun run;
  run.console.record_snapshots = false;
  size_t bytes = 0;
  for (auto _ : state) {
    preview_begin_cell(run.console, cell.target_file_name);
    timed_passes(run, cell);
    bytes = scaled_sixel_bytes(run.console, fit);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["width"] = fit.width;
  state.counters["height"] = fit.height;
}

// The kitty frames of the densest cell through the terminal front end on a
// pseudo-terminal that answers as a kitty graphics terminal: the cell and a copy
// that differs in one pixel in turn, so that every frame is a new picture; the
// time until the last byte is written to the terminal.
void present_kitty_terminal(benchmark::State& state) {
  pseudo_terminal::PseudoTerminal pty(44, 80, {{"\x1b[c", terminal_answers(true)}});
  Terminal terminal;
  if (!pty.ok() || !terminal_open(terminal)) throw std::runtime_error("no pseudo-terminal");
  Console cells[2] = {densest_finished_console(), densest_finished_console()};
  cells[1].pixels[0] ^= 15u;
  terminal_present(terminal, cells[1]);
  const size_t before = pty.settled_output().size();
  int64_t frames = 0;
  for (auto _ : state) terminal_present(terminal, cells[frames++ % 2]);
  const size_t bytes = pty.settled_output().size() - before;
  terminal_close(terminal);
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}

// The character rendering, sent whole to a terminal of the canvas's size.
void present_characters(benchmark::State& state) {
  const Console& console = densest_finished_console();
  size_t bytes = 0;
  for (auto _ : state) {
    const ScreenGrid grid = render_canvas_characters(console);
    const ScreenWindow window =
        choose_screen_window(grid.rows, grid.cursor_row, grid.rows, kScreenColumns);
    ShownScreen shown;
    bytes = render_grid_ansi(grid, window, shown).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}

void overview_large(benchmark::State& state) {
  const int64_t private_before = private_memory_kb();
  PrivateMemoryWatch watch;
  start_watch(watch);
  for (auto _ : state) {
    write_tile_overview("large.png", bench_tiles().large_name, bench_colours(), kBenchRadius,
                        large_base_name(), "12-23-1997");
  }
  state.counters["private_kB_growth"] = static_cast<double>(stop_watch(watch) - private_before);
  state.counters["png_kB"] = static_cast<double>(std::filesystem::file_size("large.png") / 1024);
}

// The character rendering scaled down to a terminal of 80x24, sent whole.
void present_scaled_characters(benchmark::State& state) {
  const Console& console = densest_finished_console();
  size_t bytes = 0;
  for (auto _ : state) {
    const ScreenGrid grid = render_canvas_for_window(console, 24, kScreenColumns);
    ShownScreen shown;
    bytes = render_grid_ansi(grid, choose_grid_window(grid, 24, kScreenColumns), shown).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}

// Registered in this order on purpose: the whole-tile runs come first, so that
// their peak memory readings are not raised by the large tile's mapping that the
// bare loop and the cell benchmarks keep.
void register_benchmarks() {
  const BenchTiles& tiles = bench_tiles();
  benchmark::RegisterBenchmark("whole_tile/demo", whole_tile, tiles.demo_name)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3)
      ->UseRealTime();
  benchmark::RegisterBenchmark("whole_tile/large", whole_tile, tiles.large_name)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseRealTime();
  for (const bool kitty : {true, false}) {
    benchmark::RegisterBenchmark(
        kitty ? "whole_tile_terminal/large/kitty" : "whole_tile_terminal/large/characters",
        whole_tile_terminal, kitty)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark("overview/large", overview_large)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3)
      ->UseRealTime();
  register_engine_benchmarks();
  benchmark::RegisterBenchmark("bare_decode/every_cell", bare_every_cell)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("cell_scan/every_cell", scan_every_cell)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  for (const char* kind : {"beyond", "middle", "densest"}) {
    benchmark::RegisterBenchmark((std::string("bare_decode/") + kind).c_str(), bare_decode,
                                 std::string(kind))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("cell_scan/") + kind).c_str(), cell_scan,
                                 std::string(kind))
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("present_sixel/densest", present_sixel)
      ->Unit(benchmark::kMicrosecond);
  // Windows of 80x44, 132x50, 240x67 (1920x1080 pixels) and 320x90 (2560x1440).
  for (const auto& [rows, columns] : {std::pair{44, 80}, {50, 132}, {67, 240}, {90, 320}}) {
    const std::string window = "/" + std::to_string(columns) + "x" + std::to_string(rows);
    benchmark::RegisterBenchmark(("present_sixel_scaled/densest" + window).c_str(),
                                 present_sixel_scaled, rows, columns)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("key_to_sixel/densest" + window).c_str(), key_to_sixel, rows,
                                 columns)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("present_kitty/densest", present_kitty)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("present_kitty_terminal/densest", present_kitty_terminal)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("present_characters/densest", present_characters)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("present_characters_80x24/densest", present_scaled_characters)
      ->Unit(benchmark::kMicrosecond);
  register_batch_benchmarks();
  register_large_tile_benchmarks();
  register_import_benchmarks();
  register_startup_benchmarks();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    set_up_bench_tiles();
    register_benchmarks();
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dcw2dmf_bench: %s\n", error.what());
    tear_down_bench_tiles();
    return 1;
  }
  tear_down_bench_tiles();
  benchmark::Shutdown();
  return 0;
}

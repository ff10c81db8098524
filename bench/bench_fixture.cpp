/*
 * Generates the large tile and a demo tile into a scratch folder, makes that the current folder
 * and gives the benchmarks their cells, records and memory readings. The one BenchTiles object
 * holds the folder and file names, which are relative, so set_up_bench_tiles has to run before the
 * functions that open a tile. The cell pickers all plan on the grid of kBenchRadius. The memory
 * watch is a separate part: a thread samples private memory between start_watch and stop_watch.
 */
#include "bench_fixture.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "demo/demo_tiles.h"
#include "driver/per_file_run.h"
#include "e2e/demo_cells.h"
#include "grid/cell_transform.h"
#include "platform/folder_listing.h"
#include "source_map/decode.h"
#include "source_map/source_map_reader.h"
#include "ui/feature_screen.h"

BenchTiles& bench_tiles() {
  static BenchTiles tiles;
  return tiles;
}

void set_up_bench_tiles() {
  BenchTiles& tiles = bench_tiles();
  std::string pattern = (std::filesystem::temp_directory_path() / "dcw2dmf_bench_XXXXXX").string();
  // mkdtemp writes the final name over the X characters in place, so the pattern has to be a
  // writable string.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
  tiles.folder = pattern;
  tiles.home = std::filesystem::current_path().string();
  const DemoTileSpec large = large_tile_spec();
  const DemoTileSpec demo = demo_tile_specs().front();
  tiles.large_name = large.file_name;
  tiles.demo_name = demo.file_name;
  tiles.large_points = write_demo_tile(large, tiles.folder + "/" + large.file_name).points;
  write_demo_tile(demo, tiles.folder + "/" + demo.file_name);
  std::filesystem::current_path(tiles.folder);
}

void tear_down_bench_tiles() {
  BenchTiles& tiles = bench_tiles();
  // The process leaves the folder before it is removed, so that it does not stand in a deleted
  // current folder.
  std::filesystem::current_path(tiles.home);
  std::filesystem::remove_all(tiles.folder);
}

const uint8_t* large_tile_point_records() {
  // Static, so the mapping outlives the call and the returned pointer stays valid.
  static const SourceMapReader reader = open_source_map(bench_tiles().large_name);
  const uint8_t* records = nullptr;
  // Multiplied in 64 bits: 300,000,000 points need 3,000,000,000 bytes, more than an int32_t
  // holds.
  const int64_t wanted = int64_t{10} * bench_tiles().large_points;
  if (window_from(reader, 256, records) < wanted) {
    throw std::runtime_error("the large tile is not mapped whole");
  }
  return records;
}

ColourTable bench_colours() {
  return default_colour_table();
}

std::vector<GridCell> grid_cells(const SourceMapHeader& header, const std::string& base_name) {
  return demo_cells::grid_of(header, kBenchRadius, base_name);
}

std::string large_base_name() {
  return base_name_of(entry_text_for(bench_tiles().large_name));
}

SourceMapHeader large_tile_header() {
  SourceMapReader reader = open_source_map(bench_tiles().large_name);
  return read_header(reader);
}

GridCell middle_cell(const SourceMapHeader& header) {
  const GridRow row = plan_row(header.north_edge, kBenchRadius, row_count(kBenchRadius) / 2);
  return plan_cell(row, header.west_edge, kBenchRadius, large_base_name(), row.column_count / 2);
}

GridCell beyond_cell(const SourceMapHeader& header) {
  GridCell cell = middle_cell(header);
  const int32_t width = cell.right - cell.left;
  // The cell ends one cell width short of the tile: with a west edge of 1000 and a width of 100 it
  // spans 800 to 900. The longitudes are worked out again to match, an x of 3,600,000 giving 80.0.
  cell.left = header.west_edge - 2 * width;
  cell.right = header.west_edge - width;
  cell.left_longitude = static_cast<float>(180.0 - cell.left / 36000.0);
  cell.east_longitude = static_cast<float>(180.0 - cell.right / 36000.0);
  return cell;
}

GridCell densest_cell(const SourceMapHeader& header) {
  const std::vector<GridCell> cells = grid_cells(header, large_base_name());
  std::vector<int64_t> counts(cells.size(), 0);
  const uint8_t* const records = large_tile_point_records();
  const ColourTable colours = bench_colours();
  int16_t colour = 0;
  // Stops one record early, because record[10] below is the first byte of the next record.
  for (int32_t i = 0; i + 1 < header.point_count; ++i) {
    const uint8_t* record = records + 10 * static_cast<size_t>(i);
    // A record starting with 0xFF sets the colour for itself and the records after it, until the
    // next such record; colour 0 leaves them uncounted.
    if (record[0] == 0xFF) colour = colours[record[10] & 15];
    if (colour == 0) continue;
    const int32_t x = decode_be32(record + 2), y = decode_be32(record + 6);
    for (size_t c = 0; c < cells.size(); ++c) {
      if (point_in_cell(cells[c], x, y)) ++counts[c];
    }
  }
  size_t best = 0;
  for (size_t c = 1; c < cells.size(); ++c) {
    // On a tie the earlier cell in conversion order stays.
    if (counts[c] > counts[best]) best = c;
  }
  return cells[best];
}

Console finished_cell_console(const GridCell& cell) {
  return demo_cells::cell_console(bench_tiles().large_name, cell);
}

int64_t peak_memory_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double processor_seconds(const rusage& usage) {
  const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int64_t private_memory_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The prefix is 8 characters long; stoll skips the blanks after it and stops at the unit.
    if (line.rfind("RssAnon:", 0) == 0) return std::stoll(line.substr(8));
  }
  return 0;
}

// The thread keeps a reference to watch, so the watch must stay in place until stop_watch has
// joined it. The first reading is taken here, so even a very short watch has a peak.
void start_watch(PrivateMemoryWatch& watch) {
  watch.peak_kb = private_memory_kb();
  watch.sampler = std::thread([&watch] {
    while (!watch.stop) {
      const int64_t now = private_memory_kb();
      if (now > watch.peak_kb) watch.peak_kb = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
}

int64_t stop_watch(PrivateMemoryWatch& watch) {
  // The flag has to be set before the join, or the sampler would never end. It is not cleared
  // again, so a watch serves once.
  watch.stop = true;
  watch.sampler.join();
  return watch.peak_kb;
}

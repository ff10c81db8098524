#pragma once
// What the benchmark works on: the large tile and a demo tile generated once into
// a scratch folder (which is also the current folder, where the conversions write
// their target map files), the cells measured, and the memory readings.
#include <sys/resource.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "grid/grid_planner.h"
#include "source_map/source_map_header.h"
#include "ui/colour_table.h"
#include "ui/console/console.h"

struct BenchTiles {
  std::string folder;
  std::string home;        // the current folder before the benchmark moved into folder
  std::string large_name;  // file names within folder
  std::string demo_name;
  int32_t large_points = 0;
};

BenchTiles& bench_tiles();
// Generates the tiles and moves into the scratch folder.
void set_up_bench_tiles();
// Moves back and removes the scratch folder.
void tear_down_bench_tiles();
// The large tile's point records where the passes read them: a reader's mapping
// of the file, made on first use.
const uint8_t* large_tile_point_records();

inline constexpr float kBenchRadius = 5.0f;
// Every feature of the feature screen converted, contour lines included.
ColourTable bench_colours();

// The grid of a tile at the benchmark's radius, in conversion order.
std::vector<GridCell> grid_cells(const SourceMapHeader& header, const std::string& base_name);
GridCell middle_cell(const SourceMapHeader& header);
// The cell that holds the most points of converted features.
// A cell of the middle row moved west of the tile: every record is read and
// tested, none lies in it, so its scan writes nothing but the file's frame.
GridCell beyond_cell(const SourceMapHeader& header);
GridCell densest_cell(const SourceMapHeader& header);
SourceMapHeader large_tile_header();
std::string large_base_name();

// A console on which one cell of the large tile has been converted and drawn,
// status line included, as it stands at the cell's key wait.
Console finished_cell_console(const GridCell& cell);

// Peak resident memory of the process so far, in kilobytes.
int64_t peak_memory_kb();
// The processor time a finished process took (user and system), from wait4.
double processor_seconds(const rusage& usage);

// The process's private (anonymous) memory in use, as /proc/self/status tells it;
// and a watcher that samples it every millisecond on a thread of its own while it
// lives, for the peak of the program's own memory apart from mapped files.
int64_t private_memory_kb();
struct PrivateMemoryWatch {
  std::atomic<bool> stop{false};
  std::atomic<int64_t> peak_kb{0};
  std::thread sampler;
};
void start_watch(PrivateMemoryWatch& watch);
int64_t stop_watch(PrivateMemoryWatch& watch);  // the peak seen

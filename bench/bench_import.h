#pragma once
// The import of GIS data in the benchmark, beside what it is held against in
// the same run:
//   import_vs_ogr2ogr  a generated data set of 500 lines of 2000 points each
//                      (1,000,000 vertices) wandering over 300 tiles, as a
//                      Shapefile: dcw2dmf import as a user runs it (a process of
//                      its own), against cutting the same file with ogr2ogr once
//                      per tile the import wrote, in two runs each (-clipdst, then
//                      -explodecollections), as the tests check the import;
//                      speedup = ogr2ogr / import (goal: 10 or more on one
//                      core); import_peak_kB = the import's peak resident memory,
//                      bytes_per_vertex = its growth over an import of one short
//                      line, per vertex (goal: under 100).
#include <cstdint>
#include <string>
#include <vector>

void register_import_benchmarks();

// A program run as a process of its own: its wall time, its processor time (user
// and system) and its peak resident memory.
struct ProcessRun {
  double seconds = 0;
  double cpu_seconds = 0;
  int64_t peak_kb = 0;
};

// Runs the program (found on the PATH when it has no slash) with its output
// thrown away; throws when it fails.
ProcessRun run_process(std::vector<std::string> arguments);

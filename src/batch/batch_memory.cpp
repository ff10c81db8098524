#include "batch/batch_memory.h"

#include <algorithm>

#include "driver/convert_cells.h"
#include "platform/memory_for_jobs.h"
#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"
#include "ui/console/console.h"

uint64_t index_memory_bound(const BatchOptions& options) {
  if (options.index_memory) return *options.index_memory;
  constexpr uint64_t kMostIndexBytes = uint64_t{1} << 30;
  const uint64_t physical = physical_memory_bytes();
  return physical == 0 ? kMostIndexBytes : std::min(kMostIndexBytes, physical / 4);
}

IndexedCellResult extract_cell_streamed(const BatchRun& run, const TileRun& tile,
                                        const GridCell& cell, TextSink& sink,
                                        PolylineState& state) {
  // A reader and a header read of its own, as the per-file run leaves them
  // before its first cell: a cell converted again by the writer may run while
  // the next one is converted.
  SourceMapReader reader = open_source_map(tile.tile->path);
  const SourceMapHeader header = read_header(reader);
  Console console = make_console();  // the preview drawn, and let go with the cell
  console.record_snapshots = false;
  const CellPasses passes =
      run_cell_passes(cell, reader, header, run.options.colours, console, sink, state);
  close_source_map(reader);
  return IndexedCellResult{passes.vectors, passes.label_lines};
}

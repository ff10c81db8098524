// A slow stand-in of the indexed cell engine: every cell runs the interactive
// passes (vectors, labels, trailing records) on a reader of its own over the
// tile's bytes, with a headless console to draw on.
#include <string>

#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "target_map/indexed_extraction.h"
#include "target_map/label_extraction.h"
#include "target_map/tile_index.h"
#include "ui/console/console.h"
#include "ui/preview.h"

struct TileIndexData {
  SourceMapReader whole;  // the tile opened anew, mapped whole where the system allows
  int64_t size_at_open = 0;
};

namespace {

bool mapped_whole(const SourceMapReader& reader) {
  return reader.mapping != nullptr && reader.buffer_start == 0 && reader.window_reaches_end;
}

// A reader as open_source_map leaves it after the header read: over the shared
// mapping of the whole tile (no descriptor of its own, so what lies beyond the
// mapping reads as the end of the file), or opened anew.
void open_cell_reader(const TileIndexData& data, SourceMapReader& reader) {
  const SourceMapReader& whole = data.whole;
  if (mapped_whole(whole)) {
    reader.window = whole.window;
    reader.buffer_length = whole.buffer_length;
    reader.window_reaches_end = true;
    reader.file_size = whole.file_size;
  } else if (whole.fd >= 0) {
    reader = open_source_map("/proc/self/fd/" + std::to_string(whole.fd));
  }
  reader.size_at_open = data.size_at_open;
  reader.position = 256;
  reader.end = data.size_at_open < 256;
}

IndexedCellResult run_passes(const TileIndex& index, const GridCell& cell, TextSink& sink,
                             PolylineState& state) {
  SourceMapReader reader;
  open_cell_reader(*index.data, reader);
  Console console = make_console();
  console.record_snapshots = false;
  preview_begin_cell(console, cell.target_file_name);
  IndexedCellResult result;
  result.vectors =
      extract_vectors(cell, reader, index.header.point_count, sink, index.colours, console, state);
  result.label_line_count =
      extract_labels(cell, reader, sink, index.header.label_count_low, console);
  extract_trailing(cell, reader, sink, console);
  return result;
}

}  // namespace

TileIndex index_tile(SourceMapReader& reader, const SourceMapHeader& header, float radius,
                     const ColourTable& colours) {
  auto data = std::make_shared<TileIndexData>();
  if (reader.fd >= 0) data->whole = open_source_map("/proc/self/fd/" + std::to_string(reader.fd));
  data->size_at_open = reader.size_at_open;
  return TileIndex{header, radius, colours, std::move(data)};
}

IndexedCellResult extract_cell_indexed(const TileIndex& index, const GridCell& cell,
                                       int16_t /*row_number*/, int16_t /*column*/, TextSink& sink,
                                       PolylineState& state) {
  return run_passes(index, cell, sink, state);
}

void advance_state_over_cell(const TileIndex& index, const GridCell& cell, int16_t /*row_number*/,
                             int16_t /*column*/, PolylineState& state) {
  TextFile discard = create_text_file("/dev/null");
  TextSink sink{&discard, 0};
  run_passes(index, cell, sink, state);
}

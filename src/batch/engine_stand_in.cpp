// A slow stand-in of the indexed cell engine: every cell runs the interactive
// passes (vectors, labels, trailing records) on a reader of its own, opened on a
// duplicate of the tile's file descriptor, with a headless console to draw on.
// The bytes are those of the interactive run; the speed is not.
#include <fcntl.h>
#include <unistd.h>

#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "target_map/indexed_extraction.h"
#include "target_map/label_extraction.h"
#include "target_map/tile_index.h"
#include "ui/console/console.h"
#include "ui/preview.h"

struct TileIndexData {
  int fd = -1;  // a duplicate of the tile's descriptor, or -1 for a missing tile
  int64_t size_at_open = 0;

  TileIndexData() = default;
  TileIndexData(const TileIndexData&) = delete;
  TileIndexData& operator=(const TileIndexData&) = delete;
  ~TileIndexData() {
    if (fd >= 0) ::close(fd);
  }
};

namespace {

// A reader as open_source_map leaves it after the header read, served from a
// read-ahead buffer of its own.
void open_cell_reader(const TileIndexData& data, SourceMapReader& reader) {
  if (data.fd >= 0) {
    reader.fd = ::fcntl(data.fd, F_DUPFD_CLOEXEC, 0);
    if (reader.fd < 0) raise_fatal(kPathFileAccessError);
  }
  reader.file_size = data.size_at_open;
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
  if (reader.fd >= 0) {
    data->fd = ::fcntl(reader.fd, F_DUPFD_CLOEXEC, 0);
    if (data->fd < 0) raise_fatal(kPathFileAccessError);
  }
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

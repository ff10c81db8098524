/*
 * Writes the non-empty tiles one after another and keeps the counters of what was written. A first
 * pass counts the tiles for the progress line; the second writes each, hands its result to
 * take_result and stops at the first error or stop signal. Messages and progress go to the same
 * stream, so the progress line is cleared before a message is printed.
 */
#include "gis/import_write.h"

#include "batch/batch_progress.h"
#include "gis/tile_file.h"
#include "platform/error_stream_width.h"
#include "platform/signals.h"

namespace {

void draw_progress(const ImportOutput& output, TileKey tile, int64_t done, int64_t to_write) {
  // done counts finished tiles, so the one being written is done + 1: the first of 12 shows as
  // 1/12.
  const std::string line = "writing " + tile_file_name(tile) + "  tile " +
                           std::to_string(done + 1) + "/" + std::to_string(to_write);
  std::fputs(progress_redraw(fit_to_width(line, standard_error_columns())).c_str(),
             output.messages);
}

// The tile's result: its error or warning shown (on a line of its own, the
// progress line cleared first), its records counted. False after an error.
bool take_result(const ImportOutput& output, TileKey tile, const TileRecords& records,
                 const TileFileResult& result, ImportCounts& counts) {
  if (output.progress && (!result.error.empty() || result.labels_left_out > 0)) {
    std::fputs(progress_clear().c_str(), output.messages);
  }
  if (!result.error.empty()) {
    std::fprintf(output.messages, "dcw2dmf: %s\n", result.error.c_str());
    return false;
  }
  if (result.labels_left_out > 0) {
    std::fprintf(output.messages,
                 "dcw2dmf: warning: %s: %zu labels, a tile holds %zu: the last %zu left out\n",
                 tile_file_name(tile).c_str(), records.labels.size(), kMostTileLabels,
                 result.labels_left_out);
  }
  // Reached only for a written tile, so a failed one adds nothing; 10 labels with 3 left out count
  // as 7 and 3.
  ++counts.tiles_written;
  counts.polylines += records.polylines;
  counts.points += point_count(records);
  counts.labels += static_cast<int64_t>(records.labels.size() - result.labels_left_out);
  counts.labels_left_out += static_cast<int64_t>(result.labels_left_out);
  return true;
}

int write_tiles(const ImportTiles& tiles, const ImportOutput& output, ImportCounts& counts) {
  int64_t to_write = 0;
  for (const TileRecords& records : tiles.tiles) to_write += is_empty(records) ? 0 : 1;
  for (std::size_t number = 0; number < tiles.tiles.size(); ++number) {
    const TileRecords& records = tiles.tiles[number];
    if (is_empty(records)) continue;
    if (const int signal_number = stop_signal_caught(); signal_number != 0) {
      return 128 + signal_number;
    }
    // Undoes tile_number: number kGridColumns + 2 is row 1, column 2.
    const TileKey tile{static_cast<int32_t>(number) / kGridColumns,
                       static_cast<int32_t>(number) % kGridColumns};
    if (output.progress) draw_progress(output, tile, counts.tiles_written, to_write);
    const TileFileResult result = write_tile_file(output.folder, tile, records, output.map_name);
    if (!take_result(output, tile, records, result, counts)) return 1;
  }
  return 0;
}

}  // namespace

int write_import_tiles(const ImportTiles& tiles, const ImportOutput& output, ImportCounts& counts) {
  const int status = write_tiles(tiles, output, counts);
  // Also after an error or signal, so that no progress line stays on the terminal.
  if (output.progress) std::fputs(progress_clear().c_str(), output.messages);
  return status;
}

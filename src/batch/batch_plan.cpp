#include "batch/batch_plan.h"
#include "batch/message_line.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "batch/batch_jobs.h"
#include "batch/info_report.h"
#include "batch/tile_info.h"
#include "grid/grid_cells.h"
#include "platform/fatal_error.h"
#include "platform/folder_access.h"
#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"

namespace {

// An output folder that is there but is not a folder, or refuses new files.
bool check_output_folder(const std::string& folder, std::string& message) {
  if (folder.empty()) return true;
  const int error = folder_writing_error(folder);
  if (error == 0) return true;
  message = folder + ": " + std::strerror(error);
  return false;
}

// The tile's grid; none, with the reason in unplanned, for a tile that cannot be
// opened or read any more since it was found readable (the run then ends with
// that error when it comes to the tile).
PlannedGrid grid_of(const BatchTile& tile, float radius, bool& opened) {
  try {
    SourceMapReader reader = open_source_map(tile.path);
    const SourceMapHeader header = read_header(reader);
    opened = true;
    return plan_grid(header.north_edge, header.west_edge, radius, tile.base_name);
  } catch (const FatalError& error) {
    opened = false;
    return PlannedGrid{.cells = {}, .columns = {}, .unplanned = error.what()};
  }
}

// The files of the tile in the order the batch writes them, and whether the
// batch ends with it: at a row of its grid that cannot be planned, after its
// cells before that row, without its picture.
struct TileFiles {
  std::vector<std::string> files;
  bool ends_batch = false;
};

TileFiles tile_files(const BatchOptions& options, const BatchTile& tile) {
  TileFiles planned;
  bool opened = false;
  const PlannedGrid grid = grid_of(tile, options.radius, opened);
  planned.ends_batch = !grid.unplanned.empty();
  if (!opened || (tile.wanted_cells == 0 && selects_part(options.selection))) return planned;
  planned.files.push_back(output_path(options, tile.base_name + ".log"));
  for (const GridCell& cell : grid.cells) {
    if (cell_wanted(options.selection, cell))
      planned.files.push_back(output_path(options, cell.target_file_name));
  }
  if (options.overview && !planned.ends_batch)
    planned.files.push_back(output_path(options, tile.base_name + ".png"));
  return planned;
}

// Odd tiles named: each in a warning line (not with -q), or with --strict in a
// line of its own, and then refused.
bool check_odd_tiles(const BatchOptions& options, const BatchContext& context,
                     const std::vector<BatchTile>& tiles, std::string& message) {
  std::size_t refused = 0;
  for (const BatchTile& tile : tiles) {
    TileInfo info;
    try {
      info = read_tile_info(tile.path, tile.base_name);
    } catch (const FatalError&) {
      continue;  // gone since it was found readable: the run meets that error in its turn
    }
    if (info.odd.empty()) continue;
    const std::string odd = odd_summary(info);
    if (options.strict) {
      if (refused++ > 0) std::fputs(message_line(message).c_str(), context.messages);
      message = tile.path + ": " + odd + " (refused by --strict); nothing written";
    } else if (!options.quiet) {
      std::fputs(message_line("warning: " + tile.path + ": " + odd).c_str(), context.messages);
    }
  }
  return refused == 0;
}

// The cells converted of each tile: with --cells or --bbox those selected, and
// at least one of them in some tile.
bool count_wanted_cells(const BatchOptions& options, std::vector<BatchTile>& tiles,
                        std::string& message) {
  int64_t wanted = 0;
  for (BatchTile& tile : tiles) {
    tile.wanted_cells = tile.cell_count;
    if (!selects_part(options.selection)) continue;
    tile.wanted_cells = 0;
    bool opened = false;
    for (const GridCell& cell : grid_of(tile, options.radius, opened).cells) {
      if (cell_wanted(options.selection, cell)) ++tile.wanted_cells;
    }
    wanted += tile.wanted_cells;
  }
  if (!selects_part(options.selection) || wanted > 0) return true;
  message = "no cell of the tiles is in the part asked for (--cells, --bbox); nothing written";
  return false;
}

bool file_exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

bool prepare_batch(const BatchOptions& options, const BatchContext& context,
                   std::vector<BatchTile>& tiles, std::string& message) {
  std::vector<std::string> skipped;
  if (!check_output_folder(options.output_folder, message) ||
      !find_batch_tiles(options.operands, options.radius, tiles, message, &skipped)) {
    return false;
  }
  for (const std::string& entry : skipped) {
    if (!options.quiet)
      std::fprintf(context.messages, "%s", message_line("warning: " + entry).c_str());
  }
  return check_stem_clashes(tiles, message) && check_odd_tiles(options, context, tiles, message) &&
         count_wanted_cells(options, tiles, message) && check_no_clobber(options, tiles, message);
}

bool check_no_clobber(const BatchOptions& options, const std::vector<BatchTile>& tiles,
                      std::string& message) {
  if (!options.no_clobber) return true;
  for (const BatchTile& tile : tiles) {
    const TileFiles planned = tile_files(options, tile);
    for (const std::string& file : planned.files) {
      if (!file_exists(file)) continue;
      message = file + ": the file exists (--no-clobber); nothing written";
      return false;
    }
    if (planned.ends_batch) break;
  }
  return true;
}

int list_planned_files(const BatchOptions& options, const BatchContext& context,
                       const std::vector<BatchTile>& tiles) {
  for (const BatchTile& tile : tiles) {
    const TileFiles planned = tile_files(options, tile);
    for (const std::string& file : planned.files) {
      std::fprintf(context.listing, "%s%s\n", shown_name(file).c_str(),
                   file_exists(file) ? " (exists)" : "");
    }
    if (planned.ends_batch) break;
  }
  return std::fflush(context.listing) == 0 && !std::ferror(context.listing) ? 0 : 1;
}

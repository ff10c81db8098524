#include "batch/batch_tiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "driver/per_file_run.h"
#include "grid/grid_planner.h"
#include "platform/dos_path.h"
#include "platform/fatal_error.h"
#include "platform/file_open.h"
#include "platform/folder_listing.h"
#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"

namespace {

// A folder's listing, and its entry texts by real file name.
struct FolderListing {
  std::vector<ListedName> names;
  std::map<std::string, std::string> entry_of_file;
};

// The listings of the folders met so far, by map folder text.
using Listings = std::map<std::string, FolderListing>;

// Lists a folder once per distinct text. The reference returned stays good while other folders are
// added, because std::map does not move its elements.
const FolderListing& listing_of(Listings& listings, const std::string& map_folder) {
  auto found = listings.find(map_folder);
  if (found != listings.end()) return found->second;
  FolderListing& listing = listings[map_folder];
  listing.names = list_map_folder(map_folder);
  for (const ListedName& name : listing.names)
    listing.entry_of_file[name.file_name] = name.entry_text;
  return listing;
}

// Whether the file opens for reading as a file; the system's reason when not.
bool check_readable(const std::string& path, std::string& message) {
  // 0 means readable and a positive value is an errno. kNotARegularFile must not be positive, or
  // the second test would overwrite its message.
  const int error = reading_error(path);
  if (error == kNotARegularFile) message = path + ": not a regular file";
  if (error > 0) message = path + ": " + std::strerror(error);
  return error == 0;
}

bool add_tile(std::vector<BatchTile>& tiles, std::string path, std::string entry_text, float radius,
              std::string& message) {
  if (!check_readable(path, message)) return false;
  BatchTile tile;
  // The stem is taken before the next line moves entry_text away.
  tile.base_name = base_name_of(entry_text);
  tile.entry_text = std::move(entry_text);
  try {
    tile.cell_count = cell_count_of(path, radius);
  } catch (const FatalError& error) {
    message = path + ": " + error.what();
    return false;
  }
  // Moved only now, since counting the cells and the error message above still need path.
  tile.path = std::move(path);
  tiles.push_back(std::move(tile));
  return true;
}

// The entries named *.map (any letter case, not hidden) that the listing
// leaves out, being neither files nor folders: FIFOs, devices, sockets.
void add_unlisted_entries(const std::string& map_folder, std::vector<std::string>& skipped) {
  std::error_code error;
  const std::string folder = map_folder_part(map_folder);
  std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    std::string extension = entries->path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::error_code kind_error;
    const auto kind = std::filesystem::status(entries->path(), kind_error).type();
    if (name.starts_with(".") || extension != ".map" || kind_error ||
        kind == std::filesystem::file_type::regular ||
        kind == std::filesystem::file_type::directory) {
      continue;
    }
    skipped.push_back(map_file_path(map_folder, name) + ": not a regular file, skipped");
  }
}

// Every source map file of the folder, in the picker's order (all of them);
// an entry that is not a regular file (a sub-folder, a FIFO, a device) is
// skipped, named in skipped (in name order).
bool add_folder(std::vector<BatchTile>& tiles, Listings& listings, const std::string& operand,
                float radius, std::string& message, std::vector<std::string>& skipped) {
  const std::string map_folder = whole_folder_text(operand);
  const std::vector<ListedName>& listed = listing_of(listings, map_folder).names;
  std::size_t added = 0;
  std::vector<std::string> left_out;
  add_unlisted_entries(map_folder, left_out);
  for (const ListedName& name : listed) {
    const std::string path = map_file_path(map_folder, name.file_name);
    const int error = reading_error(path);
    if (error == EISDIR || error == kNotARegularFile) {
      left_out.push_back(path + (error == EISDIR ? ": a folder" : ": not a regular file") +
                         ", skipped");
      continue;
    }
    if (!add_tile(tiles, path, name.entry_text, radius, message)) return false;
    ++added;
  }
  std::sort(left_out.begin(), left_out.end());
  skipped.insert(skipped.end(), left_out.begin(), left_out.end());
  if (added == 0) {
    message = operand + ": no source map files (*.map) in this folder";
    return false;
  }
  return true;
}

// A file keeps the entry text the picker gives it among the files of its folder.
std::string entry_text_in_folder(Listings& listings, const std::string& path) {
  const std::size_t folder_length = folder_part_length(path);
  const std::string folder = path.substr(0, folder_length);
  const std::string file_name = path.substr(folder_length);
  const FolderListing& listing = listing_of(listings, folder);
  // A file that the listing does not hold gets an entry text made from its name alone.
  const auto found = listing.entry_of_file.find(file_name);
  return found != listing.entry_of_file.end() ? found->second : entry_text_for(file_name);
}

}  // namespace

int32_t cell_count_of(const std::string& path, float radius) {
  SourceMapReader reader = open_source_map(path);
  const SourceMapHeader header = read_header(reader);
  int32_t cells = 0;
  try {
    for (int16_t row = 1; row <= row_count(radius); ++row) {
      cells += std::max<int32_t>(0, plan_row(header.north_edge, radius, row).column_count);
    }
  } catch (const FatalError&) {
    // The conversion stops at this row with the error; the cells before it count.
  }
  return cells;
}

bool find_batch_tiles(const std::vector<std::string>& operands, float radius,
                      std::vector<BatchTile>& tiles, std::string& message,
                      std::vector<std::string>* skipped) {
  std::vector<std::string> skipped_here;
  Listings listings;
  for (const std::string& operand : operands) {
    if (operand.empty()) {
      message = "'': " + std::string(std::strerror(ENOENT));
      return false;
    }
    const bool added =
        is_folder(operand)
            ? add_folder(tiles, listings, operand, radius, message,
                         skipped != nullptr ? *skipped : skipped_here)
            : add_tile(tiles, operand, entry_text_in_folder(listings, operand), radius, message);
    if (!added) return false;
  }
  return true;
}

bool check_stem_clashes(const std::vector<BatchTile>& tiles, std::string& message) {
  // By the stem in capitals: the DOS disk the files are made for folds letter case.
  std::map<std::string, const BatchTile*> by_stem;
  for (const BatchTile& tile : tiles) {
    if (is_device_name(tile.base_name)) {
      message = tile.path + ": its files' stem '" + tile.base_name +
                "' names a device on this system (" + tile.base_name + ".log); nothing written";
      return false;
    }
    std::string folded = tile.base_name;
    for (char& c : folded) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const auto [found, added] = by_stem.emplace(folded, &tile);
    if (added) continue;
    const std::string& other = found->second->base_name;
    const std::string stems = other == tile.base_name
                                  ? "the files of stem '" + tile.base_name + "'"
                                  : "files of the stems '" + other + "' and '" + tile.base_name +
                                        "', the same names on a DOS disk, which folds letter case";
    message = found->second->path + " and " + tile.path + " would both write " + stems + " (" +
              tile.base_name + ".log, " + tile.base_name + "aa.dmf, ...); nothing written";
    return false;
  }
  return true;
}

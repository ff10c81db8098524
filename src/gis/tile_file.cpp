/*
 * Puts one tile on disk in a single pass: the label limit is applied first, then header, point
 * bytes and label records go to the part file, which is closed and renamed. The header carries the
 * counts and comes first, so the number of labels must be settled before anything is written.
 * Failures come back as text in the result, and a part file that was opened is removed on each of
 * them.
 */
#include "gis/tile_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "source_map/encode.h"

namespace {

std::string in_folder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

SourceMapHeader tile_header(TileKey tile, const TileRecords& records, std::size_t labels,
                            const std::string& map_name) {
  SourceMapHeader header;
  set_header_text(header.map_type, "DCWT");
  set_header_text(header.map_version, "0110");
  set_header_text(header.file_name, tile_file_name(tile));
  set_header_text(header.map_name, map_name);
  set_header_text(header.map_maker, "dcw2dmf");
  // Raw units grow to the east and to the south, so both far edges are the near edge plus one tile
  // side.
  header.west_edge = tile_west_edge(tile);
  header.east_edge = tile_west_edge(tile) + kTileRaw;
  header.north_edge = tile_north_edge(tile);
  header.south_edge = tile_north_edge(tile) + kTileRaw;
  header.point_count = static_cast<int32_t>(point_count(records));
  header.label_count = static_cast<int32_t>(labels);
  return header;
}

bool write_bytes(std::FILE* file, const uint8_t* bytes, std::size_t count) {
  // An empty vector may give a null data pointer, so fwrite is not called for zero bytes.
  return count == 0 || std::fwrite(bytes, 1, count, file) == count;
}

bool write_records(std::FILE* file, TileKey tile, const TileRecords& records, std::size_t labels,
                   const std::string& map_name) {
  const std::array<uint8_t, 256> header = encode_header(
      tile_header(tile, records, labels, map_name), static_cast<int32_t>(records.polylines), 0);
  if (!write_bytes(file, header.data(), header.size())) return false;
  if (!write_bytes(file, records.point_bytes.data(), records.point_bytes.size())) return false;
  std::array<uint8_t, kLabelRecordSize> record{};
  for (std::size_t i = 0; i < labels; ++i) {
    const ImportLabel& label = records.labels[i];
    encode_label_record(record.data(), 0, label.at.x, label.at.y, label.value, label.text);
    if (!write_bytes(file, record.data(), record.size())) return false;
  }
  return true;
}

}  // namespace

std::string tile_file_name(TileKey tile) {
  return tile_name(tile) + ".MAP";
}

std::string tile_part_name(TileKey tile) {
  return "." + tile_file_name(tile) + ".part";
}

TileFileResult write_tile_file(const std::string& folder, TileKey tile, const TileRecords& records,
                               const std::string& map_name) {
  TileFileResult result;
  // With 70000 labels, 65535 are written and 4465 are reported as left out.
  const std::size_t labels = std::min(records.labels.size(), kMostTileLabels);
  result.labels_left_out = records.labels.size() - labels;
  const std::string part = in_folder(folder, tile_part_name(tile));
  const std::string path = in_folder(folder, tile_file_name(tile));
  std::FILE* file = std::fopen(part.c_str(), "wb");
  if (file == nullptr) {
    result.error = "cannot create " + part + ": " + std::strerror(errno);
    return result;
  }
  const bool written = write_records(file, tile, records, labels, map_name);
  // Saved at once, since fclose may overwrite errno.
  const int write_errno = errno;
  // fclose stands first in the condition so that the file is closed even after a failed write;
  // buffered bytes may also fail only at this point.
  if (std::fclose(file) != 0 || !written) {
    result.error = "cannot write " + part + ": " + std::strerror(written ? errno : write_errno);
    std::remove(part.c_str());
    return result;
  }
  std::error_code failure;
  std::filesystem::rename(part, path, failure);
  if (failure) {
    result.error = "cannot rename " + part + " to " + path + ": " + failure.message();
    std::remove(part.c_str());
  }
  return result;
}

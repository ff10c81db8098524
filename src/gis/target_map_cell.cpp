// Finding a target map file's cell: the grid planner is run again for the tile
// corners near the one the header's rounded numbers point at, and the cell whose
// header text is the file's is taken.
#include "gis/target_map_cell.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/fatal_error.h"
#include "target_map/target_header.h"

namespace {

constexpr double kRawPerDegree = 36000;
constexpr int kCornerSearch = 3;  // raw units either way of the estimate

bool grid_letter(char letter) {
  return letter >= 'a' && letter <= '~';
}

char lower_letter(char letter) {
  return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

// The base name and the two letters of a name "BASE" + row + column (+ ".dmf").
std::optional<std::string> name_without_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  if (name.size() < 2 || !grid_letter(lower_letter(name[name.size() - 2])) ||
      !grid_letter(lower_letter(name.back()))) {
    return std::nullopt;
  }
  std::string stem(name);
  stem[stem.size() - 2] = lower_letter(stem[stem.size() - 2]);
  stem.back() = lower_letter(stem.back());
  return stem;
}

// The short name of line 8 cut from "*" + the first eight characters of the name.
std::optional<std::string> short_name_stem(std::string_view line) {
  line.remove_prefix(1);
  for (std::string_view cut : {".dm", ".d", "."}) {
    if (line.ends_with(cut))
      return name_without_extension(line.substr(0, line.size() - cut.size()));
  }
  return name_without_extension(line);
}

// How round a raw edge is: 5 degrees, a degree, a minute, or none of these.
int roundness(int32_t raw) {
  if (raw % 180000 == 0) return 3;
  if (raw % 36000 == 0) return 2;
  if (raw % 600 == 0) return 1;
  return 0;
}

int32_t nearest_raw(double value) {
  return static_cast<int32_t>(std::llround(value));
}

// 0, -1, 1, -2, 2, ...: the estimate first.
int search_offset(int step) {
  return step % 2 == 0 ? step / 2 : -(step + 1) / 2;
}

bool same_numbers(const std::string& planned, const TargetMapHeader& header) {
  std::string written;
  for (std::size_t line = 0; line < 6; ++line) written += header.lines[line] + "\r\n";
  return planned.compare(0, written.size(), written) == 0;
}

std::optional<TargetMapCell> search_cell(const TargetMapHeader& header, const std::string& stem) {
  const float radius = static_cast<float>(header.radius);
  const auto row = static_cast<int16_t>(stem[stem.size() - 2] - 96);
  const auto column = static_cast<int16_t>(stem.back() - 96);
  const std::string base_name = stem.substr(0, stem.size() - 2);
  const double height = cell_height(radius);
  const int32_t top = nearest_raw((90 - header.top_latitude) * kRawPerDegree);
  const int32_t left = nearest_raw((180 - header.left_longitude) * kRawPerDegree);
  const int32_t north_estimate = top - nearest_raw((row - 1) * height);
  std::optional<TargetMapCell> nearest;
  std::optional<TargetMapCell> best;
  int best_roundness = -1;
  for (int north_step = 0; north_step <= 2 * kCornerSearch; ++north_step) {
    const int32_t north = north_estimate + search_offset(north_step);
    const GridRow grid_row = plan_row(north, radius, row);
    const double width = height * grid_row.width_factor;
    const int32_t west_estimate = left - nearest_raw((column - 1) * width);
    for (int west_step = 0; west_step <= 2 * kCornerSearch; ++west_step) {
      const int32_t west = west_estimate + search_offset(west_step);
      TargetMapCell found{plan_cell(grid_row, west, radius, base_name, column), radius, false};
      if (!nearest) nearest = found;
      if (!same_numbers(target_header_text(found.cell, radius), header)) continue;
      const int found_roundness = std::min(roundness(north), roundness(west));
      if (found_roundness > best_roundness) {
        found.exact = true;
        found.corner_roundness = found_roundness;
        best = found;
        best_roundness = found_roundness;
      }
    }
  }
  return best ? best : nearest;
}

}  // namespace

std::optional<TargetMapCell> cell_of_target_map(const TargetMapHeader& header,
                                                const std::string& file_name) {
  // The letters of the name, or (a file renamed) those of the short name on line
  // 8: any letters fit some tile corner, so the one on the roundest corner is taken.
  std::optional<TargetMapCell> found;
  for (const std::optional<std::string>& stem :
       {name_without_extension(file_name), short_name_stem(header.lines[7])}) {
    if (!stem) continue;
    try {
      std::optional<TargetMapCell> cell = search_cell(header, *stem);
      if (cell && (!found || (cell->exact && !found->exact) ||
                   (cell->exact && cell->corner_roundness > found->corner_roundness))) {
        found = cell;
      }
    } catch (const FatalError&) {  // an edge beyond 32 bits: no grid has this cell
    }
  }
  return found;
}

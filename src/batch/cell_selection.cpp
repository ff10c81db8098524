/*
 * Turns the --cells and --bbox texts into a letter range or a degree box, and tests single grid
 * cells against them. The two readers check their text in full, so cell_wanted relies on ordered
 * letters and an ordered box and checks neither again. Ranges are compared through one number made
 * of the row and column letters, boxes in the raw units of the cell edges.
 */
#include "batch/cell_selection.h"

#include <charconv>
#include <cmath>

#include "source_map/decode.h"

namespace {

// A row or column letter as the target file names hold it; capitals stand for
// their small letters.
char grid_letter_of(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool letter_pair(std::string_view text, char& row, char& column) {
  if (text.size() != 2) return false;
  row = grid_letter_of(text[0]);
  column = grid_letter_of(text[1]);
  return row > '`' && column > '`';  // code 97 on: row and column 1 on
}

// The row weighs 256, more than any column code, so the numbers sort row by row: ac is 97 * 256 +
// 99 = 24931, ba is 25185 and ce is 25445, so ac-ce takes in the whole of row b. The casts keep
// codes above 127 positive where char is signed.
int order_of(char row, char column) {
  return static_cast<unsigned char>(row) * 256 + static_cast<unsigned char>(column);
}

bool read_degrees(std::string_view text, double& value) {
  // std::from_chars takes no leading plus sign, so it is dropped first. The number must use up the
  // whole text, and the infinities and NaN that from_chars can read are refused.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end && std::isfinite(value);
}

}  // namespace

bool read_cell_range(std::string_view text, CellRange& range, std::string& message) {
  const std::size_t dash = text.find('-');
  const bool pairs = dash != std::string_view::npos &&
                     letter_pair(text.substr(0, dash), range.first_row, range.first_column) &&
                     letter_pair(text.substr(dash + 1), range.last_row, range.last_column);
  if (!pairs) {
    message = "--cells needs FIRST-LAST, two row and column letter pairs such as ac-ce, not '" +
              std::string(text) + "'";
    return false;
  }
  if (order_of(range.first_row, range.first_column) > order_of(range.last_row, range.last_column)) {
    message = "--cells '" + std::string(text) + "': the first cell comes after the last";
    return false;
  }
  return true;
}

bool read_degree_box(std::string_view text, DegreeBox& box, std::string& message) {
  double values[4] = {};
  std::size_t start = 0;
  bool numbers = true;
  for (int i = 0; i < 4 && numbers; ++i) {
    // The fourth field runs to the end of the text, so a fifth number leaves a comma that
    // read_degrees refuses. A missing comma ends the loop before substr is reached.
    const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
    numbers = comma != std::string_view::npos &&
              read_degrees(text.substr(start, comma - start), values[i]);
    start = comma + 1;
  }
  if (!numbers) {
    message = "--bbox needs WEST,SOUTH,EAST,NORTH in degrees, not '" + std::string(text) + "'";
    return false;
  }
  box = {values[0], values[1], values[2], values[3]};
  const bool inside = box.west >= -180 && box.east <= 180 && box.south >= -90 && box.north <= 90;
  // A box across the 180 degree meridian is refused here, as its west lies above its east.
  if (!(box.west < box.east && box.south < box.north) || !inside) {
    message = "--bbox '" + std::string(text) +
              "': west must lie below east and south below north, within -180 to 180 and -90 "
              "to 90";
    return false;
  }
  return true;
}

bool selects_part(const CellSelection& selection) {
  return selection.cells.has_value() || selection.box.has_value();
}

bool cell_wanted(const CellSelection& selection, const GridCell& cell) {
  if (selection.cells) {
    const CellRange& range = *selection.cells;
    // Rows and columns count from 1, so 96 + 1 gives the letter a.
    const int order =
        order_of(static_cast<char>(96 + cell.row), static_cast<char>(96 + cell.column));
    if (order < order_of(range.first_row, range.first_column) ||
        order > order_of(range.last_row, range.last_column))
      return false;
  }
  if (selection.box) {
    // The box in raw units: longitude eastward from 180 West, latitude
    // southward from 90 North. A cell that only touches the box is not in it.
    const DegreeBox& box = *selection.box;
    const double left = raw_x_of(box.west), right = raw_x_of(box.east);
    const double top = raw_y_of(box.north), bottom = raw_y_of(box.south);
    if (!(cell.left < right && cell.right > left && cell.top < bottom && cell.bottom > top))
      return false;
  }
  return true;
}

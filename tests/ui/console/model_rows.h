#pragma once
// Whole screen rows of a console model, for comparing what the user sees.
#include <string>
#include <string_view>
#include <vector>

#include "ui/console/console.h"

// A screen row holding the text from column 1, blank to column 80.
inline std::string row_of(std::string_view text) {
  std::string row(text);
  row.resize(kScreenColumns, ' ');
  return row;
}

inline std::vector<std::string> screen_rows(const Console& console) {
  std::vector<std::string> rows;
  for (int row = 1; row <= console.rows; ++row) rows.push_back(screen_line(console, row));
  return rows;
}

// Rows of blanks with the given texts on the first rows.
inline std::vector<std::string> expected_rows(int rows, const std::vector<std::string>& texts) {
  std::vector<std::string> result(static_cast<size_t>(rows), row_of(""));
  for (size_t i = 0; i < texts.size(); ++i) result[i] = row_of(texts[i]);
  return result;
}

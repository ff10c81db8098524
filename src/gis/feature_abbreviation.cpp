/*
 * Finds a feature code's abbreviation by searching a small fixed table; the views returned point
 * at string literals, valid throughout the run.
 */
#include "gis/feature_abbreviation.h"

#include <array>

std::string_view feature_abbreviation(int feature_code) {
  struct Row {
    int code;
    std::string_view abbreviation;
  };
  static constexpr std::array<Row, 6> kRows = {
      {{10, "RD"}, {12, "PP"}, {0, "P/O"}, {6, "RR"}, {3, "ST"}, {7, "TO"}}};
  for (const Row& row : kRows) {
    if (row.code == feature_code) return row.abbreviation;
  }
  return "";
}

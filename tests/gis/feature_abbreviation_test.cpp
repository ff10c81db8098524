// The plugin's abbreviations are the feature screen's: every row's abbreviation
// for its code, and none for the codes that no row has.
#include <gtest/gtest.h>

#include "gis/feature_abbreviation.h"
#include "ui/feature_screen.h"

namespace {

TEST(FeatureAbbreviation, TheFeatureScreensRows) {
  std::array<std::string, 16> expected{};
  for (const FeatureRow& row : default_feature_rows()) {
    const std::size_t first = row.description.find_first_not_of(' ');
    const std::size_t last = row.description.find(' ', first);
    expected[static_cast<std::size_t>(row.feature_code)] =
        row.description.substr(first, last - first);
  }
  for (int code = 0; code < 16; ++code) {
    EXPECT_EQ(feature_abbreviation(code), expected[static_cast<std::size_t>(code)]) << code;
  }
}

}  // namespace

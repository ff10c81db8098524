#pragma once
// The feature selection and colour screen, run once at start-up.
#include <array>
#include <string>

#include "ui/colour_table.h"
#include "ui/console/console.h"

// One of the six feature rows: what it stands for and whether it is converted.
struct FeatureRow {
  std::string description;  // 50 characters
  int feature_code = 0;
  std::string flag;  // "{Y}" converted, "{N}" skipped
};

// The rows as the screen starts with them, in screen order.
std::array<FeatureRow, 6> default_feature_rows();
ColourTable default_colour_table();
// The table the screen writes: each row's working colour where it is "{Y}", else 0.
ColourTable selected_colours(const std::array<FeatureRow, 6>& rows, const ColourTable& working);
void run_feature_screen(Console& console, ColourTable& colour_table);

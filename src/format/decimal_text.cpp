/*
 * Formats with six decimals, then trims the text from its end.
 */
#include "format/decimal_text.h"

#include <cstdio>

std::string decimal_text(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string shown = text;
  while (shown.back() == '0') shown.pop_back();
  // The point stops the zero trimming, so 100 keeps its zeros.
  if (shown.back() == '.') shown.pop_back();
  // A tiny negative such as -0.0000001 rounds to "-0.000000" and trims to "-0".
  return shown == "-0" ? "0" : shown;
}

/*
 * Prints the refusals of the GIS commands on standard error and returns 2, which the callers pass
 * on as their status.
 */
#include "gis/gis_messages.h"

#include <cstdio>

#include "batch/help_text.h"

int refuse_usage(std::string_view message) {
  // A string_view need not end in a zero byte, so its length goes along as the precision, which
  // printf takes as an int.
  std::fprintf(stderr, "dcw2dmf: %.*s\n%.*s\n", static_cast<int>(message.size()), message.data(),
               static_cast<int>(kUsageHint.size()), kUsageHint.data());
  return 2;
}

int refuse_unavailable(std::string_view why, std::string_view what) {
  std::fprintf(stderr, "dcw2dmf: %.*s: %.*s is not available\n", static_cast<int>(why.size()),
               why.data(), static_cast<int>(what.size()), what.data());
  return 2;
}

int refuse_without_gdal(std::string_view what) {
  return refuse_unavailable(kWithoutGdal, what);
}

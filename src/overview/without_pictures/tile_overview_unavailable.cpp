// The overview writer of a build without the picture library: it says so, and
// the command line refuses --overview before it could be called.
#include "overview/tile_overview.h"
#include "platform/fatal_error.h"

bool tile_overview_available() {
  return false;
}

void write_tile_overview(const std::string& /*png_path*/, const std::string& /*source_map_path*/,
                         const ColourTable& /*colours*/, float /*radius*/,
                         const std::string& /*base_name*/, const std::string& /*run_date*/) {
  raise_fatal(kPathFileAccessError);
}

#include "batch/batch_overview.h"

// The picture writer is joined here; until then the option writes nothing.
void batch_write_overview(const std::string& /*png_path*/, const std::string& /*source_map_path*/,
                          const ColourTable& /*colours*/, float /*radius*/,
                          const std::string& /*base_name*/) {}

// dcw2dmf import: GIS data cut into source map tiles.
#include "gis/gis_commands.h"
#include "gis/gis_messages.h"

int run_import_command(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return refuse_usage("import: no source given");
  return refuse_usage("import: unknown option '" + arguments.front() + "'");
}

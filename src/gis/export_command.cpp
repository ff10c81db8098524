// dcw2dmf export: target map files back into GIS data.
#include "gis/gis_commands.h"
#include "gis/gis_messages.h"

int run_export_command(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return refuse_usage("export: no target map file or folder given");
  return refuse_usage("export: unknown option '" + arguments.front() + "'");
}

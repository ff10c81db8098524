// dcw2dmf import in a build without GDAL: it only refuses.
#include "gis/gis_commands.h"
#include "gis/gis_messages.h"

int run_import_command(const std::vector<std::string>& /*arguments*/) {
  return refuse_without_gdal("import");
}

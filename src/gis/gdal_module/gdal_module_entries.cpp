// The entry points of dcw2dmf_gdal.so. The module is compiled with hidden
// symbols: these are the only names it shows, and every call inside it stays
// inside it (the program's functions of the same names load the module).
#include "gis/gdal_module/gdal_module.h"
#include "gis/geopackage.h"
#include "gis/gis_commands.h"
#include "gis/source_lines.h"

#define DCW_MODULE_ENTRY __attribute__((visibility("default")))

extern "C" {

DCW_MODULE_ENTRY int dcw2dmf_gdal_run_import_command(const std::vector<std::string>& arguments) {
  return run_import_command(arguments);
}

DCW_MODULE_ENTRY bool dcw2dmf_gdal_read_source_lines(const std::vector<std::string>& sources,
                                                     const std::string& srs,
                                                     std::vector<std::vector<GeoPoint>>& lines,
                                                     std::string& message) {
  return read_source_lines(sources, srs, lines, message);
}

DCW_MODULE_ENTRY bool dcw2dmf_gdal_geopackage_available(std::string& why) {
  return geopackage_available(why);
}

DCW_MODULE_ENTRY void dcw2dmf_gdal_write_geopackage(const ExportedMaps& maps,
                                                    const std::string& path, std::string& problem) {
  problem = write_geopackage(maps, path);
}
}

#pragma once
// The module that holds everything of the GIS commands that needs GDAL (the
// files src/gis/*_gdal.cpp), dcw2dmf_gdal.so: the program loads it, and with it
// GDAL's libraries, only when a command needs them, so every other command
// starts without them. These are its entry points, looked up by name; each does
// what the function of the same name without the prefix does (gis_commands.h,
// source_lines.h, geopackage.h). They have C names, but their parameters are
// the program's own C++ records: program and module are built together, from
// the same sources, and installed together.
#include <string>
#include <vector>

#include "gis/exported_maps.h"

extern "C" {

int dcw2dmf_gdal_run_import_command(const std::vector<std::string>& arguments);

bool dcw2dmf_gdal_read_source_lines(const std::vector<std::string>& sources, const std::string& srs,
                                    std::vector<std::vector<GeoPoint>>& lines,
                                    std::string& message);

bool dcw2dmf_gdal_geopackage_available(std::string& why);

// Sets problem to what went wrong, or "" when all is written.
void dcw2dmf_gdal_write_geopackage(const ExportedMaps& maps, const std::string& path,
                                   std::string& problem);
}

// The module's file name. It lies beside the program in the build folder; the
// build names where it is installed (DCW_GDAL_MODULE_FOLDER, relative to the
// installed program's folder).
inline constexpr const char* kGdalModuleName = "dcw2dmf_gdal.so";

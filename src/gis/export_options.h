#pragma once
// The command line of dcw2dmf export: [-f GeoJSON|GPKG] -o OUTPUT DMF_FILE_OR_FOLDER...
#include <cstdint>
#include <string>
#include <vector>

enum class ExportFormat : uint8_t { geojson, geopackage };

struct ExportOptions {
  ExportFormat format = ExportFormat::geojson;
  std::string output;
  std::vector<std::string> operands;  // target map files and folders, in the order given
};

struct ParsedExport {
  bool help = false;
  ExportOptions options;
  std::string message;  // a usage error: the line without "dcw2dmf: "; empty otherwise
};

// Without -f, an OUTPUT ending in .gpkg (any case) is a GeoPackage, any other GeoJSON.
ParsedExport parse_export_options(const std::vector<std::string>& arguments);

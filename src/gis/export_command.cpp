// dcw2dmf export: target map files back into GIS data. Each file is read whole
// and checked line by line; one that is not a target map file is named with its
// wrong line and left out, and the others are still exported. The output is
// written under a temporary name beside it and renamed when complete.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "batch/help_text.h"
#include "gis/export_options.h"
#include "gis/geojson_text.h"
#include "gis/geopackage.h"
#include "gis/gis_commands.h"
#include "gis/gis_messages.h"

namespace {

namespace fs = std::filesystem;

bool target_map_name(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension == ".dmf" && !path.filename().string().starts_with('.');
}

// Folders stand for their target map files (extension DMF in any case, no hidden
// files), in name order. An operand that is missing, or a folder without target
// map files, is a usage error: message set, nothing exported.
std::vector<std::string> expand_operands(const std::vector<std::string>& operands,
                                         std::string& message) {
  std::vector<std::string> files;
  for (const std::string& operand : operands) {
    std::error_code error;
    const fs::file_status status = fs::status(operand, error);
    if (fs::is_directory(status)) {
      std::vector<std::string> listed;
      const std::string folder =
          operand.ends_with('/') || operand.ends_with('\\') ? operand : operand + "/";
      for (const fs::directory_entry& entry : fs::directory_iterator(operand, error)) {
        if (!entry.is_directory(error) && target_map_name(entry.path())) {
          listed.push_back(folder + entry.path().filename().string());
        }
      }
      if (listed.empty()) {
        message = "export: " + operand + ": no target map files (.dmf) in this folder";
        return {};
      }
      std::sort(listed.begin(), listed.end());
      files.insert(files.end(), listed.begin(), listed.end());
    } else if (fs::exists(status)) {
      files.push_back(operand);
    } else {
      message = "export: " + operand + ": no such file or folder";
      return {};
    }
  }
  return files;
}

bool read_whole_file(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// Adds one file's features; false, with its line on standard error, when it is
// not a target map file.
bool export_file(const std::string& path, ExportedMaps& maps) {
  std::string bytes;
  if (!read_whole_file(path, bytes)) {
    std::fprintf(stderr, "dcw2dmf: %s: cannot be read\n", path.c_str());
    return false;
  }
  const TargetMapReading reading = read_target_map_text(bytes);
  if (reading.wrong_line != 0) {
    std::fprintf(stderr, "dcw2dmf: %s:%d: %s\n", path.c_str(), reading.wrong_line,
                 reading.problem.c_str());
    return false;
  }
  const std::string name = fs::path(path).filename().string();
  const std::optional<TargetMapCell> cell = cell_of_target_map(reading.content.header, name);
  if (!cell) {
    std::fprintf(stderr,
                 "dcw2dmf: %s:8: no row and column letters in the name, or no grid "
                 "has this cell\n",
                 path.c_str());
    return false;
  }
  add_target_map(maps, name, reading.content, *cell);
  return true;
}

std::string write_geojson(const ExportedMaps& maps, const std::string& path) {
  const std::string text = geojson_text(maps);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  return file ? "" : "cannot be written";
}

// The output under a temporary name, then renamed over OUTPUT.
std::string write_output(const ExportOptions& options, const ExportedMaps& maps) {
  const bool geopackage = options.format == ExportFormat::geopackage;
  const std::string partial = options.output + (geopackage ? ".partial.gpkg" : ".partial");
  std::error_code ignored;
  fs::remove(partial, ignored);
  std::string problem = geopackage ? write_geopackage(maps, partial) : write_geojson(maps, partial);
  std::error_code error;
  if (problem.empty()) fs::rename(partial, options.output, error);
  if (error) problem = error.message();
  if (!problem.empty()) fs::remove(partial, ignored);
  return problem;
}

}  // namespace

int run_export_command(const std::vector<std::string>& arguments) {
  const ParsedExport parsed = parse_export_options(arguments);
  if (parsed.help) {
    std::fwrite(help_text().data(), 1, help_text().size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!parsed.message.empty()) return refuse_usage(parsed.message);
  const ExportOptions& options = parsed.options;
  std::string unavailable;
  if (options.format == ExportFormat::geopackage && !geopackage_available(unavailable)) {
    return refuse_unavailable(unavailable, "GeoPackage export");
  }
  std::string message;
  const std::vector<std::string> files = expand_operands(options.operands, message);
  if (!message.empty()) return refuse_usage(message);
  ExportedMaps maps;
  int status = 0;
  for (const std::string& file : files) {
    if (!export_file(file, maps)) status = 1;
  }
  const std::string problem = write_output(options, maps);
  if (!problem.empty()) {
    std::fprintf(stderr, "dcw2dmf: %s: %s\n", options.output.c_str(), problem.c_str());
    return 1;
  }
  return status;
}

// The GIS functions that need GDAL, in the program of a build with GDAL: each
// loads dcw2dmf_gdal.so the first time one is called and goes on into it. The
// program itself links no GDAL library, so every command that needs none starts
// without loading GDAL's hundred libraries. When the module cannot be loaded
// (not installed, GDAL missing), the commands refuse as a build without GDAL
// does, with what stopped the load instead of "this build has no GDAL".
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "gis/gdal_module/gdal_module.h"
#include "gis/geopackage.h"
#include "gis/gis_commands.h"
#include "gis/gis_messages.h"
#include "gis/source_lines.h"

namespace {

namespace fs = std::filesystem;

// The module's entry points, looked up once, or why they could not be.
struct GdalModule {
  decltype(&dcw2dmf_gdal_run_import_command) run_import_command = nullptr;
  decltype(&dcw2dmf_gdal_read_source_lines) read_source_lines = nullptr;
  decltype(&dcw2dmf_gdal_geopackage_available) geopackage_available = nullptr;
  decltype(&dcw2dmf_gdal_write_geopackage) write_geopackage = nullptr;
  std::string unavailable;  // "" when loaded
};

// Beside the program (the build folder), else where the package installs it:
// DCW_GDAL_MODULE_FOLDER relative to the program's folder, so the program finds
// its own module under any prefix.
fs::path module_path(const fs::path& program_folder) {
  const fs::path beside = program_folder / kGdalModuleName;
  std::error_code error;
  if (fs::exists(beside, error)) return beside;
  return (program_folder / DCW_GDAL_MODULE_FOLDER / kGdalModuleName).lexically_normal();
}

template <typename Entry>
void look_up(void* handle, const char* name, Entry& entry, std::string& unavailable) {
  void* address = dlsym(handle, name);
  if (address == nullptr && unavailable.empty()) unavailable = dlerror();
  entry = reinterpret_cast<Entry>(address);
}

GdalModule load_module() {
  GdalModule module;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    module.unavailable = "GDAL cannot be loaded (/proc/self/exe: " + error.message() + ")";
    return module;
  }
  // Bound at once, so a module that does not fit the program fails here, whole.
  void* handle = dlopen(module_path(program.parent_path()).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    module.unavailable = std::string("GDAL cannot be loaded (") + dlerror() + ")";
    return module;
  }
  std::string missing;
  look_up(handle, "dcw2dmf_gdal_run_import_command", module.run_import_command, missing);
  look_up(handle, "dcw2dmf_gdal_read_source_lines", module.read_source_lines, missing);
  look_up(handle, "dcw2dmf_gdal_geopackage_available", module.geopackage_available, missing);
  look_up(handle, "dcw2dmf_gdal_write_geopackage", module.write_geopackage, missing);
  if (!missing.empty()) module.unavailable = "GDAL cannot be loaded (" + missing + ")";
  return module;
}

// Loaded on the first call, and kept for the rest of the run.
const GdalModule& gdal_module() {
  static const GdalModule module = load_module();
  return module;
}

}  // namespace

int run_import_command(const std::vector<std::string>& arguments) {
  const GdalModule& module = gdal_module();
  if (!module.unavailable.empty()) return refuse_unavailable(module.unavailable, "import");
  return module.run_import_command(arguments);
}

bool read_source_lines(const std::vector<std::string>& sources, const std::string& srs,
                       std::vector<std::vector<GeoPoint>>& lines, std::string& message) {
  const GdalModule& module = gdal_module();
  if (!module.unavailable.empty()) {
    message = module.unavailable;
    return false;
  }
  return module.read_source_lines(sources, srs, lines, message);
}

bool geopackage_available(std::string& why) {
  const GdalModule& module = gdal_module();
  if (!module.unavailable.empty()) {
    why = module.unavailable;
    return false;
  }
  return module.geopackage_available(why);
}

std::string write_geopackage(const ExportedMaps& maps, const std::string& path) {
  const GdalModule& module = gdal_module();
  if (!module.unavailable.empty()) return module.unavailable;
  std::string problem;
  module.write_geopackage(maps, path, problem);
  return problem;
}

// The GDAL module (dcw2dmf_gdal.so): the program links no GDAL library and loads
// the module only for a command that needs it, from beside itself or from where
// the package installs it; without it every other command works as before and
// the commands that need GDAL refuse with one line and status 2.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "batch/program_binary.h"
#include "e2e/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using batch_fixture::run_program_binary;
using program_fixture::ScratchFolder;

#ifndef _WIN32

const fs::path kModule = fs::path(DCW_BINARY).parent_path() / "dcw2dmf_gdal.so";

// The shared libraries an ELF file names as NEEDED, as readelf shows them.
std::vector<std::string> needed_libraries(const fs::path& file) {
  std::vector<std::string> libraries;
  const std::string command = "readelf -d '" + file.string() + "' 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  char line[512];
  while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) {
    const std::string text = line;
    const auto open = text.find("(NEEDED)"), from = text.find('['), to = text.find(']');
    if (open != std::string::npos && from != std::string::npos && to > from) {
      libraries.push_back(text.substr(from + 1, to - from - 1));
    }
  }
  if (pipe != nullptr) ::pclose(pipe);
  return libraries;
}

bool names_gdal(const std::vector<std::string>& libraries) {
  for (const std::string& library : libraries) {
    if (library.starts_with("libgdal")) return true;
  }
  return false;
}

TEST(GdalModule, OnlyTheModuleLinksGdal) {
  if (std::system("readelf --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no readelf";
  EXPECT_TRUE(names_gdal(needed_libraries(kModule))) << kModule << " does not link GDAL";
  const std::vector<std::string> program = needed_libraries(DCW_BINARY);
  ASSERT_FALSE(program.empty());
  EXPECT_FALSE(names_gdal(program))
      << "the program links GDAL: " << testing::PrintToString(program);
}

// The folder's files, each whole, but the logs' bytes: they hold the time of the run.
batch_fixture::Files target_maps(const fs::path& folder) {
  batch_fixture::Files files = batch_fixture::whole_folder(folder);
  for (auto& [name, bytes] : files) {
    if (name.ends_with(".log")) bytes = "(log)";
  }
  return files;
}

// What dlopen says of the file, as the program reports it.
std::string refusal(const fs::path& module, const std::string& what) {
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  EXPECT_EQ(handle, nullptr) << module << " loads";
  const std::string said = handle == nullptr ? ::dlerror() : "";
  return "dcw2dmf: GDAL cannot be loaded (" + said + "): " + what + " is not available\n";
}

// The program copied into bin/ of a folder, with the module where the package
// installs it (relative to bin/), not at all, or a broken file in its place.
TEST(GdalModule, TheProgramFindsItsInstalledModuleAndWorksWithoutIt) {
  ScratchFolder scratch;
  const fs::path root = fs::canonical(scratch.path);
  const fs::path program = root / "bin" / "dcw2dmf";
  const fs::path place =
      (root / "bin" / DCW_GDAL_MODULE_FOLDER / "dcw2dmf_gdal.so").lexically_normal();
  fs::create_directories(program.parent_path());
  fs::create_directories(place.parent_path());
  fs::copy_file(DCW_BINARY, program);
  batch_fixture::write_demo_tiles(root / "tiles");
  ASSERT_EQ(run_program_binary({"convert", "-q", "-r", "15", "-o", "maps", "tiles"}, root).status,
            0);
  const std::string help = run_program_binary({"import", "--help"}, root).out;
  ASSERT_FALSE(help.empty());

  enum class Module { installed, missing, broken };
  for (const Module module : {Module::installed, Module::missing, Module::broken}) {
    SCOPED_TRACE(static_cast<int>(module));
    fs::remove(place);
    if (module == Module::installed) fs::copy_file(kModule, place);
    if (module == Module::broken) program_fixture::write_file(place, std::string(4096, 'x'));
    const bool loads = module == Module::installed;
    // Every command that needs no GDAL is as before.
    fs::remove_all(root / "copy");
    const auto converted =
        run_program_binary({"convert", "-q", "-r", "15", "-o", "copy", "tiles"}, root, program);
    EXPECT_EQ(converted.status, 0) << converted.err;
    batch_fixture::expect_same_files(target_maps(root / "maps"), target_maps(root / "copy"));
    EXPECT_EQ(run_program_binary({"export", "-o", "maps.json", "maps"}, root, program).status, 0);
    // The commands that need GDAL.
    const auto imported = run_program_binary({"import", "--help"}, root, program);
    EXPECT_EQ(imported.status, loads ? 0 : 2);
    EXPECT_EQ(imported.out, loads ? help : "");
    EXPECT_EQ(imported.err, loads ? "" : refusal(place, "import"));
    fs::remove(root / "maps.gpkg");
    const auto exported =
        run_program_binary({"export", "-f", "GPKG", "-o", "maps.gpkg", "maps"}, root, program);
    EXPECT_EQ(exported.status, loads ? 0 : 2);
    EXPECT_EQ(exported.err, loads ? "" : refusal(place, "GeoPackage export"));
    EXPECT_EQ(fs::exists(root / "maps.gpkg"), loads);
  }
}

#else

TEST(GdalModule, OnlyTheModuleLinksGdal) {
  GTEST_SKIP() << "on Windows the program links GDAL itself (no GDAL module)";
}

#endif

}  // namespace

// dcw2dmf import: GIS data cut into source map tiles.
#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "batch/batch_run.h"
#include "gis/gis_commands.h"
#include "gis/gis_messages.h"
#include "gis/import_read_gdal.h"
#include "gis/import_write.h"
#include "gis/label_text.h"
#include "platform/signals.h"
#include "platform/terminal_io.h"

namespace {

// The sources' file names, for the tiles' headers: "roads.shp, popplaces.shp".
std::string map_name_of(const std::vector<std::string>& sources) {
  std::string names;
  for (const std::string& source : sources) {
    std::string name = std::filesystem::path(source).filename().string();
    // A path that ends in a slash, such as "data/roads/", has no file name, so the whole source
    // stands in for it.
    if (name.empty()) name = source;
    names += (names.empty() ? "" : ", ") + name;
  }
  return label_text(names);
}

// The steady clock does not jump when the system time is set, so the duration cannot turn
// negative.
double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int refuse_input(const std::string& message) {
  std::fprintf(stderr, "dcw2dmf: import: %s\n", message.c_str());
  return 2;
}

void report_stop(const ImportCounts& counts) {
  std::fprintf(stderr, "dcw2dmf: import interrupted: %lld tiles written, each of them whole\n",
               static_cast<long long>(counts.tiles_written));
}

// Reads the sources and writes the tiles; returns the exit status.
int import_tiles(const ImportOptions& options, std::vector<OpenSource>& sources,
                 std::chrono::steady_clock::time_point start) {
  const bool progress = !options.quiet && standard_error_is_terminal();
  ImportTiles tiles;
  ImportCounts counts;
  ImportReading reading;
  reading.options = &options;
  reading.tiles = &tiles;
  reading.counts = &counts;
  reading.progress = progress;
  reading.start = start;
  int status = read_import_sources(sources, reading);
  // Reading is over, so the sources are released before the tiles are written; the map name needs
  // only the paths kept in the options.
  sources.clear();
  if (status == 0) {
    const ImportOutput output{options.output_folder, map_name_of(options.sources), stderr,
                              progress};
    status = write_import_tiles(tiles, output, counts);
  }
  // A status above 128 is 128 plus a signal's number, such as 130 for SIGINT (2). The summary
  // below follows an interruption too, but not status 1, a tile that could not be written.
  if (status > 128) report_stop(counts);
  if (!options.quiet && status != 1) {
    std::fprintf(stderr, "%s\n", import_summary(counts, seconds_since(start)).c_str());
  }
  return status;
}

}  // namespace

int run_import_command(const std::vector<std::string>& arguments) {
  const ParsedImport parsed = parse_import_options(arguments);
  if (!parsed.ok) return refuse_usage(parsed.message);
  const ImportOptions& options = parsed.options;
  if (options.help) {
    std::fputs(import_help_text().c_str(), stdout);
    return 0;
  }
  const auto start = std::chrono::steady_clock::now();
  // A stop signal from here on ends the import at the next look, with what it
  // has written whole (before the tiles: nothing).
  install_stop_signals();
  GDALAllRegister();
  CPLPushErrorHandler(CPLQuietErrorHandler);
  std::vector<OpenSource> sources;
  std::string message;
  // The folder is made only after every source has opened, so a bad source leaves no new folder
  // behind, and message tells of the first step that failed.
  const bool good = open_import_sources(options, sources, message) &&
                    make_output_folder(options.output_folder, message);
  // Read once, so both tests below see the same value. A caught signal wins over a failed step:
  // the status is then 128 plus its number and message is not printed.
  const int signal_number = stop_signal_caught();
  const int status = good && signal_number == 0 ? import_tiles(options, sources, start)
                     : signal_number != 0       ? 128 + signal_number
                                                : refuse_input(message);
  remove_stop_signals();
  CPLPopErrorHandler();
  return status;
}

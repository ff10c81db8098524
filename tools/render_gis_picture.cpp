// Renders gis-ottawa.png for the guide: the Ottawa tile of Debian's mapnik-doc
// Shapefiles, imported with dcw2dmf import and converted at radius 15, its
// target maps read back as dcw2dmf export reads them and drawn in their own
// colours over the Shapefiles' lines (light grey, reprojected by GDAL), with
// the outlines of the cells (dark grey). A grey line that shows is source data
// the target maps do not hold. Usage: render_gis_picture OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/command_line.h"
#include "gis/exported_maps.h"
#include "gis/gis_commands.h"
#include "gis/source_lines.h"
#include "gis/target_map_cell.h"
#include "gis/target_map_file.h"
#include "overview/picture_drawing.h"
#include "overview/png_picture.h"

namespace {

namespace fs = std::filesystem;

const std::string kData = "/usr/share/doc/mapnik-doc/examples/data";

// The part of the tile 50N-45N 80W-75W that holds the data, and the data east
// of it (in grey only: that is another tile).
constexpr double kWest = -78.0, kEast = -74.0, kSouth = 45.0, kNorth = 47.2;
constexpr int kWidth = 720;

struct View {
  double pixels_per_degree = kWidth / (kEast - kWest);
  double stretch = 1.0 / std::cos((kNorth + kSouth) / 2 * 3.141592653589793 / 180);
};

PixelPoint pixel_of(const View& view, GeoPoint point) {
  return {(point.longitude - kWest) * view.pixels_per_degree,
          (kNorth - point.latitude) * view.pixels_per_degree * view.stretch};
}

void draw_lines(Picture& picture, const View& view, const std::vector<GeoPoint>& points,
                uint8_t colour) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    draw_line(picture, pixel_of(view, points[i - 1]), pixel_of(view, points[i]), colour);
  }
}

ExportedMaps read_back(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".dmf") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ExportedMaps maps;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const TargetMapReading reading = read_target_map_text(text);
    const std::string name = file.filename().string();
    const auto cell = cell_of_target_map(reading.content.header, name);
    if (reading.wrong_line != 0 || !cell) throw std::runtime_error(name + " does not read back");
    add_target_map(maps, name, reading.content, *cell);
  }
  return maps;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_gis_picture OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    const fs::path out = fs::absolute(argv[1]);
    const std::vector<std::string> shapefiles = {kData + "/roads.shp", kData + "/ontdrainage.shp",
                                                 kData + "/qcdrainage.shp"};
    std::vector<std::vector<GeoPoint>> source;
    std::string message;
    if (!read_source_lines(shapefiles, "EPSG:3978", source, message)) {
      std::fprintf(stderr, "render_gis_picture: gis-ottawa.png not made: %s\n", message.c_str());
      return 0;
    }
    const fs::path scratch = fs::temp_directory_path() / "dcw2dmf_gis_picture";
    fs::remove_all(scratch);
    std::vector<std::string> import = {"-q",       "-o",           (scratch / "tiles").string(),
                                       "--s_srs",  "EPSG:3978",    "--layer",
                                       "roads=RD", "--layer",      "ontdrainage=ST",
                                       "--layer",  "qcdrainage=ST"};
    import.insert(import.end(), shapefiles.begin(), shapefiles.end());
    if (run_import_command(import) != 0) throw std::runtime_error("the import failed");
    if (run_command_line({"convert", "-q", "-r", "15", "-o", (scratch / "maps").string(),
                          (scratch / "tiles" / "DCWNAW16.MAP").string()}) != 0) {
      throw std::runtime_error("the conversion failed");
    }
    const ExportedMaps maps = read_back(scratch / "maps");
    fs::remove_all(scratch);
    const View view;
    Picture picture = make_picture(
        kWidth, static_cast<int>((kNorth - kSouth) * view.pixels_per_degree * view.stretch) + 1);
    for (const ExportedCell& cell : maps.cells) {
      draw_lines(picture, view, {cell.outline.begin(), cell.outline.end()}, 8);
    }
    for (const std::vector<GeoPoint>& line : source) draw_lines(picture, view, line, 7);
    for (const ExportedLine& line : maps.lines) {
      draw_lines(picture, view, line.points, static_cast<uint8_t>(line.colour));
    }
    draw_text(picture, 8, 8, "DCWNAW16.MAP at radius 15 over its Shapefiles", 15);
    write_png_picture((out / "gis-ottawa.png").string(), picture);
    std::printf("gis-ottawa.png written to %s\n", out.string().c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "render_gis_picture: %s\n", error.what());
    return 1;
  }
}

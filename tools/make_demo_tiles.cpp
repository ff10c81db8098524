// Writes the demo tiles into a folder, or the large benchmark tile into a file:
//   make_demo_tiles FOLDER
//   make_demo_tiles --large FILE
// The same bytes come out on every run and every machine.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "demo/demo_tiles.h"

namespace {

void print_summary(const std::string& path, const TileSummary& summary) {
  std::printf("%s: %d points in %d polylines, %d labels, %d trailing records, %lld bytes\n",
              path.c_str(), summary.points, summary.polylines, summary.labels, summary.trailing,
              static_cast<long long>(summary.bytes));
}

int usage() {
  std::fprintf(stderr, "usage: make_demo_tiles FOLDER | make_demo_tiles --large FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::string_view(argv[1]) == "--large") {
      const std::string path = argv[2];
      print_summary(path, write_demo_tile(large_tile_spec(), path));
      return 0;
    }
    if (argc != 2 || std::string_view(argv[1]).starts_with("-")) return usage();
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const DemoTileSpec& layout : demo_tile_specs()) {
      const std::string path = (folder / layout.file_name).string();
      print_summary(path, write_demo_tile(layout, path));
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_demo_tiles: %s\n", error.what());
    return 1;
  }
}

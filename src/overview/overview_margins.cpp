#include "overview/overview_margins.h"

#include <algorithm>

#include "overview/picture_drawing.h"

namespace {

constexpr int kMargin = 8;  // left and right of the map, and below the legend
constexpr int kTitleTop = 8;
constexpr int kNorthCornersTop = 24;
constexpr int kBelowMap = 8;     // from the map to the south corners
constexpr int kLegendGap = 16;   // from the south corners to the legend
constexpr int kLegendLine = 12;  // pixels per legend entry
constexpr int kSwatchWidth = 24;
constexpr uint8_t kTitleColour = 15;  // white
constexpr uint8_t kCornerColour = 7;  // light grey

int text_width(const std::string& text) {
  return 8 * static_cast<int>(text.size());
}

int legend_text_left() {
  return kMapLeft + kSwatchWidth + 8;
}

// The width of a row with one text at the map's west edge and one ending at its
// east edge, 16 pixels apart at least.
int corners_width(const std::string& west, const std::string& east) {
  return text_width(west) + 16 + text_width(east);
}

int picture_width(const Picture& map, const OverviewText& text) {
  int content = std::max(map.width, text_width(text.title));
  content = std::max(content, corners_width(text.north_west, text.north_east));
  content = std::max(content, corners_width(text.south_west, text.south_east));
  for (const LegendEntry& entry : text.legend)
    content = std::max(content, legend_text_left() - kMapLeft + text_width(entry.name));
  return kMapLeft + content + kMargin;
}

void copy_map(Picture& picture, const Picture& map) {
  for (int y = 0; y < map.height; ++y) {
    std::copy_n(map.pixels.begin() + static_cast<std::ptrdiff_t>(y) * map.width, map.width,
                picture.pixels.begin() + static_cast<std::ptrdiff_t>(y + kMapTop) * picture.width +
                    kMapLeft);
  }
}

// A corner's coordinates at the west edge, and the other's ending at the east edge.
void write_corners(Picture& picture, const Picture& map, int y, const std::string& west,
                   const std::string& east) {
  draw_text(picture, kMapLeft, y, west, kCornerColour);
  const int east_end = kMapLeft + std::max(map.width, corners_width(west, east));
  draw_text(picture, east_end - text_width(east), y, east, kCornerColour);
}

void write_legend(Picture& picture, int top, const std::vector<LegendEntry>& legend) {
  for (std::size_t i = 0; i < legend.size(); ++i) {
    const LegendEntry& entry = legend[i];
    const int y = top + static_cast<int>(i) * kLegendLine;
    if (entry.dot) {
      const int x = kMapLeft + kSwatchWidth / 2;
      fill_rectangle(picture, x - 1, y + 3, x + 1, y + 5, entry.colour);
    } else {
      fill_rectangle(picture, kMapLeft, y + 3, kMapLeft + kSwatchWidth - 1, y + 5, entry.colour);
    }
    draw_text(picture, legend_text_left(), y, entry.name, kTitleColour);
  }
}

}  // namespace

Picture add_margins(const Picture& map, const OverviewText& text) {
  const int south_corners = kMapTop + map.height + kBelowMap;
  const int legend_top = south_corners + 8 + kLegendGap;
  const int height = legend_top + static_cast<int>(text.legend.size()) * kLegendLine + kMargin;
  Picture picture = make_picture(picture_width(map, text), height);
  copy_map(picture, map);
  draw_text(picture, kMapLeft, kTitleTop, text.title, kTitleColour);
  write_corners(picture, map, kNorthCornersTop, text.north_west, text.north_east);
  write_corners(picture, map, south_corners, text.south_west, text.south_east);
  write_legend(picture, legend_top, text.legend);
  return picture;
}

// The PC palette: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, 8 dark grey, 9..15 the light colours, yellow and white.
#include "ui/terminal/terminal_colours.h"

namespace {

constexpr std::array<uint8_t, 16> kAnsiForeground = {30, 34, 32, 36, 31, 35, 33, 37,
                                                     90, 94, 92, 96, 91, 95, 93, 97};

constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

}  // namespace

int ansi_foreground(uint8_t colour) {
  return kAnsiForeground[colour & 15u];
}

Rgb colour_rgb(uint8_t colour) {
  return kPalette[colour & 15u];
}

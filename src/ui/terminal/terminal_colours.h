#pragma once
// The 16 PC colour numbers on a terminal: their ANSI colour codes and their RGB
// values for the image protocols.
#include <array>
#include <cstdint>

// SGR foreground code of a colour number (add 10 for the background).
int ansi_foreground(uint8_t colour);

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
};
Rgb colour_rgb(uint8_t colour);

/*
 * Explains the map tiles and asks for a radius until the answer lies from 5 to 50. The explanation
 * is written once; a refused value gets a message and the same question again, with no limit on
 * attempts. The caller thus receives only a radius that is_good_radius accepts.
 */
#include "ui/radius_prompt.h"

#include <array>
#include <string_view>

#include "format/free_format.h"
#include "ui/console/line_input.h"

namespace {

// write_refusal repeats these bounds as plain text, so a change here must be made there too.
constexpr float kSmallestRadius = 5.0f;
constexpr float kLargestRadius = 50.0f;

void write_explanation(Console& console) {
  static constexpr std::array<std::string_view, 17> kLines = {
      "Map radius:",
      "TARVEX maps have a 4:3 horizontal/vertical aspect ratio",
      "DCW maps are based on a 5 deg lat. by 5 deg long. 'tile.'",
      "A tile is always 300 nautical miles (540km) in the N-S direction. ",
      "Its width in the E-W varies from 300 nm at the equator to",
      "only 150 nm at 60 deg N and goes rapidly to zero further ",
      "north towards the pole. This program produces a grid of",
      "maps that 5x4 near the equator or 5x2 in the far north for",
      "a 30 mile radius map",
      "",
      "Please enter a map radius from the following values:",
      "Recommended values:",
      " 30 nm - this is about the biggest dos map one came make;",
      "         any bigger gets too large for dosTARVEX.",
      " 15 nm - a good value that faciltates the use of GRIDSEW",
      "         to splice maps together.",
      " 7.5 nm - use only in very densely featured areas",
  };
  for (std::string_view line : kLines) console_write_line(console, line);
}

void write_refusal(Console& console, float radius) {
  console_write_piece(console, format_free(radius));
  console_write_piece(console, " is not a good value, try again. but");
  console_line_break(console);
  console_write_piece(console, "this time use a value between 5 and 50 nm");
  console_line_break(console);
}

}  // namespace

bool is_good_radius(float radius) {
  // Both ends are accepted: 5 and 50 pass, while 4.9 and 50.5 are refused.
  return !(radius > kLargestRadius) && !(radius < kSmallestRadius);
}

float ask_map_radius(Console& console) {
  console_clear(console);
  console_set_colour(console, 7);
  write_explanation(console);
  float radius = input_single(console, "Your choice");
  while (!is_good_radius(radius)) {
    write_refusal(console, radius);
    radius = input_single(console, "Your choice");
  }
  // Colour 7 is set again so that the caller's next output starts from it, whatever input_single
  // did.
  console_set_colour(console, 7);
  return radius;
}

#pragma once
// The map radius prompt: explains the tile geometry and reads a radius from 5 to 50.
#include "ui/console/console.h"

float ask_map_radius(Console& console);
// Whether the prompt takes the radius: from 5 to 50.
bool is_good_radius(float radius);

#pragma once
// The feature selection and colour screen, run once at start-up.
#include "ui/colour_table.h"
#include "ui/console/console.h"

ColourTable default_colour_table();
void run_feature_screen(Console& console, ColourTable& colour_table);

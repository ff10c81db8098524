#pragma once
// Made-up place names for the demo tiles, built from a fixed list of syllables.
#include <string>
#include <vector>

#include "demo/demo_random.h"

// A capitalised name of 4 to 14 letters that is not yet in used; it is added to used.
std::string make_place_name(DemoRandom& random, std::vector<std::string>& used);
// The name in upper case, cut or padded with blanks to width.
std::string upper_field(const std::string& name, size_t width);

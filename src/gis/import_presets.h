#pragma once
// The presets of dcw2dmf import: the layers of well-known data and the
// feature rows they go to.
#include <string_view>

#include "gis/import_options.h"

// Adds the preset's rules after those in options; false for an unknown name.
bool add_preset(std::string_view name, ImportOptions& options);

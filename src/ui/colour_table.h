#pragma once
// The colour table: by feature code (0..15) the colour number with which that
// feature's polylines are written and drawn; 0 means not converted.
#include <array>
#include <cstdint>

using ColourTable = std::array<int16_t, 16>;

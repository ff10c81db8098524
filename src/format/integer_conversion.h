#pragma once
// Reals to integers: to nearest with halves to even; out of range is "Overflow".
#include <cstdint>

int16_t round_to_int16(double value);
int32_t round_to_int32(double value);
int32_t floor_to_int(double value);  // toward minus infinity; "Overflow" outside 32 bits

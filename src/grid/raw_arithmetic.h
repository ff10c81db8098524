#pragma once
// Sums and differences of raw coordinates as 32-bit integers that wrap around
// modulo 2 to the 32 (done in unsigned arithmetic, so never a signed overflow).
#include <cstdint>

inline int32_t raw_sum(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t raw_difference(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

#pragma once
// The generator's own random numbers: splitmix64 over a fixed seed, so a demo
// tile comes out byte for byte the same on every run and every machine.
#include <cstdint>

struct DemoRandom {
  uint64_t state = 0;
};

inline uint64_t next_random(DemoRandom& random) {
  random.state += 0x9E3779B97F4A7C15ull;
  uint64_t z = random.state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A number from low to high, both included (low <= high).
inline int32_t random_between(DemoRandom& random, int32_t low, int32_t high) {
  const uint64_t range = static_cast<uint64_t>(int64_t{high} - int64_t{low}) + 1;
  return static_cast<int32_t>(int64_t{low} + static_cast<int64_t>(next_random(random) % range));
}

// True with the chance per_mille / 1000.
inline bool random_chance(DemoRandom& random, int32_t per_mille) {
  return random_between(random, 0, 999) < per_mille;
}

#pragma once
// Big-endian integers and the raw coordinate unit (1/36000 of a degree; latitude
// counted southward from 90 North, longitude eastward from 180 West).
#include <cstdint>

inline int32_t decode_be32(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return static_cast<int32_t>((uint32_t{b0} << 24) | (uint32_t{b1} << 16) | (uint32_t{b2} << 8) |
                              uint32_t{b3});
}
inline int32_t decode_be32(const uint8_t* bytes) {
  return decode_be32(bytes[0], bytes[1], bytes[2], bytes[3]);
}
inline int32_t decode_be16(uint8_t b0, uint8_t b1) { return int32_t{b0} * 256 + int32_t{b1}; }

// Degrees North = 90 - raw / 36000, carried in double, stored once as single.
inline float raw_to_latitude(int32_t raw) { return static_cast<float>(90.0 - raw / 36000.0); }
// Degrees West = 180 - raw / 36000.
inline float raw_to_longitude(int32_t raw) { return static_cast<float>(180.0 - raw / 36000.0); }

// Degrees east and north, as GIS tools write them, in double, and back.
inline double degrees_east_of_raw(double raw_x) { return raw_x / 36000.0 - 180.0; }
inline double degrees_north_of_raw(double raw_y) { return 90.0 - raw_y / 36000.0; }
inline double raw_x_of(double degrees_east) { return (degrees_east + 180.0) * 36000.0; }
inline double raw_y_of(double degrees_north) { return (90.0 - degrees_north) * 36000.0; }

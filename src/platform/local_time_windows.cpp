/*
 * Turns the system's count of 100-nanosecond ticks since 1601 into Unix seconds and nanoseconds,
 * and converts times through localtime_s.
 */
#include <windows.h>

#include "platform/local_time.h"

namespace {

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochOffset = 116444736000000000;

}  // namespace

SystemTime read_system_time() {
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  const int64_t ticks =
      (static_cast<int64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime) - kEpochOffset;
  // A remainder of 1234567 ticks gives 123456700 nanoseconds.
  return SystemTime{ticks / 10000000, static_cast<int32_t>(ticks % 10000000 * 100)};
}

std::tm local_time_at(std::time_t time) {
  std::tm local{};
  ::localtime_s(&local, &time);
  return local;
}

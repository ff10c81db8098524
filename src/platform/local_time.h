#pragma once
// The operating system's clock and time zone, for the calendar clock. One form
// per operating system (local_time_posix.cpp, local_time_windows.cpp).
#include <cstdint>
#include <ctime>

struct SystemTime {
  int64_t seconds = 0;      // since 1970-01-01 00:00:00 UTC
  int32_t nanoseconds = 0;  // past that second, 0 to 999999999
};

SystemTime read_system_time();
// The broken-down local time of a time point, in the time zone of the process.
std::tm local_time_at(std::time_t time);

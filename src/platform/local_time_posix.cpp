/*
 * Reads the wall clock, which can be set back, and converts times with the reentrant localtime_r.
 */
#include "platform/local_time.h"

SystemTime read_system_time() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return SystemTime{static_cast<int64_t>(now.tv_sec), static_cast<int32_t>(now.tv_nsec)};
}

std::tm local_time_at(std::time_t time) {
  std::tm local{};
  ::localtime_r(&time, &local);
  return local;
}

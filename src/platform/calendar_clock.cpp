/*
 * Gives the date and time as text, either the pinned strings unchanged or the system time, rounded
 * and converted to local time.
 */
#include "platform/calendar_clock.h"

#include <cstdio>
#include <ctime>

#include "platform/local_time.h"

ClockReading read_clock(const CalendarClock& clock) {
  if (clock.pinned) return ClockReading{clock.pinned_date, clock.pinned_time};
  const SystemTime now = read_system_time();
  return clock_reading_at(now.seconds, now.nanoseconds);
}

ClockReading clock_reading_at(int64_t seconds, int32_t nanoseconds) {
  // Round the time point itself, so that the carry reaches the date as well.
  const std::time_t rounded =
      static_cast<std::time_t>(seconds + (nanoseconds >= 500000000 ? 1 : 0));
  // A reading of 23:59:59 with 500000000 nanoseconds becomes 00:00:00 of the next day.
  const std::tm local = local_time_at(rounded);
  char date[40];
  char time[40];
  // tm_mon counts from 0 and tm_year from 1900.
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return ClockReading{date, time};
}

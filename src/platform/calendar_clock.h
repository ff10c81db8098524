#pragma once
// The calendar clock: current date as mm-dd-yyyy and time as hh:mm:ss (24-hour,
// local time, seconds rounded to the nearest second with the carry taken into
// minutes, hours and the date). Tests pin it to a fixed reading.
#include <cstdint>
#include <string>

struct CalendarClock {
  bool pinned = false;
  std::string pinned_date;  // used when pinned, e.g. "12-23-2026"
  std::string pinned_time;  // used when pinned, e.g. "09:53:07"
};

struct ClockReading {
  std::string date;  // mm-dd-yyyy
  std::string time;  // hh:mm:ss
};

ClockReading read_clock(const CalendarClock& clock);

// The local reading of a time point given as seconds since 1970-01-01 00:00:00 UTC
// and the nanoseconds past that second (0 to 999999999), rounded to the second.
ClockReading clock_reading_at(int64_t seconds, int32_t nanoseconds);

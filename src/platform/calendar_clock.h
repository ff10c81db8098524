#pragma once
// The calendar clock: current date as mm-dd-yyyy and time as hh:mm:ss (24-hour,
// local time, seconds rounded to the nearest second with the carry taken into
// minutes, hours and the date). Tests pin it to a fixed reading.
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

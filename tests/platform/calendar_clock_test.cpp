/*
 * Checks the clock texts two ways: read_clock is called with a pinned CalendarClock and with a
 * default one, and clock_reading_at with fixed seconds and nanoseconds. The fixed moments have
 * predictable texts only under a known time zone, so those tests hold a TimeZone guard for their
 * whole body. TZ belongs to the whole process, hence the guard restores it on leaving.
 */
#include "platform/calendar_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Sets the time zone for one test and puts the previous one back.
struct TimeZone {
  // Empty when TZ was not set at all, which the destructor must tell apart from a TZ set to some
  // text. It holds a copy, since a later setenv may invalidate the pointer getenv gave.
  std::optional<std::string> previous;
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (previous) {
      ::setenv("TZ", previous->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
};

TEST(ReadClock, PinnedClockGivesThePinnedTexts) {
  CalendarClock clock;
  clock.pinned = true;
  clock.pinned_date = "12-23-2026";
  clock.pinned_time = "09:53:07";
  const ClockReading reading = read_clock(clock);
  EXPECT_EQ(reading.date, "12-23-2026");
  EXPECT_EQ(reading.time, "09:53:07");
}

TEST(ReadClock, LiveClockHasTheDateAndTimeForms) {
  const ClockReading reading = read_clock(CalendarClock{});
  const std::string date_form = "dd-dd-dddd";
  const std::string time_form = "dd:dd:dd";
  // The sizes are asserted first, because the loops below index the reading by positions of the
  // form.
  ASSERT_EQ(reading.date.size(), date_form.size());
  ASSERT_EQ(reading.time.size(), time_form.size());
  for (std::size_t i = 0; i < date_form.size(); ++i) {
    EXPECT_EQ(date_form[i] == 'd', std::isdigit(static_cast<unsigned char>(reading.date[i])) != 0);
  }
  for (std::size_t i = 0; i < time_form.size(); ++i) {
    EXPECT_EQ(time_form[i] == 'd', std::isdigit(static_cast<unsigned char>(reading.time[i])) != 0);
  }
}

TEST(ClockReadingAt, SecondsRoundedWithTheCarryIntoTheDate) {
  // The guard needs a name: an unnamed temporary would restore the old zone before the first
  // reading.
  const TimeZone utc("UTC0");
  struct ClockCase {
    int64_t seconds;
    int32_t nanoseconds;
    const char* date;
    const char* time;
  };
  const int64_t new_year_2027 = 1798761600;
  const int64_t leap_day_2028 = 1835395200;
  // Half a second rounds up: 23:59:59 plus 499999999 ns stays in 2026, one nanosecond more gives
  // 01-01-2027 00:00:00.
  const ClockCase cases[] = {
      {0, 0, "01-01-1970", "00:00:00"},
      {new_year_2027 - 1, 499999999, "12-31-2026", "23:59:59"},
      {new_year_2027 - 1, 500000000, "01-01-2027", "00:00:00"},
      {new_year_2027 + 3600 * 9 + 60 * 5 + 7, 0, "01-01-2027", "09:05:07"},
      {leap_day_2028 - 1, 700000000, "02-29-2028", "00:00:00"},
      {leap_day_2028 + 3600 * 13 + 59, 999999999, "02-29-2028", "13:01:00"},
  };
  for (const ClockCase& c : cases) {
    const ClockReading reading = clock_reading_at(c.seconds, c.nanoseconds);
    EXPECT_EQ(reading.date, c.date) << c.seconds << "." << c.nanoseconds;
    EXPECT_EQ(reading.time, c.time) << c.seconds << "." << c.nanoseconds;
  }
}

TEST(ClockReadingAt, ReadsTheLocalTime) {
  // EST5 is five hours behind UTC with no summer time, so second 0 falls at 19:00 on the day
  // before.
  const TimeZone eastern("EST5");
  const ClockReading reading = clock_reading_at(0, 0);
  EXPECT_EQ(reading.date, "12-31-1969");
  EXPECT_EQ(reading.time, "19:00:00");
}

}  // namespace

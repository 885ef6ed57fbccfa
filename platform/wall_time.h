#pragma once
// Calendar dates and times without a time zone, as the push reminders store and send them.
//
// A WallTime counts seconds from 1970-01-01 00:00:00 of some wall clock (local or UTC) and does plain
// arithmetic: the difference of two local wall times ignores daylight-saving changes, as a phone's
// local date arithmetic does.
#include <chrono>
#include <optional>
#include <string>

namespace platform {

struct WallTime {
  double seconds = 0;
  WallTime AddHours(double h) const { return {seconds + h * 3600.0}; }
  WallTime AddSeconds(double s) const { return {seconds + s}; }
  friend bool operator==(WallTime a, WallTime b) { return a.seconds == b.seconds; }
};

// to - from, in hours as a fraction.
inline double HoursBetween(WallTime from, WallTime to) { return (to.seconds - from.seconds) / 3600.0; }

using SystemClock = std::chrono::system_clock;

// The local wall clock at an instant (system time zone), and the UTC one.
WallTime LocalWallTime(SystemClock::time_point t);
WallTime UtcWallTime(SystemClock::time_point t);

// "03/01/2019 14:05:09": month/day/year then 24-hour time; fractions of a second are dropped.
std::string FormatGeneral(WallTime t);
// Reads exactly the form FormatGeneral writes; nothing for any other text or an impossible date.
std::optional<WallTime> ParseGeneral(const std::string& text);
// "Friday, 01 March 2019 14:05:09": English day name, day, month name, year, 24-hour time.
std::string FormatFull(WallTime t);
std::optional<WallTime> ParseFull(const std::string& text);

}  // namespace platform

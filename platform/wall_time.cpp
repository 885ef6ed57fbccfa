/*
 * Converts wall times to calendar fields and to two fixed text forms, and back. The writers take
 * their fields from Split. The readers check digits and separators by position before converting a
 * number, then hand the fields to Join, which refuses impossible dates and times. LocalWallTime
 * also ends in Join, with fields from the system's time zone.
 */
#include "platform/wall_time.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {

using namespace std::chrono;

const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

struct Fields {
  int year, month, day, hour, minute, second, weekday;
};

Fields Split(WallTime t) {
  long long whole = (long long)std::floor(t.seconds);
  // Rounds down for times before 1970 too, so rest stays within 0 to 86399. For whole = -1,
  // dayCount is -(86400 / 86400) = -1 and rest is 86399, giving 23:59:59 on 31 December 1969.
  long long dayCount = whole >= 0 ? whole / 86400 : -((-whole + 86399) / 86400);
  long long rest = whole - dayCount * 86400;
  sys_days d{days(dayCount)};
  year_month_day ymd(d);
  weekday wd(d);
  return {int(ymd.year()),    int(unsigned(ymd.month())), int(unsigned(ymd.day())), int(rest / 3600),
          int(rest / 60 % 60), int(rest % 60),            int(wd.c_encoding())};
}

std::optional<WallTime> Join(int y, int mo, int d, int h, int mi, int s) {
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  year_month_day ymd{year(y), month(unsigned(mo)), day(unsigned(d))};
  // Refuses dates such as 30 February before the conversion to a day count.
  if (!ymd.ok()) return std::nullopt;
  long long dayCount = sys_days(ymd).time_since_epoch().count();
  return WallTime{double(dayCount * 86400 + h * 3600 + mi * 60 + s)};
}

bool AllDigits(const std::string& s, size_t from, size_t n) {
  if (from + n > s.size()) return false;
  for (size_t i = from; i < from + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Needs a range that AllDigits has accepted, since std::stoi throws on text without a leading
// number.
int Num(const std::string& s, size_t from, size_t n) { return std::stoi(s.substr(from, n)); }

// "HH:mm:ss" at from, exactly to the end of the text.
bool ReadClock(const std::string& s, size_t from, int& h, int& mi, int& sec) {
  if (s.size() != from + 8 || !AllDigits(s, from, 2) || s[from + 2] != ':' || !AllDigits(s, from + 3, 2) ||
      s[from + 5] != ':' || !AllDigits(s, from + 6, 2))
    return false;
  h = Num(s, from, 2);
  mi = Num(s, from + 3, 2);
  sec = Num(s, from + 6, 2);
  return true;
}

}  // namespace

WallTime LocalWallTime(SystemClock::time_point t) {
  double exact = duration<double>(t.time_since_epoch()).count();
  std::time_t whole = SystemClock::to_time_t(t);
  if (double(whole) > exact) --whole;  // to_time_t may round up
  std::tm local{};
  localtime_r(&whole, &local);
  // A leap second is held at 59 because Join refuses 60, and its result is used below without a
  // check.
  auto w = Join(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec > 59 ? 59 : local.tm_sec);
  // Adds back the fraction that std::tm cannot hold: with exact = 10.25 and whole = 10, that is
  // 0.25.
  return {w->seconds + (exact - double(whole))};
}

WallTime UtcWallTime(SystemClock::time_point t) { return {duration<double>(t.time_since_epoch()).count()}; }

std::string FormatGeneral(WallTime t) {
  Fields f = Split(t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", f.month, f.day, f.year, f.hour, f.minute, f.second);
  return buf;
}

std::optional<WallTime> ParseGeneral(const std::string& s) {
  // AllDigits checks its own bounds; the size test must come before the direct reads, which go up
  // to s[10].
  if (!AllDigits(s, 0, 2) || s.size() < 11 || s[2] != '/' || !AllDigits(s, 3, 2) || s[5] != '/' ||
      !AllDigits(s, 6, 4) || s[10] != ' ')
    return std::nullopt;
  int h, mi, sec;
  if (!ReadClock(s, 11, h, mi, sec)) return std::nullopt;
  return Join(Num(s, 6, 4), Num(s, 0, 2), Num(s, 3, 2), h, mi, sec);
}

std::string FormatFull(WallTime t) {
  Fields f = Split(t);
  char buf[96];
  // c_encoding counts Sunday as 0, matching kDays, while months start at 1 and need the shift.
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d", kDays[f.weekday], f.day, kMonths[f.month - 1],
                f.year, f.hour, f.minute, f.second);
  return buf;
}

std::optional<WallTime> ParseFull(const std::string& s) {
  size_t comma = s.find(", ");
  if (comma == std::string::npos) return std::nullopt;
  std::string dayName = s.substr(0, comma);
  size_t p = comma + 2;
  if (!AllDigits(s, p, 2) || s.size() < p + 3 || s[p + 2] != ' ') return std::nullopt;
  int d = Num(s, p, 2);
  p += 3;
  size_t sp = s.find(' ', p);
  if (sp == std::string::npos) return std::nullopt;
  std::string monthName = s.substr(p, sp - p);
  int mo = 0;
  for (int i = 0; i < 12; ++i)
    if (monthName == kMonths[i]) mo = i + 1;
  p = sp + 1;
  if (!mo || !AllDigits(s, p, 4) || s.size() < p + 5 || s[p + 4] != ' ') return std::nullopt;
  int y = Num(s, p, 4);
  int h, mi, sec;
  if (!ReadClock(s, p + 5, h, mi, sec)) return std::nullopt;
  auto w = Join(y, mo, d, h, mi, sec);
  // The day name must agree with the date: "Monday, 01 March 2019" is refused, as that day was a
  // Friday. An empty w is ruled out before it is read.
  if (!w || dayName != kDays[Split(*w).weekday]) return std::nullopt;
  return w;
}

}  // namespace platform

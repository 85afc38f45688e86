/*
 * Converts between Unix seconds and UTC calendar fields, and supplies the current time from either
 * the system clock or a pinned value. Both conversions go through a day count relative to
 * 1970-01-01, with the time of day handled separately. The pinned value is shared by all threads
 * under one mutex, and UtcNow sees it because it goes through NowSeconds.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>

namespace ke {

namespace {
std::mutex g_mutex;
std::optional<double> g_fixed;

// Days since 1970-01-01 for a civil date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days. For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy
  // 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}
}  // namespace

DateTime DateTime::FromUnixSeconds(double seconds) {
  const double whole = std::floor(seconds);
  int64_t s = int64_t(whole);
  DateTime t;
  // Rounding can reach 1000: 1.9996 gives 1000 ms, which is carried to second 2, millisecond 0.
  t.millisecond = int(std::lround((seconds - whole) * 1000.0));
  if (t.millisecond >= 1000) {
    t.millisecond -= 1000;
    ++s;
  }
  int64_t days = s / 86400;
  int64_t rem = s % 86400;
  // Division truncates toward zero, so times before 1970 need a borrowed day: -1 becomes day -1
  // with 86399 seconds, 1969-12-31 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = int(rem / 3600);
  t.minute = int(rem % 3600 / 60);
  t.second = int(rem % 60);
  return t;
}

double DateTime::ToUnixSeconds() const {
  const int64_t days = DaysFromCivil(year, month, day);
  return double(days * 86400 + hour * 3600 + minute * 60 + second) + millisecond / 1000.0;
}

int DateTime::DayOfWeek() const {
  const int64_t days = DaysFromCivil(year, month, day);
  // The second % 7 keeps days before 1970 in range: day -5 gives -1, then 6, Saturday.
  return int(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}

std::string DateTime::ToIsoString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", year, month, day, hour, minute, second);
  return buf;
}

double Clock::NowSeconds() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_fixed) return *g_fixed;
  }
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

DateTime Clock::UtcNow() { return DateTime::FromUnixSeconds(NowSeconds()); }

void Clock::SetNowForTests(double unixSeconds) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_fixed = unixSeconds;
}

void Clock::SetNowForTests(const DateTime& utc) { SetNowForTests(utc.ToUnixSeconds()); }

// Takes no lock itself, since both calls lock the non-recursive mutex. If nothing was pinned, this
// pins the system time plus `seconds`, and the clock stops running.
void Clock::AdvanceForTests(double seconds) {
  const double now = NowSeconds();
  SetNowForTests(now + seconds);
}

void Clock::ClearNowForTests() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_fixed.reset();
}

}  // namespace ke

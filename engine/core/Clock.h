#pragma once
// The wall clock in UTC, for what really depends on the date (first-launch
// time, days until an unlock, notification times). Frame timing uses Time,
// never this. Tests pin "now" with SetNowForTests.
#include <cstdint>
#include <string>

namespace ke {

// A UTC calendar time (proleptic Gregorian).
struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  static DateTime FromUnixSeconds(double seconds);
  double ToUnixSeconds() const;
  int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
  // "2015-01-01T00:00:00Z"
  std::string ToIsoString() const;
  bool operator==(const DateTime&) const = default;
};

class Clock {
 public:
  // Seconds since 1970-01-01 00:00:00 UTC.
  static double NowSeconds();
  static DateTime UtcNow();
  static void SetNowForTests(double unixSeconds);
  static void SetNowForTests(const DateTime& utc);
  static void AdvanceForTests(double seconds);
  // Back to the system clock.
  static void ClearNowForTests();
};

}  // namespace ke

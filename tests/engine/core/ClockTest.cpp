/*
 * Checks conversion between Unix seconds and UTC calendar dates in both directions, and the
 * override that pins the clock for tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "engine/core/Clock.h"

using namespace ke;

namespace {

TEST(ClockTest, CalendarConversionsRoundTrip) {
  struct Case {
    double seconds;
    DateTime utc;
    int weekday;
  };
  // Weekdays count from Sunday as 0, so Thursday 1 January 1970 is 4. The rows include leap days,
  // a half second that becomes 500 ms, and a negative time before the epoch.
  const Case cases[] = {
      {0, {1970, 1, 1, 0, 0, 0, 0}, 4},
      {1420070400, {2015, 1, 1, 0, 0, 0, 0}, 4},  // the game's first-launch epoch
      {951782400, {2000, 2, 29, 0, 0, 0, 0}, 2},
      {1709251199.5, {2024, 2, 29, 23, 59, 59, 500}, 4},
      {-86400, {1969, 12, 31, 0, 0, 0, 0}, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTime::FromUnixSeconds(c.seconds), c.utc) << c.seconds;
    EXPECT_DOUBLE_EQ(c.utc.ToUnixSeconds(), c.seconds);
    EXPECT_EQ(c.utc.DayOfWeek(), c.weekday) << c.seconds;
  }
  EXPECT_EQ(DateTime::FromUnixSeconds(1420070400).ToIsoString(), "2015-01-01T00:00:00Z");
}

TEST(ClockTest, TestsPinAndAdvanceNow) {
  Clock::SetNowForTests(DateTime{2025, 6, 1, 12, 0, 0, 0});
  EXPECT_EQ(Clock::UtcNow().hour, 12);
  Clock::AdvanceForTests(3 * 86400.0);
  EXPECT_EQ(Clock::UtcNow().day, 4);
  // The pinned time is static and would carry over into later tests.
  Clock::ClearNowForTests();
  EXPECT_NEAR(Clock::NowSeconds(), double(std::time(nullptr)), 2.0);
}

}  // namespace

/*
 * Checks the host clock in its three modes: a virtual clock that moves only when ticks or
 * milliseconds are added, the machine's real clock, and a running clock started at a given time.
 * Ticks run at 18.2 a second, 65,520 an hour, and wrap to zero at midnight while the date moves
 * on. The expectations trace these figures through midnight, month ends and leap years, and check
 * that idling sleeps only on a clock that moves by itself.
 */
#include "qor/platform/host.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/qor_test.h"

using namespace qor;

namespace {

class HostClock : public QOR_TEST {};

// Elapsed wall time in whole milliseconds, used to tell a real sleep from an immediate return.
int64_t MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

TEST_F(HostClock, VirtualTicksWrapAtMidnightIntoTheNextDay) {
  HostUseVirtualClock(23, 59, 59, 2024, 2, 28);
  ASSERT_TRUE(HostClockIsVirtual());
  const int32_t before = HostTicks();
  EXPECT_EQ(before, 1572461);  // 86,399 s * 18.2 = 1,572,461.8
  HostAdvanceTicks(18);        // 23:59:59.989: still the same day
  EXPECT_EQ(HostTime().day, 28);
  HostAdvanceTicks(1);  // past midnight
  const int32_t after = HostTicks();
  // 1,572,461 + 19 reaches TICKS_PER_DAY, 1,572,480, which reads as tick 0 of the next day.
  EXPECT_EQ(after, 0);
  // Across the wrap the kernel's rule gives back the 19 ticks that passed.
  EXPECT_EQ(after + TICKS_PER_DAY - before, 19);
  const WALL_TIME t = HostTime();
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.hundredths, 4);  // 0.8 tick = 43.9 ms
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);  // a leap year
  // Weekdays count from Sunday as 0, so Thursday, 29 February 2024, is 4.
  EXPECT_EQ(t.weekday, 4);
}

TEST_F(HostClock, DateRollsOverMonthsYearsAndLeapDays) {
  struct Case {
    int16_t year, month, day;
    int16_t want_year, want_month, want_day, want_weekday;
  };
  // Each case starts at 23:00 on the given day; 2100 is not a leap year and 2000 is, so only 2000
  // reaches 29 February.
  const Case cases[] = {
      {2023, 12, 31, 2024, 1, 1, 1}, {2023, 2, 28, 2023, 3, 1, 3},  {2024, 2, 29, 2024, 3, 1, 5},
      {2100, 2, 28, 2100, 3, 1, 1},  {2000, 2, 28, 2000, 2, 29, 2}, {2026, 4, 30, 2026, 5, 1, 5},
      {1999, 12, 31, 2000, 1, 1, 6},
  };
  for (const auto& c : cases) {
    HostUseVirtualClock(23, 0, 0, c.year, c.month, c.day);
    HostAdvanceTicks(65520);  // exactly one hour
    const WALL_TIME t = HostTime();
    EXPECT_EQ(t.hour, 0) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(t.year, c.want_year) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(t.month, c.want_month) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(t.day, c.want_day) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(t.weekday, c.want_weekday) << c.year << "-" << c.month << "-" << c.day;
  }
  // Several days at once.
  HostUseVirtualClock(12, 0, 0, 2026, 1, 1);
  HostAdvanceTicks(3 * TICKS_PER_DAY + 10);
  EXPECT_EQ(HostTime().day, 4);
  // Noon is 43,200 s × 18.2 = 786,240 ticks; whole days move only the date, not the tick count.
  EXPECT_EQ(HostTicks(), 786240 + 10);
}

TEST_F(HostClock, TimeReadsBackExactlyAndTicksFollowIt) {
  HostUseVirtualClock(0, 0, 1, 2026, 1, 1);
  EXPECT_EQ(HostTicks(), 18);  // 18.2 ticks
  WALL_TIME t = HostTime();
  EXPECT_EQ(t.second, 1);
  EXPECT_EQ(t.hundredths, 0);
  HostUseVirtualClock(12, 34, 56, 2026, 6, 15);
  t = HostTime();
  EXPECT_EQ(t.hour, 12);
  EXPECT_EQ(t.minute, 34);
  EXPECT_EQ(t.second, 56);
  // The expected count truncates the same way: 45,296 s × 182 / 10 = 824,387.2, so 824,387 ticks.
  EXPECT_EQ(HostTicks(), (12 * 3600 + 34 * 60 + 56) * 182 / 10);
}

TEST_F(HostClock, ShortWaitsAddUpExactly) {
  HostUseVirtualClock(0, 0, 0, 2026, 1, 1);
  // A ten-step zoom waits 5 ms a step: 50 ms is 0.91 tick, nothing visible yet.
  for (int i = 0; i < 10; ++i) HostAdvanceMilliseconds(5);
  EXPECT_EQ(HostTicks(), 0);
  // The leftover 0.91 tick is kept and shows as 5 hundredths.
  EXPECT_EQ(HostTime().hundredths, 5);
  // 110 steps are 550 ms = 10.01 ticks; the fractions were all kept.
  for (int i = 10; i < 110; ++i) HostAdvanceMilliseconds(5);
  EXPECT_EQ(HostTicks(), 10);
  EXPECT_EQ(HostTime().hundredths, 55);
  HostAdvanceMilliseconds(450);
  EXPECT_EQ(HostTicks(), 18);  // one second = 18.2 ticks
  EXPECT_EQ(HostTime().second, 1);
  // Time never runs backwards.
  HostAdvanceTicks(-5);
  HostAdvanceMilliseconds(-5);
  // Both negative advances are ignored.
  EXPECT_EQ(HostTicks(), 18);
}

TEST_F(HostClock, RealClockFollowsTheMachineAndIgnoresAdvances) {
  HostUseRealClock();
  EXPECT_FALSE(HostClockIsVirtual());
  const WALL_TIME t = HostTime();
  const int32_t ticks = HostTicks();
  ASSERT_GE(ticks, 0);
  ASSERT_LT(ticks, TICKS_PER_DAY);
  EXPECT_GE(t.year, 2020);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_LE(t.hundredths, 99);
  const int32_t seconds = t.hour * 3600 + t.minute * 60 + t.second;
  // Near midnight the time and the tick count could be read on different days, so the comparison
  // is skipped there; the advance must leave the real clock where it was.
  if (seconds > 5 && seconds < 86395) {
    EXPECT_NEAR(ticks / 18.2, seconds, 2.0);
    HostAdvanceTicks(100000);
    EXPECT_NEAR(HostTicks() / 18.2, seconds, 2.0);
  }
}

TEST_F(HostClock, RunningClockStartsAtItsTimeAndMoves) {
  HostUseRunningClock(10, 0, 0, 2026, 3, 14);
  EXPECT_FALSE(HostClockIsVirtual());
  const int32_t start = HostTicks();
  // Ten hours are 36,000 s × 18.2 = 655,200 ticks; one tick more is allowed for time passing
  // during the call.
  EXPECT_GE(start, 655200);
  EXPECT_LE(start, 655201);
  EXPECT_EQ(HostTime().day, 14);
  HostIdle(2);  // sleeps on a running clock
  EXPECT_GE(HostTicks(), start + 2);
}

TEST_F(HostClock, IdleSleepsOnlyOnAMovingClock) {
  HostUseVirtualClock(8, 0, 0, 2026, 1, 1);
  auto start = std::chrono::steady_clock::now();
  HostIdle(18);
  EXPECT_LT(MsSince(start), 200);
  // 8 h × 3,600 × 18.2 = 524,160 ticks, unchanged by the idle call.
  EXPECT_EQ(HostTicks(), 8 * 3600 * 182 / 10);  // the wait moved nothing

  HostUseRealClock();
  start = std::chrono::steady_clock::now();
  HostIdle(2);  // 110 ms
  // Two ticks are 2 / 18.2 s, about 110 ms; the bound sits a little below that.
  EXPECT_GE(MsSince(start), 105);

  static int32_t hooked = 0;
  // With an idle hook installed, the tick count goes to the hook and the call returns without
  // sleeping, as the short elapsed time checks.
  HostHooks().idle = {[](void*, int32_t ticks) { hooked = ticks; }, nullptr};
  start = std::chrono::steady_clock::now();
  HostIdle(7);
  EXPECT_EQ(hooked, 7);
  EXPECT_LT(MsSince(start), 200);
}

}  // namespace

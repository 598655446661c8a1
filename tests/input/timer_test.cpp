#include "qor/input/timer.h"

#include "tests/input/input_fixture.h"

using namespace qor;

namespace {

// Keeps what the timers deliver to it; optionally removes a block from inside its handler.
class TARGET : public EVENT_OBJECT {
 public:
  int16_t HandleEvent(EVENT& event) override {
    got.push_back(event);
    if (remove_on_delivery) remove_on_delivery->owner->RemoveTimer(remove_on_delivery);
    remove_on_delivery = nullptr;
    return 1;
  }
  std::vector<EVENT> got;
  TIMER_BLOCK* remove_on_delivery = nullptr;
};

EVENT Message(uint16_t code) {
  EVENT e;
  e.code = code;
  return e;
}

}  // namespace

class TimerTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    timer = new TIMER;
    kernel->AddDevice(timer);
  }
  // Moves the virtual clock on tick by tick with a pass at each tick; the ticks (counted from
  // the start) at which the target got something.
  std::vector<int32_t> Run(int32_t ticks, TARGET& t) {
    std::vector<int32_t> at;
    for (int32_t i = 1; i <= ticks; ++i) {
      const size_t before = t.got.size();
      HostAdvanceTicks(1);
      kernel->Poll(1);
      if (t.got.size() > before) at.push_back(i);
    }
    return at;
  }
  TIMER* timer = nullptr;
};

TEST_F(TimerTest, TicksTimerRepeatsThenLeavesAndTheTimerIsNoLongerPolled) {
  EXPECT_EQ(timer->flags & DF_ENABLED, 0);
  TARGET t;
  const EVENT m = Message(EV_CLOCK_TICK);
  kernel->Poll(1);
  ASSERT_NE(timer->AddTimer(TIMER_TICKS, &t, &m, 18, 3, TIMER_DIRECT), nullptr);
  EXPECT_NE(timer->flags & DF_ENABLED, 0);
  EXPECT_EQ(Run(80, t), (std::vector<int32_t>{18, 36, 54}));
  EXPECT_EQ(timer->timers.Count(), 0);
  EXPECT_EQ(timer->flags & DF_ENABLED, 0);
  EXPECT_EQ(t.got[0].code, EV_CLOCK_TICK);
}

TEST_F(TimerTest, FiredMessageCarriesTheClock) {
  HostUseVirtualClock(9, 41, 7, 2026, 3, 14);
  kernel->Poll(1);
  TARGET t;
  const EVENT m = Message(EV_CLOCK_TICK);
  timer->AddTimer(TIMER_TICKS, &t, &m, 1, 1, TIMER_DIRECT);
  Run(1, t);
  ASSERT_EQ(t.got.size(), 1u);
  const WALL_TIME now = HostTime();
  EXPECT_EQ(t.got[0].x, 9);
  EXPECT_EQ(t.got[0].y, 41);
  EXPECT_EQ(t.got[0].aux, now.second);
  EXPECT_EQ(t.got[0].shift, now.hundredths);
}

TEST_F(TimerTest, SecondAndMinuteTimersFollowTheClock) {
  HostUseVirtualClock(10, 5, 58, 2026, 1, 1);
  kernel->Poll(1);
  TARGET seconds, minutes;
  const EVENT m = Message(EV_CLOCK_TICK);
  timer->AddTimer(TIMER_SECOND, &seconds, &m, 0, -1, TIMER_DIRECT);
  timer->AddTimer(TIMER_MINUTE, &minutes, &m, 0, -1, TIMER_DIRECT);
  // The first poll sees a second and a minute other than the zero of construction.
  Run(1, seconds);
  ASSERT_EQ(seconds.got.size(), 1u);
  ASSERT_EQ(minutes.got.size(), 1u);
  // 4 seconds more: 4 or 5 new seconds, and the minute turns once (at 10:06:00).
  Run(73, seconds);
  EXPECT_GE(seconds.got.size(), 5u);
  EXPECT_LE(seconds.got.size(), 6u);
  EXPECT_EQ(minutes.got.size(), 2u);
  EXPECT_EQ(minutes.got[1].y, 6);
  for (size_t i = 1; i < seconds.got.size(); ++i)
    EXPECT_NE(seconds.got[i].aux, seconds.got[i - 1].aux);
}

TEST_F(TimerTest, TimeOfDayFiresOncePerDay) {
  HostUseVirtualClock(23, 59, 0, 2026, 1, 1);
  kernel->Poll(1);
  const int32_t now = kernel->now;
  TARGET early, later;
  const EVENT m = Message(EV_CLOCK_TICK);
  // Earlier than now: not today. Later: once when the count passes it.
  TIMER_BLOCK* e = timer->AddTimer(TIMER_AT, &early, &m, now - 100, -1, TIMER_DIRECT);
  TIMER_BLOCK* l = timer->AddTimer(TIMER_AT, &later, &m, now + 10, -1, TIMER_DIRECT);
  EXPECT_EQ(e->type, TIMER_AT_FIRED);
  EXPECT_EQ(l->type, TIMER_AT);
  EXPECT_EQ(Run(500, later), (std::vector<int32_t>{11}));
  EXPECT_TRUE(early.got.empty());
  // Past midnight the count comes back below both times; each fires once on the new day.
  HostAdvanceTicks(TICKS_PER_DAY - 500 - 200);
  kernel->Poll(1);
  EXPECT_TRUE(early.got.empty());
  EXPECT_EQ(Run(200, early).size(), 1u);
  EXPECT_EQ(Run(300, later).size(), 1u);
  EXPECT_EQ(early.got.size(), 1u);
  EXPECT_EQ(later.got.size(), 2u);
}

// The edges of a time of day, polled tick by tick: a time already reached when the timer is added
// waits for the next day; one tick later fires on the first tick past it. After midnight a timer
// set for the very first tick of the day is armed again on that tick and fires on the next.
TEST_F(TimerTest, TimeOfDayEdges) {
  HostUseVirtualClock(12, 0, 0, 2026, 1, 1);
  kernel->Poll(1);
  struct Case {
    int32_t offset;  // `when` - now at registration
    std::vector<int32_t> at;
  };
  const Case cases[] = {{-1, {}}, {0, {}}, {1, {2}}, {10, {11}}};
  for (const Case& c : cases) {
    TARGET t;
    const EVENT m = Message(EV_CLOCK_TICK);
    TIMER_BLOCK* b = timer->AddTimer(TIMER_AT, &t, &m, kernel->now + c.offset, -1, TIMER_DIRECT);
    EXPECT_EQ(Run(40, t), c.at) << c.offset;
    timer->RemoveTimer(b);
  }
  HostUseVirtualClock(23, 59, 59, 2026, 1, 1);
  kernel->Poll(1);
  TARGET midnight;
  const EVENT m = Message(EV_CLOCK_TICK);
  timer->AddTimer(TIMER_AT, &midnight, &m, 0, -1, TIMER_DIRECT);
  const int32_t to_midnight = TICKS_PER_DAY - kernel->now;
  EXPECT_EQ(Run(to_midnight + 40, midnight), (std::vector<int32_t>{to_midnight + 1}));
}

TEST_F(TimerTest, TicksAcrossMidnight) {
  HostUseVirtualClock(23, 59, 59, 2026, 1, 1);
  kernel->Poll(1);
  TARGET t;
  const EVENT m = Message(EV_CLOCK_TICK);
  timer->AddTimer(TIMER_TICKS, &t, &m, 40, 1, TIMER_DIRECT);
  EXPECT_EQ(Run(60, t), (std::vector<int32_t>{40}));
  EXPECT_LT(kernel->now, 100);
}

TEST_F(TimerTest, RemovalDuringThePollDoesNotSkipTheNext) {
  kernel->Poll(1);
  TARGET a, b, c;
  const EVENT m = Message(EV_CLOCK_TICK);
  // a fires once and leaves; b removes itself from its own handler; c follows both.
  timer->AddTimer(TIMER_TICKS, &a, &m, 5, 1, TIMER_DIRECT);
  TIMER_BLOCK* bb = timer->AddTimer(TIMER_TICKS, &b, &m, 5, -1, TIMER_DIRECT);
  timer->AddTimer(TIMER_TICKS, &c, &m, 5, -1, TIMER_DIRECT);
  b.remove_on_delivery = bb;
  Run(5, c);
  EXPECT_EQ(a.got.size(), 1u);
  EXPECT_EQ(b.got.size(), 1u);
  EXPECT_EQ(c.got.size(), 1u);
  EXPECT_EQ(timer->timers.Count(), 1);
  // A handler that removes a later block: that block does not fire.
  TIMER_BLOCK* cc = &timer->timers.At(0);
  TARGET d;
  timer->AddTimer(TIMER_TICKS, &d, &m, 5, -1, TIMER_DIRECT);
  c.remove_on_delivery = &timer->timers.At(1);
  Run(5, c);
  EXPECT_TRUE(d.got.empty());
  EXPECT_EQ(timer->timers.Count(), 1);
  EXPECT_EQ(timer->RemoveTimer(cc), 1);
  EXPECT_EQ(timer->RemoveTimer(cc), 0);
  EXPECT_EQ(timer->flags & DF_ENABLED, 0);
}

TEST_F(TimerTest, DeferredDeliveryAndTheTimerEvents) {
  kernel->Poll(1);
  // EV_TIMER_QUERY: the asker is told who the TIMER is, at once.
  TARGET asker;
  EVENT q;
  q.code = EV_TIMER_QUERY;
  q.source = &asker;
  timer->HandleEvent(q);
  ASSERT_EQ(asker.got.size(), 1u);
  EXPECT_EQ(asker.got[0].code, EV_TIMER_REPLY);
  EXPECT_EQ(asker.got[0].source, timer);

  // EV_TIMER_ADD takes its message from the deferred queue; `when` comes in two words.
  TIMER_BLOCK* handle = nullptr;
  EVENT add;
  add.code = EV_TIMER_ADD;
  add.value = TIMER_TICKS;
  add.source = &asker;
  add.x = static_cast<int16_t>(0x0002);
  add.y = 0x0001;  // when = 0x10002 ticks
  add.aux = 2;
  add.window = reinterpret_cast<WINDOW*>(&handle);
  EVENT message = Message(EV_CLOCK_TICK);
  message.target_id = 7;
  kernel->PostDeferred(message);
  timer->HandleEvent(add);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->when, 0x10002);
  EXPECT_EQ(handle->repeat, 2);
  EXPECT_EQ(handle->mode, TIMER_DEFERRED);
  EXPECT_EQ(handle->target, &asker);
  EXPECT_EQ(handle->message.target_id, 7);
  EVENT left;
  EXPECT_EQ(kernel->TakeDeferred(left), 0);

  // Without a message behind the request no timer is made.
  TIMER_BLOCK* none = reinterpret_cast<TIMER_BLOCK*>(1);
  add.window = reinterpret_cast<WINDOW*>(&none);
  timer->HandleEvent(add);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(timer->timers.Count(), 1);

  // A deferred timer goes through the deferred queue when it fires.
  handle->when = 3;
  Run(3, asker);
  EVENT fired;
  ASSERT_EQ(kernel->TakeDeferred(fired), 1);
  EXPECT_EQ(fired.code, EV_CLOCK_TICK);
  EXPECT_EQ(fired.target_id, 7);
  EXPECT_TRUE(asker.got.size() == 1u);

  EVENT remove;
  remove.code = EV_TIMER_REMOVE;
  remove.window = reinterpret_cast<WINDOW*>(handle);
  timer->HandleEvent(remove);
  EXPECT_EQ(timer->timers.Count(), 0);
}

// Skipping ticks is safe only if no timer could fire before the bound says: check the bound
// against tick-by-tick firing for every kind of timer.
TEST_F(TimerTest, TicksUntilDueNeverOvershoots) {
  HostUseVirtualClock(10, 58, 41, 2026, 1, 1);
  kernel->Poll(1);
  const EVENT m = Message(EV_CLOCK_TICK);
  struct Case {
    uint16_t type;
    int32_t when;
  };
  // TIMER_AT: `when` ticks from the moment it is added.
  const Case cases[] = {{TIMER_TICKS, 7}, {TIMER_SECOND, 0}, {TIMER_MINUTE, 0}, {TIMER_AT, 25}};
  for (const Case& c : cases) {
    TARGET t;
    const int32_t when = c.type == TIMER_AT ? kernel->now + c.when : c.when;
    timer->AddTimer(c.type, &t, &m, when, -1, TIMER_DIRECT);
    for (int round = 0; round < 4; ++round) {
      kernel->Poll(1);
      const int32_t bound = timer->TicksUntilDue(kernel->now);
      ASSERT_GE(bound, 1);
      const size_t before = t.got.size();
      int32_t fired_at = 0;
      for (int32_t i = 1; i <= 2000 && !fired_at; ++i) {
        HostAdvanceTicks(1);
        kernel->Poll(1);
        if (t.got.size() > before) fired_at = i;
      }
      if (c.type == TIMER_AT && round > 0) break;  // once a day
      ASSERT_GT(fired_at, 0) << "type " << c.type;
      EXPECT_GE(fired_at, bound) << "type " << c.type << " round " << round;
    }
    timer->RemoveTimer(&timer->timers.At(0));
  }
}

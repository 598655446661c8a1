#include "qor/input/elodev.h"

#include <string>

#include "qor/platform/touch.h"
#include "tests/input/input_fixture.h"
#include "tests/support/recording_display.h"

using namespace qor;

namespace {

constexpr int16_t VECTOR = 101;

// A touch driver that logs every call and answers function 8 from a script of readings.
class FAKE_DRIVER : public TOUCH_SOURCE {
 public:
  struct READING {
    bool fresh;
    int16_t x, y;
    bool touched;
  };
  void Call(TOUCH_REGS& regs) override {
    std::string line = std::to_string(regs.ax);
    if (regs.ax == 5) line += " bx=" + std::to_string(regs.bx);
    if (regs.ax == 15 && regs.block) {
      for (int i = 0; i < 6; ++i) line += " " + std::to_string(regs.block[i]);
    }
    if (regs.ax != 8) calls.push_back(line);
    if (regs.ax == 8) {
      regs.ax = 0;
      if (!next.fresh) return;
      regs.ax = 1;
      regs.bx = static_cast<uint16_t>(next.x);
      regs.cx = static_cast<uint16_t>(next.y);
      regs.dx = next.touched ? 0 : 1;
    }
  }
  std::vector<std::string> calls;
  READING next{false, 0, 0, false};
};

}  // namespace

class ElodevTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    kernel->SetDisplay(new RECORDING_DISPLAY(640, 480));
    SetTouchVector(VECTOR, &driver);
  }
  FAKE_DRIVER driver;
};

TEST_F(ElodevTest, SetsTheDriverUpInOrderAndEndsIt) {
  auto* elo = new ELODEV(VECTOR, 2);
  EXPECT_EQ(elo->id, ID_ELODEV);
  EXPECT_EQ(elo->type_id, ID_ELODEV);
  EXPECT_EQ(elo->flags, OF_AUTO_DELETE | DF_ENABLED | DF_ALWAYS);
  EXPECT_EQ(elo->last_report, kernel->now);
  const std::vector<std::string> setup = {"5 bx=14", "15 0 639 0 479 0 0", "1", "3"};
  EXPECT_EQ(driver.calls, setup);
  kernel->AddDevice(elo);
  kernel->RemoveDevice(elo);
  ASSERT_EQ(driver.calls.size(), 5u);
  EXPECT_EQ(driver.calls.back(), "2");
}

// With a positive report interval: an untouched screen posts nothing; a finger posts a press,
// then a hold on every poll; a move while down is a press at the new point; the lift is posted
// once.
TEST_F(ElodevTest, ReportsWhileTouchedAndOnceOnTheLift) {
  auto* elo = new ELODEV(HOST_TOUCH_VECTOR, 2);
  SetTouchVector(HOST_TOUCH_VECTOR, &HostTouchPanel());
  kernel->AddDevice(elo);
  TOUCH_PANEL& panel = HostTouchPanel();

  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(elo->Poll(), POLL_NOTHING);
    EXPECT_EQ(kernel->EventsWaiting(), 0);
  }

  struct Step {
    char action;  // 't' touch, 'l' lift, '-' nothing
    int16_t x, y;
    uint16_t code;  // 0: nothing posted
    int16_t value, ex, ey;
  };
  const Step steps[] = {
      {'t', 100, 200, EV_POINTER_BUTTON, 1, 100, 200},
      {'-', 0, 0, EV_POINTER_HOLD, 1, 100, 200},
      {'-', 0, 0, EV_POINTER_HOLD, 1, 100, 200},
      {'t', 110, 200, EV_POINTER_BUTTON, 1, 110, 200},
      {'-', 0, 0, EV_POINTER_HOLD, 1, 110, 200},
      {'l', 0, 0, EV_POINTER_BUTTON, 0, 110, 200},
      {'-', 0, 0, 0, 0, 0, 0},
      {'-', 0, 0, 0, 0, 0, 0},
      {'t', 5000, -7, EV_POINTER_BUTTON, 1, 639, 0},  // off the screen: clamped by the panel
      {'l', 0, 0, EV_POINTER_BUTTON, 0, 639, 0},
  };
  int n = 0;
  for (const Step& s : steps) {
    if (s.action == 't') panel.Touch(s.x, s.y);
    if (s.action == 'l') panel.Lift();
    const auto seen = Pass();
    if (s.code == 0) {
      EXPECT_TRUE(seen.empty()) << "step " << n;
    } else {
      ASSERT_EQ(seen.size(), 1u) << "step " << n;
      EXPECT_EQ(seen[0].code, s.code) << "step " << n;
      EXPECT_EQ(seen[0].value, s.value) << "step " << n;
      EXPECT_EQ(seen[0].aux, s.value) << "step " << n;
      EXPECT_EQ(seen[0].x, s.ex) << "step " << n;
      EXPECT_EQ(seen[0].y, s.ey) << "step " << n;
      EXPECT_EQ(seen[0].source, elo);
    }
    ++n;
  }
  // Nothing is left: the loop may go idle.
  EXPECT_EQ(elo->Poll(), POLL_NOTHING);
  SetTouchVector(HOST_TOUCH_VECTOR, nullptr);
}

TEST_F(ElodevTest, TapBetweenTwoPollsIsNotLost) {
  auto* elo = new ELODEV(HOST_TOUCH_VECTOR, 2);
  SetTouchVector(HOST_TOUCH_VECTOR, &HostTouchPanel());
  kernel->AddDevice(elo);
  HostTouchPanel().Touch(30, 40);
  HostTouchPanel().Lift();
  const auto all = Drain();
  const auto more = Drain();
  ASSERT_EQ(all.size() + more.size(), 2u);
  EXPECT_EQ(all[0].value, 1);
  EXPECT_EQ((all.size() == 2 ? all[1] : more[0]).value, 0);
  SetTouchVector(HOST_TOUCH_VECTOR, nullptr);
}

// A report interval of 0 or below: a change of touch state is reported only once more ticks than
// the interval have passed since the last report; a move is reported only when both coordinates
// change.
TEST_F(ElodevTest, IntervalZeroOrBelowReportsChangesAndDiagonalMoves) {
  auto* elo = new ELODEV(VECTOR, 0);
  kernel->AddDevice(elo);
  auto read = [&](int16_t x, int16_t y, bool touched) {
    driver.next = {true, x, y, touched};
    return Pass();
  };
  // A press in the tick the device was made waits for the next tick.
  EXPECT_TRUE(read(0, 0, true).empty());
  HostAdvanceTicks(1);
  auto seen = read(10, 10, true);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, EV_POINTER_BUTTON);
  EXPECT_EQ(seen[0].value, 1);
  // Held still: nothing more.
  EXPECT_TRUE(read(10, 10, true).empty());
  // Purely horizontal and purely vertical moves: nothing.
  EXPECT_TRUE(read(20, 10, true).empty());
  EXPECT_TRUE(read(10, 20, true).empty());
  // Both coordinates: a move with the button state.
  seen = read(30, 40, true);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, EV_POINTER_MOVE);
  EXPECT_EQ(seen[0].value, 1);
  // The lift in the same tick as the press report waits for the next tick.
  EXPECT_TRUE(read(30, 40, false).empty());
  HostAdvanceTicks(1);
  seen = read(30, 40, false);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, EV_POINTER_BUTTON);
  EXPECT_EQ(seen[0].value, 0);

  // A negative interval reports every change at once.
  elo->report_interval = -5;
  seen = read(30, 40, true);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].value, 1);
}

// A reading waits with the driver while the loop still has events to deal with (a full queue
// among them), so nothing is lost; it is taken once they are dealt with. Holds do not count.
TEST_F(ElodevTest, AReadingWaitsWhileTheLoopIsBusy) {
  auto* elo = new ELODEV(VECTOR, 2);
  kernel->AddDevice(elo);
  FillQueue();
  driver.next = {true, 1, 2, true};
  EXPECT_EQ(elo->Poll(), POLL_NOTHING);
  EXPECT_TRUE(driver.next.fresh);
  EXPECT_EQ(elo->last_touching, 0);
  while (kernel->EventsWaiting()) Pass();
  EXPECT_EQ(elo->Poll(), POLL_ACTIVITY);
  EXPECT_EQ(elo->last_touching, 1);
  EXPECT_EQ(kernel->finger_down, 1);
  // The press is queued; the next reading waits for it. A queue of holds does not hold it back.
  driver.next = {true, 5, 6, true};
  EXPECT_EQ(elo->Poll(), POLL_NOTHING);
  Pass();
  EXPECT_EQ(elo->Poll(), POLL_ACTIVITY);  // the move
  Pass();
  EXPECT_EQ(elo->Poll(), POLL_ACTIVITY);  // a hold
  EXPECT_EQ(elo->Poll(), POLL_ACTIVITY);  // and another, queued behind it
  EXPECT_EQ(kernel->EventsWaiting(), 2);
  EXPECT_EQ(kernel->EventsWaiting(EV_POINTER_HOLD), 0);
}

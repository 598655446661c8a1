#include "qor/platform/touch.h"

#include <gtest/gtest.h>

#include <vector>

#include "qor/platform/host.h"
#include "tests/support/qor_test.h"

using namespace qor;

namespace {

struct Reading {
  uint16_t ax, bx, cx, dx;
  bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Reading& r) {
  return os << "AX=" << r.ax << " BX=" << r.bx << " CX=" << r.cx << " DX=" << r.dx;
}

Reading Poll(TOUCH_SOURCE& source) {
  TOUCH_REGS regs;
  regs.ax = 8;
  source.Call(regs);
  // Registers not reported stay as they were.
  return regs.ax ? Reading{regs.ax, regs.bx, regs.cx, regs.dx} : Reading{0, 0, 0, 0};
}

void SetRange(TOUCH_SOURCE& source, uint16_t left, uint16_t right, uint16_t top, uint16_t bottom) {
  const uint16_t block[6] = {left, right, top, bottom, 0, 0};
  TOUCH_REGS regs;
  regs.ax = 15;
  regs.block = block;
  source.Call(regs);
}

class TouchPanel : public QOR_TEST {};

TEST_F(TouchPanel, ReportsWhileDownOnceAfterTheLiftAndNothingUntouched) {
  TOUCH_PANEL panel;
  EXPECT_EQ(Poll(panel), (Reading{0, 0, 0, 0}));
  panel.Touch(100, 200);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Poll(panel), (Reading{1, 100, 200, 0})) << i;
  panel.Touch(110, 205);
  EXPECT_EQ(Poll(panel), (Reading{1, 110, 205, 0}));
  panel.Lift();
  EXPECT_FALSE(panel.Touching());
  EXPECT_EQ(Poll(panel), (Reading{1, 110, 205, 1}));
  EXPECT_EQ(Poll(panel), (Reading{0, 0, 0, 0}));
  EXPECT_EQ(Poll(panel), (Reading{0, 0, 0, 0}));
  panel.Lift();  // no finger: nothing to report
  EXPECT_EQ(Poll(panel), (Reading{0, 0, 0, 0}));
}

TEST_F(TouchPanel, TapsBetweenPollsAreReportedInOrder) {
  TOUCH_PANEL panel;
  panel.Touch(10, 20);
  panel.Touch(11, 21);
  panel.Touch(12, 22);  // the press stays where it was; the moves fold into the latest
  panel.Lift();
  panel.Touch(300, 400);
  panel.Lift();
  EXPECT_EQ(Poll(panel), (Reading{1, 10, 20, 0}));
  EXPECT_EQ(Poll(panel), (Reading{1, 12, 22, 0}));
  EXPECT_EQ(Poll(panel), (Reading{1, 12, 22, 1}));
  EXPECT_EQ(Poll(panel), (Reading{1, 300, 400, 0}));
  EXPECT_EQ(Poll(panel), (Reading{1, 300, 400, 1}));
  EXPECT_EQ(Poll(panel), (Reading{0, 0, 0, 0}));

  // End of use drops what nobody will read.
  panel.Touch(5, 5);
  panel.Lift();
  TOUCH_REGS end;
  end.ax = 2;
  panel.Call(end);
  EXPECT_EQ(Poll(panel), (Reading{0, 0, 0, 0}));
}

// The input hook sees what the polls hand over: the press, each move to another position, the
// lift; not the holds, and not motion that came and went between two polls.
TEST_F(TouchPanel, TheInputHookSeesWhatThePollsHandOver) {
  static std::vector<HOST_INPUT> seen;
  seen.clear();
  HostHooks().input = {[](void*, const HOST_INPUT& input) { seen.push_back(input); }, nullptr};
  TOUCH_PANEL panel;
  panel.Touch(10, 20);
  EXPECT_TRUE(seen.empty());  // nothing is seen before a poll takes it
  Poll(panel);
  Poll(panel);  // a hold
  panel.Touch(50, 60);
  panel.Touch(70, 80);  // only this one reaches the next poll
  Poll(panel);
  panel.Touch(70, 80);
  Poll(panel);  // the same place again: a hold
  panel.Lift();
  Poll(panel);
  Poll(panel);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].kind, HOST_INPUT_TOUCH);
  EXPECT_EQ(seen[0].x, 10);
  EXPECT_EQ(seen[0].y, 20);
  EXPECT_EQ(seen[1].kind, HOST_INPUT_TOUCH);
  EXPECT_EQ(seen[1].x, 70);
  EXPECT_EQ(seen[1].y, 80);
  EXPECT_EQ(seen[2].kind, HOST_INPUT_LIFT);
}

TEST_F(TouchPanel, ClampsToTheScreenRange) {
  TOUCH_PANEL panel;
  struct Case {
    int16_t x, y;
    uint16_t want_x, want_y;
  };
  // Default range: a 640 x 480 screen.
  panel.Touch(700, -3);
  EXPECT_EQ(Poll(panel), (Reading{1, 639, 0, 0}));
  panel.Lift();
  Poll(panel);

  SetRange(panel, 0, 799, 0, 599);
  const Case cases[] = {
      {900, -5, 799, 0}, {-1, 700, 0, 599}, {400, 300, 400, 300}, {799, 599, 799, 599}};
  for (const auto& c : cases) {
    panel.Touch(c.x, c.y);
    EXPECT_EQ(Poll(panel), (Reading{1, c.want_x, c.want_y, 0})) << c.x << "," << c.y;
  }
  panel.Lift();
  Poll(panel);
  // Corners given the wrong way round still make a range.
  SetRange(panel, 319, 0, 199, 0);
  panel.Touch(500, 500);
  EXPECT_EQ(Poll(panel), (Reading{1, 319, 199, 0}));
  panel.Reset();
  EXPECT_EQ(Poll(panel), (Reading{0, 0, 0, 0}));
  panel.Touch(700, 10);
  EXPECT_EQ(Poll(panel), (Reading{1, 639, 10, 0}));  // the range is back to its default
}

TEST_F(TouchPanel, SetUpCallsChangeNothing) {
  TOUCH_PANEL panel;
  for (uint16_t fn : {5, 1, 3}) {
    TOUCH_REGS regs;
    regs.ax = fn;
    regs.bx = fn == 5 ? 14 : 0;
    panel.Call(regs);
  }
  EXPECT_EQ(Poll(panel), (Reading{0, 0, 0, 0}));
}

TEST(TouchVectors, CallTheSourceInstalled) {
  TOUCH_PANEL panel;
  TOUCH_REGS regs;
  regs.ax = 8;
  regs.bx = 77;
  EXPECT_FALSE(CallTouchVector(60, regs));
  EXPECT_EQ(regs.ax, 8);  // untouched without a source
  EXPECT_EQ(regs.bx, 77);
  SetTouchVector(60, &panel);
  EXPECT_EQ(GetTouchVector(60), &panel);
  panel.Touch(3, 4);
  EXPECT_TRUE(CallTouchVector(60, regs));
  EXPECT_EQ(regs.ax, 1);
  EXPECT_EQ(regs.bx, 3);
  EXPECT_EQ(regs.cx, 4);
  SetTouchVector(60, nullptr);
  EXPECT_EQ(GetTouchVector(60), nullptr);
  // Numbers outside the interrupt table hold nothing.
  SetTouchVector(256, &panel);
  SetTouchVector(-1, &panel);
  EXPECT_EQ(GetTouchVector(256), nullptr);
  EXPECT_EQ(GetTouchVector(-1), nullptr);
}

}  // namespace

/*
 * Tests of METAGRAPHICS_MOUSE on the input fixture. Each test writes position and buttons into
 * kit_mouse, then polls, either through Pass or by calling Poll, and checks three things: the
 * events posted, the device's own state, and what it did to the kit pointer (shown, protect).
 * SetUp adds a mouse built with 1 to the kernel. NoMouseDoesNothing builds one with 0, whose
 * present field is then 0.
 */
#include "qor/input/mouse_device.h"

#include "qor/kit/kit.h"
#include "qor/kit/surface.h"
#include "tests/input/input_fixture.h"

using namespace qor;

class MouseTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    mouse = new METAGRAPHICS_MOUSE(1);
    kernel->AddDevice(mouse);
  }
  // Sets the whole kit_mouse state before the pass, so each call is one poll seeing exactly this
  // position and button mask.
  std::vector<EVENT> At(int16_t x, int16_t y, uint16_t buttons) {
    kit_mouse.x = x;
    kit_mouse.y = y;
    kit_mouse.buttons = buttons;
    return Pass();
  }
  METAGRAPHICS_MOUSE* mouse = nullptr;
};

TEST_F(MouseTest, ButtonsMovesAndHolds) {
  struct Step {
    int16_t x, y;
    uint16_t buttons;
    uint16_t code;  // 0: nothing posted
    int16_t value;
  };
  // One row per poll, in order; each row's expectation depends on the previous row's state. Going
  // from mask 0 to 1, or back to 0, posts EV_POINTER_BUTTON. Going from 1 to 3 at the same place
  // posts a hold. With mask 4 alone the value is 0.
  const Step steps[] = {
      {0, 0, 0, 0, 0},                  // at rest: nothing
      {0, 0, 0, 0, 0},                  //
      {5, 6, 0, EV_POINTER_MOVE, 0},    // moving without a button
      {5, 6, 1, EV_POINTER_BUTTON, 1},  // press
      {5, 6, 1, EV_POINTER_HOLD, 1},    // held still: a hold on every poll
      {5, 6, 1, EV_POINTER_HOLD, 1},    //
      {9, 9, 1, EV_POINTER_MOVE, 1},    // moved while held
      {9, 9, 3, EV_POINTER_HOLD, 3},    // another mask without moving is a hold
      {9, 9, 0, EV_POINTER_BUTTON, 0},  // release
      {9, 9, 4, EV_POINTER_BUTTON, 0},  // the third button alone: value 0, aux 4
      {9, 9, 0, EV_POINTER_BUTTON, 0},  //
      {9, 9, 0, 0, 0},                  // at rest again
  };
  int n = 0;
  for (const Step& s : steps) {
    const auto seen = At(s.x, s.y, s.buttons);
    if (s.code == 0) {
      EXPECT_TRUE(seen.empty()) << "step " << n;
    } else {
      ASSERT_EQ(seen.size(), 1u) << "step " << n;
      EXPECT_EQ(seen[0].code, s.code) << "step " << n;
      EXPECT_EQ(seen[0].value, s.value) << "step " << n;
      // Checked on every posted row, so aux always carries the raw mask, for example 4 where value
      // is 0.
      EXPECT_EQ(seen[0].aux, static_cast<int16_t>(s.buttons)) << "step " << n;
      EXPECT_EQ(seen[0].x, s.x);
      EXPECT_EQ(seen[0].y, s.y);
      EXPECT_EQ(seen[0].source, mouse);
    }
    ++n;
  }
}

// The queue is full, so the move cannot be posted. Poll still records 3,4 as the last position, so
// the next poll sees no change and the move is never reported.
TEST_F(MouseTest, FullQueueLosesTheChangeOnce) {
  FillQueue();
  kit_mouse.x = 3;
  kit_mouse.y = 4;
  EXPECT_EQ(mouse->Poll(), POLL_NOTHING);
  EXPECT_EQ(mouse->last_x, 3);
  EXPECT_EQ(mouse->last_y, 4);
  // The lost move is not reported again.
  EXPECT_EQ(mouse->Poll(), POLL_NOTHING);
}

TEST_F(MouseTest, PointerShownAtFirstPollAndAfterProtection) {
  EXPECT_EQ(mouse->pointer_shown, 0);
  EXPECT_EQ(kit_mouse.shown, 0);
  Pass();
  EXPECT_EQ(mouse->pointer_shown, 1);
  EXPECT_EQ(kit_mouse.shown, 1);

  // Swapped corners protect the same area as ordered ones.
  mouse->ProtectRect(gRECT{10, 20, 30, 40});
  const KIT_BOX ordered = kit_mouse.protect;
  EXPECT_TRUE(kit_mouse.protect_active);
  mouse->ProtectRect(gRECT{30, 40, 10, 20});
  EXPECT_EQ(kit_mouse.protect.left, ordered.left);
  EXPECT_EQ(kit_mouse.protect.top, ordered.top);
  EXPECT_EQ(kit_mouse.protect.right, ordered.right);
  EXPECT_EQ(kit_mouse.protect.bottom, ordered.bottom);
  EXPECT_EQ(mouse->area_protected, 1);

  // The next poll ends the protection.
  Pass();
  EXPECT_FALSE(kit_mouse.protect_active);
  EXPECT_EQ(mouse->area_protected, 0);
  EXPECT_EQ(kit_mouse.shown, 1);
}

// The suspend event is addressed by ID_MOUSE and reaches the device through the pass, not by a
// direct call.
TEST_F(MouseTest, SuspendHidesAndResumeShowsAtTheNextPoll) {
  Pass();
  EVENT e;
  e.target_id = ID_MOUSE;
  e.code = EV_POINTER_SUSPEND;
  kernel->PostEvent(e);
  Pass();
  EXPECT_EQ(kit_mouse.shown, 0);
  EXPECT_EQ(mouse->suspended, 1);
  // Suspended: polls do not show it, protection is ignored, movement is still reported.
  mouse->ProtectRect(gRECT{0, 0, 5, 5});
  EXPECT_FALSE(kit_mouse.protect_active);
  EXPECT_EQ(At(50, 60, 0).size(), 1u);
  EXPECT_EQ(kit_mouse.shown, 0);

  e.code = EV_POINTER_RESUME;
  // Resume is accepted at once (1), but the pointer only reappears at the next poll. Query is
  // accepted, and an unrelated code such as EV_KEY returns 0.
  EXPECT_EQ(mouse->HandleEvent(e), 1);
  EXPECT_EQ(kit_mouse.shown, 0);
  Pass();
  EXPECT_EQ(kit_mouse.shown, 1);

  e.code = EV_POINTER_QUERY;
  EXPECT_EQ(mouse->HandleEvent(e), 1);
  e.code = EV_KEY;
  EXPECT_EQ(mouse->HandleEvent(e), 0);
}

// The mouse under test is removed first, so kit_mouse can only be touched by the absent device.
TEST_F(MouseTest, NoMouseDoesNothing) {
  kernel->RemoveDevice(mouse);
  auto* none = new METAGRAPHICS_MOUSE(0);
  kernel->AddDevice(none);
  EXPECT_EQ(none->present, 0);
  kit_mouse.x = 10;
  kit_mouse.buttons = 1;
  EXPECT_EQ(none->Poll(), POLL_NOTHING);
  none->ShowPointer(1);
  none->ProtectRect(gRECT{0, 0, 5, 5});
  EXPECT_EQ(kit_mouse.shown, 0);
  EXPECT_FALSE(kit_mouse.protect_active);
  EXPECT_EQ(kernel->EventsWaiting(), 0);
}

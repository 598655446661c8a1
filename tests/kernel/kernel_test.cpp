/*
 * Tests of KERNEL, each on a fresh kernel built with (16, 32) and a virtual clock fixed at noon,
 * so tick counts are reproducible. They cover the event queue and the deferred queue, routing by
 * target id, and the rules for polling devices. They also cover what the kernel deletes and in
 * what order, the display and scheme lookups, the caret and blinker timers, and how Run waits and
 * stops. Probe devices, probe widgets and test windows append lines to probe_log, which SetUp
 * clears, so many tests compare that log with an expected order of polls, events, detaches and
 * deletions.
 */
#include "qor/kernel/kernel.h"

#include <gtest/gtest.h>

#include "qor/platform/host.h"
#include "tests/support/probes.h"
#include "tests/support/qor_test.h"
#include "tests/support/recording_display.h"

using namespace qor;

namespace {

class KernelTest : public QOR_TEST {
 protected:
  void SetUp() override {
    QOR_TEST::SetUp();
    HostUseVirtualClock(12, 0, 0, 2024, 5, 1);
    probe_log.clear();
    kernel = new KERNEL(16, 32);
  }
  // Tests that delete the kernel themselves build a new one before returning, so this delete
  // always has a kernel to free.
  void TearDown() override {
    delete kernel;
    QOR_TEST::TearDown();
  }
  RECORDING_DISPLAY* UseDisplay() {
    auto* display = new RECORDING_DISPLAY;
    kernel->SetDisplay(display);
    return display;
  }
  KERNEL* kernel = nullptr;
};

// Logs its own deletion, so tests can see when and in what order the kernel disposes of a display.
class LOGGED_DISPLAY : public RECORDING_DISPLAY {
 public:
  ~LOGGED_DISPLAY() override { probe_log.push_back("display deleted"); }
};

// With a queue of 16, posts 0..15 succeed and the 17th returns 0. Each Poll(1) then dispatches
// exactly one event, oldest first, and returns 1; once the queue is empty it returns 0.
TEST_F(KernelTest, QueueDropsTheSeventeenthAndDispatchesOneEventPerPass) {
  auto* device = new PROBE_DEVICE("d", 7);
  kernel->AddDevice(device);
  for (int i = 0; i < 16; ++i) ASSERT_EQ(kernel->Post(uint16_t(100 + i), int16_t(i), 7), 1);
  EXPECT_EQ(kernel->Post(999, 0, 7), 0);
  EXPECT_EQ(kernel->Poll(0), 0);  // a pass without dispatch leaves the queue alone
  EXPECT_TRUE(device->received.empty());
  for (size_t pass = 0; pass < 16; ++pass) {
    ASSERT_EQ(kernel->Poll(1), 1);
    ASSERT_EQ(device->received.size(), pass + 1);
    EXPECT_EQ(device->received.back().code, 100 + pass);
    EXPECT_EQ(device->received.back().value, int16_t(pass));
  }
  EXPECT_EQ(kernel->Poll(1), 0);
}

// With both queues of size 0, every post is refused. The quit never reaches the kernel, so quit
// stays 0.
TEST_F(KernelTest, QueuesWithoutStorageRefuseEverything) {
  delete kernel;
  kernel = new KERNEL(0, 0);
  EVENT event;
  event.code = EV_QUIT;
  event.target_id = ID_KERNEL;
  EXPECT_EQ(kernel->PostEvent(event), 0);
  EXPECT_EQ(kernel->PostDeferred(event), 0);
  EXPECT_EQ(kernel->Poll(1), 0);
  EXPECT_EQ(kernel->quit, 0);
}

// One event addressed to 7 reaches both a and c, with its payload (x, rect) intact; b, of id 8,
// gets nothing. The Post call without a target id carries EV_QUIT to the kernel itself.
TEST_F(KernelTest, EventsGoToEveryDeviceWithTheTargetIdOrToTheKernel) {
  auto* a = new PROBE_DEVICE("a", 7);
  auto* b = new PROBE_DEVICE("b", 8);
  auto* c = new PROBE_DEVICE("c", 7);
  kernel->AddDevice(a).AddDevice(b).AddDevice(c);
  EVENT event;
  event.target_id = 7;
  event.code = 500;
  event.x = 11;
  event.rect = {1, 2, 3, 4};
  kernel->PostEvent(event);
  kernel->Post(501, 0, 99);  // nobody has id 99: dropped
  kernel->Post(EV_QUIT, 0);
  // Poll(1) returns nonzero while it dispatched something, so this loop drains the queue.
  while (kernel->Poll(1)) {
  }
  EXPECT_EQ(Entries("a 5"), (std::vector<std::string>{"a 500"}));
  EXPECT_EQ(Entries("c 5"), (std::vector<std::string>{"c 500"}));
  EXPECT_TRUE(Entries("b 5").empty());
  EXPECT_EQ(a->received[0].x, 11);
  EXPECT_EQ(c->received[0].rect, (gRECT{1, 2, 3, 4}));
  EXPECT_EQ(kernel->quit, 1);
}

// The first poll of d queues 101 and 102 and defers 201, 202 and 203. The log shows queued events
// going to both devices of id 5 before any deferred one. Each deferred event goes to d alone. The
// 103 posted from 201's handler is delivered before 202 is taken. 203, for id 6, is dropped
// without a receiver, and 202's quit makes Run return 0.
TEST_F(KernelTest, RunDrainsTheQueueBeforeEachDeferredEventAndDeliversThatToOneDevice) {
  auto* d = new PROBE_DEVICE("d", 5);
  auto* e = new PROBE_DEVICE("e", 5);
  kernel->AddDevice(d).AddDevice(e);
  d->on_poll = [&] {
    if (d->polls != 1) return POLL_NOTHING;
    EVENT event;
    event.target_id = 5;
    for (uint16_t code : {201, 202}) {
      event.code = code;
      kernel->PostDeferred(event);
    }
    event.target_id = 6;  // nobody: consumed all the same
    event.code = 203;
    kernel->PostDeferred(event);
    kernel->Post(101, 0, 5);
    kernel->Post(102, 0, 5);
    return POLL_ACTIVITY;
  };
  d->on_event = [&](EVENT& event) {
    if (event.code == 201) kernel->Post(103, 0, 5);  // queued work comes before the next deferred
    if (event.code == 202) kernel->Post(EV_QUIT, 0);
  };
  EXPECT_EQ(kernel->Run(), 0);
  std::vector<std::string> handled;
  // Keeps only the event lines, whose codes start with 1 or 2, dropping the "d poll" lines.
  for (const auto& line : probe_log)
    if (line.find(" 1") != std::string::npos || line.find(" 2") != std::string::npos)
      handled.push_back(line);
  EXPECT_EQ(handled, (std::vector<std::string>{"d 101", "e 101", "d 102", "e 102", "d 201", "d 103",
                                               "e 103", "d 202"}));
}

// Pass 1: a reports activity, so Poll returns 1, busy becomes 1 and last_activity takes the
// current tick. Pass 2 follows a busy pass: b, without DF_ALWAYS, is skipped there, giving counts
// of 3 for a and 2 for b. c lacks DF_ENABLED and is never polled.
TEST_F(KernelTest, ABusyPassSkipsDevicesWithoutAlwaysAndDisabledOnesNeverPoll) {
  auto* a = new PROBE_DEVICE("a", 1);
  auto* b = new PROBE_DEVICE("b", 2, DF_ENABLED | OF_AUTO_DELETE);
  auto* c = new PROBE_DEVICE("c", 3, DF_ALWAYS | OF_AUTO_DELETE);
  kernel->AddDevice(a).AddDevice(b).AddDevice(c);
  a->on_poll = [&] { return a->polls == 1 ? POLL_ACTIVITY : POLL_NOTHING; };
  HostAdvanceTicks(3);
  EXPECT_EQ(kernel->Poll(1), 1);
  EXPECT_EQ(kernel->busy, 1);
  EXPECT_EQ(kernel->last_activity, HostTicks());
  EXPECT_EQ(kernel->Poll(1), 0);
  EXPECT_EQ(kernel->Poll(1), 0);
  EXPECT_EQ(a->polls, 3);
  EXPECT_EQ(b->polls, 2);  // not in the pass after activity
  EXPECT_EQ(c->polls, 0);
}

// A divider of 2 skips two passes for each one polled: passes 3, 6 and 9 out of 9.
TEST_F(KernelTest, ADividerPollsEveryThirdPass) {
  auto* d = new PROBE_DEVICE("d", 1);
  d->poll_divider = 2;
  kernel->AddDevice(d);
  std::vector<int> polled_on;
  for (int pass = 1; pass <= 9; ++pass) {
    const int before = d->polls;
    kernel->Poll(1);
    if (d->polls != before) polled_on.push_back(pass);
  }
  EXPECT_EQ(polled_on, (std::vector<int>{3, 6, 9}));
}

// The saver is polled only once more than idle_interval ticks have passed since the last activity:
// not at 1140, but at 1141. A key press restarts that count, yet the saver was already polled in
// the pass of the press because it was added before the key device.
TEST_F(KernelTest, AnIdleIntervalWaitsForThatLongWithoutInput) {
  auto* saver = new PROBE_DEVICE("s", 1);
  auto* keys = new PROBE_DEVICE("k", 2);
  saver->idle_interval = 1140;
  bool press = false;
  keys->on_poll = [&] { return std::exchange(press, false) ? POLL_ACTIVITY : POLL_NOTHING; };
  kernel->AddDevice(saver).AddDevice(keys);
  HostAdvanceTicks(1140);
  kernel->Poll(1);
  EXPECT_EQ(saver->polls, 0);
  HostAdvanceTicks(1);
  kernel->Poll(1);
  EXPECT_EQ(saver->polls, 1);
  press = true;  // a key postpones it again
  kernel->Poll(1);
  EXPECT_EQ(saver->polls, 2);  // the saver came before the key in that pass
  HostAdvanceTicks(1140);
  kernel->Poll(1);
  kernel->Poll(1);
  EXPECT_EQ(saver->polls, 2);
  HostAdvanceTicks(1);
  kernel->Poll(1);
  EXPECT_EQ(saver->polls, 3);
}

// a and b both ask to leave in the same pass. a, created with the default style, is deleted. b,
// without OF_AUTO_DELETE, is only taken out. c, which follows them, is still polled in that pass.
TEST_F(KernelTest, PollRemoveTakesTheDeviceOutAndTheNextOneIsStillPolled) {
  auto* a = new PROBE_DEVICE("a", 1);
  auto* b = new PROBE_DEVICE("b", 2, DF_ENABLED | DF_ALWAYS);  // not auto-delete
  auto* c = new PROBE_DEVICE("c", 3);
  a->on_poll = [] { return POLL_REMOVE; };
  b->on_poll = [] { return POLL_REMOVE; };
  kernel->AddDevice(a).AddDevice(b).AddDevice(c);
  EXPECT_EQ(kernel->Poll(1), 0);
  EXPECT_EQ(probe_log, (std::vector<std::string>{"a poll", "a deleted", "b poll", "c poll"}));
  EXPECT_EQ(kernel->devices.Count(), 1);
  EXPECT_EQ(kernel->devices.At(0), c);
  // The kernel no longer holds b and did not delete it, so the test does.
  delete b;
}

// Null and a second add of the same device are ignored. Removing a device the kernel does not
// hold, or null, does nothing. Removing a held one sends it DETACH before deleting it.
TEST_F(KernelTest, DevicesAreHeldOnceAndLeaveWithDetach) {
  auto* a = new PROBE_DEVICE("a", 1);
  kernel->AddDevice(nullptr).AddDevice(a).AddDevice(a);
  EXPECT_EQ(kernel->devices.Count(), 1);
  PROBE_DEVICE stranger("x", 9);
  kernel->RemoveDevice(&stranger);
  kernel->RemoveDevice(nullptr);
  kernel->RemoveDevice(a);
  EXPECT_EQ(probe_log, (std::vector<std::string>{"a DETACH", "a deleted"}));
  EXPECT_EQ(kernel->devices.Count(), 0);
}

// On deletion the kernel detaches windows from the top down, then devices from the last added,
// then deletes the display and clears the_display. w3 is detached but not deleted, so the test
// deletes it.
TEST_F(KernelTest, DestructionClosesWindowsFromTheTopThenDevicesFromTheLastThenTheDisplay) {
  kernel->SetDisplay(new LOGGED_DISPLAY);
  auto* w1 = new TEST_WINDOW("w1", {0, 0, 100, 100});
  auto* w2 = new TEST_WINDOW("w2", {50, 50, 150, 150});
  auto* w3 = new TEST_WINDOW("w3", {60, 60, 70, 70}, 0, WF_VISIBLE | WF_OPAQUE);  // not owned
  kernel->OpenWindow(w1).OpenWindow(w2).OpenWindow(w3);
  kernel->AddDevice(new PROBE_DEVICE("a", 1)).AddDevice(new PROBE_DEVICE("b", 2));
  kernel->schemes = new SCHEME[2]{{1, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 0, 0, 0}};
  kernel->flags |= KF_OWNS_SCHEMES;
  probe_log.clear();
  delete kernel;
  kernel = nullptr;
  std::vector<std::string> order;
  for (const auto& line : probe_log)
    if (line.find("DETACH") != std::string::npos || line.find("deleted") != std::string::npos)
      order.push_back(line);
  EXPECT_EQ(order, (std::vector<std::string>{"w3 DETACH", "w2 DETACH", "w2 deleted", "w1 DETACH",
                                             "w1 deleted", "b DETACH", "b deleted", "a DETACH",
                                             "a deleted", "display deleted"}));
  EXPECT_EQ(the_display, nullptr);
  delete w3;
  // Rebuilt so TearDown has a kernel to delete.
  kernel = new KERNEL(16, 32);
}

// zoom_origin is a 10×10 rectangle around the display's centre. For 320×200 the centre is (160,
// 100), giving {155, 95, 165, 105}. Setting the same display again does not delete it; replacing
// it does.
TEST_F(KernelTest, SetDisplayIgnoresNullAndTheCurrentOneAndReplacesTheOld) {
  auto* first = new LOGGED_DISPLAY;
  kernel->SetDisplay(nullptr);
  EXPECT_EQ(the_display, nullptr);
  kernel->SetDisplay(first);
  kernel->SetDisplay(first);
  EXPECT_TRUE(probe_log.empty());
  EXPECT_EQ(the_display, first);
  EXPECT_EQ(kernel->zoom_origin, (gRECT{315, 235, 325, 245}));
  kernel->SetDisplay(new RECORDING_DISPLAY(320, 200));
  EXPECT_EQ(probe_log, (std::vector<std::string>{"display deleted"}));
  EXPECT_EQ(kernel->zoom_origin, (gRECT{155, 95, 165, 105}));
}

// The table is searched up to the first entry with id 0, which ends it. Id 7 beyond that marker,
// an unknown id, id 0 itself and a null table all give the default scheme.
TEST_F(KernelTest, GetSchemeFallsBackToTheDefault) {
  const SCHEME want_default{0, 15, 8, 7, 0, 0, 1};
  auto same = [](const SCHEME* a, const SCHEME& b) {
    return a->id == b.id && a->light == b.light && a->dark == b.dark && a->fill == b.fill &&
           a->back == b.back && a->text == b.text && a->pattern == b.pattern;
  };
  EXPECT_TRUE(same(kernel->GetScheme(3), want_default));  // no table at all
  SCHEME table[] = {{1, 11, 8, 3, 3, 0, 1},
                    {5, 15, 8, 14, 15, 0, 4},
                    {0, 0, 0, 0, 0, 0, 0},
                    {7, 1, 1, 1, 1, 1, 1}};
  kernel->schemes = table;
  EXPECT_EQ(kernel->GetScheme(5), &table[1]);
  EXPECT_EQ(kernel->GetScheme(1), &table[0]);
  EXPECT_TRUE(same(kernel->GetScheme(0), want_default));
  EXPECT_TRUE(same(kernel->GetScheme(9), want_default));
  EXPECT_TRUE(same(kernel->GetScheme(7), want_default));  // past the end marker
  kernel->schemes = nullptr;
}

// The first count is the later one. When it is below the earlier one, a day is added: 5 − 1572470
// + 1572480 = 15, which makes a day 1572480 ticks here.
TEST_F(KernelTest, ElapsedCountsAcrossMidnight) {
  EXPECT_EQ(Elapsed(10, 5), 5);
  EXPECT_EQ(Elapsed(5, 5), 0);
  EXPECT_EQ(Elapsed(5, 1572470), 15);
}

// An event addressed to nobody is never reported as posted and lost: it goes to the kernel, which
// hands it to the top window.
TEST_F(KernelTest, AnEventForNobodyGoesToTheTopWindow) {
  // Both windows cover the same area, so only stacking order decides which one receives the event.
  auto* lower = new TEST_WINDOW("lower", {0, 0, 100, 100});
  auto* upper = new TEST_WINDOW("upper", {0, 0, 100, 100});
  kernel->OpenWindow(lower).OpenWindow(upper);
  EVENT unaddressed;
  unaddressed.code = 777;
  EXPECT_EQ(kernel->PostEvent(unaddressed), 1);
  probe_log.clear();
  while (kernel->Poll(1)) {
  }
  EXPECT_EQ(probe_log, (std::vector<std::string>{std::string("upper ") + EventName(777)}));
  // A device of routing id 0 takes what is addressed to 0.
  auto* zero = new PROBE_DEVICE("zero", 0);
  kernel->AddDevice(zero);
  EXPECT_EQ(kernel->PostEvent(unaddressed), 1);
  probe_log.clear();
  while (kernel->Poll(1)) {
  }
  EXPECT_EQ(Entries("zero 7"), (std::vector<std::string>{"zero 777"}));
}

// Id 42 exists deep inside a group in the lower window, in the upper window, and on a device. The
// nested widget of the lower window wins, so windows are searched from the bottom, including
// groups, before devices.
TEST_F(KernelTest, FindObjectSearchesWindowsBottomUpThenDevices) {
  auto* lower = new TEST_WINDOW("lower", {0, 0, 100, 100});
  auto* inner = new GROUP({0, 0, 50, 50});
  auto* deep = new PROBE("deep", {0, 0, 10, 10});
  deep->id = 42;
  inner->Add(deep);
  lower->Add(inner);
  auto* upper = new TEST_WINDOW("upper", {0, 0, 100, 100});
  auto* shallow = new PROBE("shallow", {0, 0, 10, 10});
  shallow->id = 42;
  upper->Add(shallow);
  kernel->OpenWindow(lower).OpenWindow(upper);
  auto* device = new PROBE_DEVICE("d", 42);
  auto* other = new PROBE_DEVICE("o", 43);
  kernel->AddDevice(device).AddDevice(other);
  EXPECT_EQ(kernel->FindObject(42), deep);
  EXPECT_EQ(kernel->FindObject(43), other);
  EXPECT_EQ(kernel->FindObject(44), nullptr);
}

// Column 2 at 8 pixels per cell puts the left edge at 100 + 16 = 116. The caret is 8 wide and 9
// tall, starting one row above y, giving {116, 49, 124, 58}. The picture under it is read once at
// placement.
TEST_F(KernelTest, CaretBlinksAfterMoreThanItsPeriodAndRestoresThePicture) {
  RECORDING_DISPLAY* display = UseDisplay();
  display->Clear(3);
  kernel->PlaceCaret(100, 50, 2);
  EXPECT_EQ(kernel->caret_rect, (gRECT{116, 49, 124, 58}));
  EXPECT_EQ(kernel->caret_on, 1);
  EXPECT_EQ(kernel->caret_drawn, 0);  // the first paint comes from the timer
  EXPECT_EQ(display->Calls("ReadImage"), 1);
  std::vector<int> drawn_at;
  for (int tick = 1; tick <= 20; ++tick) {
    HostAdvanceTicks(1);
    const int16_t before = kernel->caret_drawn;
    kernel->Poll(1);
    if (kernel->caret_drawn != before) drawn_at.push_back(tick);
    if (tick == 6) {
      EXPECT_EQ(display->PixelAt(116, 49), 0);
      EXPECT_EQ(display->PixelAt(123, 57), 0);
      EXPECT_EQ(display->PaintedPixels(), 8 * 9);
    }
  }
  // caret_drawn changes every 6 ticks: a toggle needs more than 5 ticks since the last one.
  EXPECT_EQ(drawn_at, (std::vector<int>{6, 12, 18}));
  kernel->HideCaret();
  EXPECT_EQ(kernel->caret_on, 0);
  // Hiding writes back the saved picture, so the whole area around the caret has the cleared
  // colour 3 again.
  for (int16_t y = 45; y < 60; ++y)
    for (int16_t x = 110; x < 130; ++x) ASSERT_EQ(display->PixelAt(x, y), 3) << x << "," << y;
}

// The rows show three modes: 1 sets underline, 2 sets block and 0 flips the style. The result is 1
// only when the style changed; 3 changes nothing. Underline moves the top to 4 rows above the
// bottom: 28 − 4 = 24.
TEST_F(KernelTest, CaretStyleSwitchesOnlyWhenAsked) {
  UseDisplay();
  kernel->PlaceCaret(0, 20, 0);
  EXPECT_EQ(kernel->caret_rect, (gRECT{0, 19, 8, 28}));
  struct Case {
    int16_t mode, want_result, want_style, want_top;
  };
  const Case cases[] = {{2, 0, 0, 19}, {1, 1, 1, 24}, {1, 0, 1, 24}, {0, 1, 0, 19},
                        {0, 1, 1, 24}, {2, 1, 0, 19}, {3, 0, 0, 19}};
  for (const auto& c : cases) {
    EXPECT_EQ(kernel->SetCaretStyle(c.mode), c.want_result) << "mode " << c.mode;
    EXPECT_EQ(kernel->caret_style, c.want_style) << "mode " << c.mode;
    EXPECT_EQ(kernel->caret_rect.top, c.want_top) << "mode " << c.mode;
    EXPECT_EQ(kernel->caret_on, 1);
  }
  // The underline caret is the 4 rows above the bottom when placed, too.
  kernel->SetCaretStyle(1);
  kernel->PlaceCaret(0, 20, 1);
  // Underline at column 1: left 8, top 24, bottom 28.
  EXPECT_EQ(kernel->caret_rect, (gRECT{8, 24, 16, 28}));
  // Switching the style of a hidden caret keeps it hidden.
  kernel->HideCaret();
  EXPECT_EQ(kernel->SetCaretStyle(0), 1);
  EXPECT_EQ(kernel->caret_on, 0);
}

// At 23:59:59 plus 20 ticks the count has wrapped below the last toggle. The caret still toggles,
// with no display set. Moving it takes the drawn caret off and shifts it by 5.
TEST_F(KernelTest, CaretTimerFiresWhenTheCountPassesMidnightAndWithoutADisplay) {
  HostUseVirtualClock(23, 59, 59, 2024, 5, 1);
  delete kernel;
  kernel = new KERNEL(16, 32);
  kernel->PlaceCaret(10, 10, 0);
  HostAdvanceTicks(20);  // past midnight: the count is now below the last toggle
  ASSERT_LT(HostTicks(), kernel->last_caret_toggle);
  kernel->Poll(1);
  EXPECT_EQ(kernel->caret_drawn, 1);
  kernel->MoveCaretBy(5, -2);
  EXPECT_EQ(kernel->caret_drawn, 0);
  EXPECT_EQ(kernel->caret_rect.left, 15);
}

// A second add of the same widget is ignored, and adding sets WF_BLINKING. Every 11 ticks each
// blinker gets EV_BLINK with phases 1, 0, 1. Removal sends a final phase 0, and a second removal
// sends nothing.
TEST_F(KernelTest, BlinkersGetAlternatingPhasesAndAFinalZero) {
  PROBE a("a", {0, 0, 1, 1}), b("b", {0, 0, 1, 1});
  kernel->AddBlinker(&a);
  kernel->AddBlinker(&a);
  kernel->AddBlinker(&b);
  EXPECT_EQ(kernel->blinkers.Count(), 2);
  EXPECT_TRUE(a.flags & WF_BLINKING);
  std::vector<int16_t> phases;
  for (int tick = 1; tick <= 34; ++tick) {
    HostAdvanceTicks(1);
    kernel->Poll(1);
  }
  for (const EVENT& e : a.events) phases.push_back(e.value);
  EXPECT_EQ(phases, (std::vector<int16_t>{1, 0, 1}));  // ticks 11, 22, 33
  EXPECT_EQ(b.events.size(), 3u);
  kernel->RemoveBlinker(&a);
  EXPECT_EQ(a.events.back().code, EV_BLINK);
  EXPECT_EQ(a.events.back().value, 0);
  EXPECT_EQ(kernel->blinkers.Count(), 1);
  EXPECT_TRUE(a.flags & WF_BLINKING);  // the flag stays
  kernel->RemoveBlinker(&a);
  EXPECT_EQ(a.events.size(), 4u);
  kernel->RemoveBlinker(&b);
}

// b is removed and added again after the leaver, so it first logs its final 0. When the leaver
// removes itself during the walk on phase 1, b, which followed it, still gets phase 1 in that same
// pass. The list ends with a, c and b.
TEST_F(KernelTest, ABlinkerMayLeaveTheListFromItsOwnHandler) {
  PROBE a("a", {0, 0, 1, 1}), b("b", {0, 0, 1, 1}), c("c", {0, 0, 1, 1});
  b.on_pointer = nullptr;
  kernel->AddBlinker(&a);
  kernel->AddBlinker(&b);
  kernel->AddBlinker(&c);
  struct LEAVER : PROBE {
    using PROBE::PROBE;
    int16_t HandleEvent(EVENT& event) override {
      PROBE::HandleEvent(event);
      if (event.code == EV_BLINK && event.value == 1) the_kernel->RemoveBlinker(this);
      return 1;
    }
  } leaver("l", {0, 0, 1, 1});
  kernel->RemoveBlinker(&b);
  kernel->AddBlinker(&leaver);
  kernel->AddBlinker(&b);
  HostAdvanceTicks(11);
  kernel->Poll(1);
  EXPECT_EQ(Entries("b BLINK").size(), 2u);  // its final 0, then phase 1 after the leaver left
  EXPECT_EQ(Entries("c BLINK").size(), 1u);
  EXPECT_EQ(kernel->blinkers.Count(), 3);
  kernel->blinkers.Clear();
}

// A device that says when it is next due.
class DUE_DEVICE : public PROBE_DEVICE {
 public:
  // Reports its own next due time; idle sets idle_interval.
  DUE_DEVICE(uint16_t style, int32_t idle, int32_t own) : PROBE_DEVICE("due", 1, style), due(own) {
    idle_interval = idle;
  }
  int32_t TicksUntilDue(int32_t /*now*/) override { return due; }
  int32_t due;
};

// The next timed work: the caret's toggle (after 5 ticks), the blinkers' (after 10), a device
// waiting for the loop to be idle, or what an enabled device says of itself; the soonest wins.
// The caret case is checked against the pass itself: it toggles at that tick and not before.
TEST_F(KernelTest, TicksUntilDueIsTheSoonestTimedWork) {
  // The rows show a caret due after 6 ticks and a blinker after 11. With no timed work the answer
  // is a whole day. A disabled device does not count. A device with idle_interval 8 counts as due
  // after 9 ticks, not at its own answer of 1.
  constexpr uint16_t ON = DF_ENABLED | OF_AUTO_DELETE, OFF = OF_AUTO_DELETE;
  struct Case {
    const char* what;
    bool caret, blinker;
    uint16_t device;  // 0: none
    int32_t idle, own, want;
  };
  // clang-format off
  const Case cases[] = {
      {"nothing",                 false, false, 0,   0,  0, TICKS_PER_DAY},
      {"caret",                   true,  false, 0,   0,  0, 6},
      {"blinker",                 false, true,  0,   0,  0, 11},
      {"caret and blinker",       true,  true,  0,   0,  0, 6},
      {"device due",              false, true,  ON,  0,  3, 3},
      {"disabled device",         false, false, OFF, 0,  3, TICKS_PER_DAY},
      {"caret before idle wait",  true,  false, ON,  20, 1, 6},
      {"idle wait before own",    false, true,  ON,  8,  1, 9},
  };
  // clang-format on
  PROBE blinker("b", {0, 0, 1, 1});
  for (const Case& c : cases) {
    delete kernel;
    kernel = new KERNEL(16, 32);
    if (c.caret) kernel->PlaceCaret(10, 10, 0);
    if (c.blinker) kernel->AddBlinker(&blinker);
    if (c.device) kernel->AddDevice(new DUE_DEVICE(c.device, c.idle, c.own));
    EXPECT_EQ(kernel->TicksUntilDue(HostTicks()), c.want) << c.what;
  }
  // Checked against real passes: after 3 ticks, 3 remain. The caret is still undrawn at tick 5 and
  // drawn at tick 6, after which the next toggle is again 6 ticks away.
  delete kernel;
  kernel = new KERNEL(16, 32);
  kernel->PlaceCaret(10, 10, 0);
  HostAdvanceTicks(3);
  kernel->Poll(1);
  ASSERT_EQ(kernel->TicksUntilDue(HostTicks()), 3);
  HostAdvanceTicks(2);
  kernel->Poll(1);
  EXPECT_EQ(kernel->caret_drawn, 0);
  HostAdvanceTicks(1);
  kernel->Poll(1);
  EXPECT_EQ(kernel->caret_drawn, 1);
  EXPECT_EQ(kernel->TicksUntilDue(HostTicks()), 6);
}

// The idle hook records each wait and advances the virtual clock by the ticks asked for, so Run's
// waits are visible in the log.
TEST_F(KernelTest, RunWaitsOnlyWhenAPassFoundNothingAndKeepsTheOrder) {
  auto* d = new PROBE_DEVICE("d", 1);
  d->on_poll = [&] {
    if (d->polls == 3 || d->polls == 4) return POLL_ACTIVITY;
    if (d->polls == 8) kernel->Post(EV_QUIT, 0);
    return POLL_NOTHING;
  };
  kernel->AddDevice(d);
  // The hook is a captureless lambda paired with a null context pointer, so it reaches the list
  // through a static.
  static std::vector<int32_t> waits;
  waits.clear();
  HostHooks().idle = {[](void*, int32_t ticks) {
                        waits.push_back(ticks);
                        probe_log.push_back("idle");
                        HostAdvanceTicks(ticks);
                      },
                      nullptr};
  kernel->PlaceCaret(0, 10, 0);
  kernel->Run();
  // Polls 3 and 4 are busy, so the pass after them (5) ends its iteration without a wait; the
  // quit posted in poll 8 is dispatched in that pass, the last one.
  EXPECT_EQ(probe_log,
            (std::vector<std::string>{"d poll", "idle", "d poll", "idle", "d poll", "d poll",
                                      "d poll", "d poll", "idle", "d poll", "idle", "d poll"}));
  // Every wait asked is a single tick, although the caret's next toggle is further away.
  for (int32_t t : waits) EXPECT_EQ(t, 1);
}

// Every poll reports activity, yet the quit posted in poll 5 is dispatched in that same pass, and
// Run stops without a sixth poll.
TEST_F(KernelTest, RunEndsAfterQuitEvenWhileADeviceKeepsEveryPassBusy) {
  auto* finger = new PROBE_DEVICE("f", 1);
  finger->on_poll = [&] {
    if (finger->polls == 5) kernel->Post(EV_QUIT, 0);
    return POLL_ACTIVITY;  // a held finger reports on every poll
  };
  kernel->AddDevice(finger);
  EXPECT_EQ(kernel->Run(), 0);
  EXPECT_EQ(finger->polls, 5);
}

// Run with a modal window returns when the window closes (variant 0, no windows left). It also
// returns when another window opens above it (variant 1, where the modal keeps WF_MODAL and two
// windows remain). quit stays 0 in both cases.
TEST_F(KernelTest, RunWithAModalWindowReturnsWhenItLeavesTheTop) {
  for (int variant = 0; variant < 2; ++variant) {
    auto* modal = new TEST_WINDOW("m", {10, 10, 50, 50});
    auto* d = new PROBE_DEVICE("d", 1);
    d->on_poll = [&, modal, variant] {
      if (d->polls != 2) return POLL_NOTHING;
      if (variant == 0)
        kernel->PostCloseWindow(modal);
      else
        kernel->OpenWindow(new TEST_WINDOW("above", {0, 0, 5, 5}));
      return POLL_ACTIVITY;
    };
    kernel->AddDevice(d);
    kernel->Run(modal);
    EXPECT_EQ(kernel->quit, 0);
    if (variant == 0) {
      EXPECT_EQ(kernel->windows.Count(), 0);
    } else {
      EXPECT_TRUE(modal->flags & WF_MODAL);
      EXPECT_EQ(kernel->windows.Count(), 2);
    }
    // Takes d out before the next variant adds a new device.
    kernel->RemoveDevice(d);
  }
  EXPECT_EQ(kernel->PostCloseWindow(nullptr), 0);
}

}  // namespace

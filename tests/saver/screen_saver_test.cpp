// SCREEN_SAVER: when it starts, what keeps it away, how the first input removes it and still
// arrives, its start and stop requests and what it owns; then the real program's saver from a
// script.

#include "qor/saver/screen_saver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/platform/host.h"
#include "qor/saver/idle_notice.h"
#include "qor/saver/starfield.h"
#include "qor/window/window.h"
#include "tests/support/display_fixture.h"
#include "tests/support/pointer.h"
#include "tests/support/scratch.h"

using namespace qor;

namespace {

namespace fs = std::filesystem;

SCHEME saver_schemes[] = {
    {1, 15, 8, 3, 0, 0, 24},  // the desktop: a pattern
    {2, 15, 8, 2, 0, 0, 1},   // the pad: solid green
    {0, 0, 0, 0, 0, 0, 0},
};

// A device answering to the mouse's routing id, keeping what reaches it.
class MOUSE_PROBE : public EVENT_DEVICE {
 public:
  MOUSE_PROBE() : EVENT_DEVICE(ID_MOUSE) { flags |= DF_ENABLED; }
  int16_t HandleEvent(EVENT& event) override {
    codes.push_back(event.code);
    return 1;
  }
  std::vector<uint16_t> codes;
};

// A window that keeps the input that reaches it.
class PAD : public WINDOW {
 public:
  explicit PAD(const gRECT& r) : WINDOW(r) { scheme = the_kernel->GetScheme(2); }
  int16_t HandleEvent(EVENT& event) override {
    if (event.code == EV_KEY || event.code == EV_POINTER_BUTTON) {
      seen.push_back(event);
      return 1;
    }
    return WINDOW::HandleEvent(event);
  }
  std::vector<EVENT> seen;
};

// A saver window that counts its steps and tells when it is deleted.
class STEP_COUNTER : public WINDOW {
 public:
  explicit STEP_COUNTER(bool* deleted_flag) : deleted(deleted_flag) { rect = the_display->screen; }
  ~STEP_COUNTER() override {
    if (deleted) *deleted = true;
  }
  int16_t HandleEvent(EVENT& event) override {
    if (event.code == EV_SAVER_STEP) ++steps;
    return WINDOW::HandleEvent(event);
  }
  void Draw() override {
    the_display->SetPen(PATTERN_SOLID, 0, 0, nullptr);
    the_display->FillRect(rect, nullptr);
  }
  bool* deleted;
  int steps = 0;
};

// A window that keeps the values of the program's own events that reach it (idle notices).
class HOME_PAD : public WINDOW {
 public:
  explicit HOME_PAD(const gRECT& r) : WINDOW(r) {}
  int16_t HandleEvent(EVENT& event) override {
    if (IsAppEventCode(event.code)) notices.push_back(event.value);
    return WINDOW::HandleEvent(event);
  }
  std::vector<int16_t> notices;
};

class ScreenSaverTest : public SurfaceFixture {
 protected:
  void SetUp() override {
    SurfaceFixture::SetUp();
    Start(12, 0, 0);
  }
  void TearDown() override {
    Stop();
    SurfaceFixture::TearDown();
  }

  // A desktop, a pad, a mouse probe and a saver of `seconds` with a star field (or a step
  // counter), on a clock set to the given time.
  void Start(int16_t hour, int16_t minute, int16_t second, int16_t seconds = 60,
             bool counting = false) {
    HostUseVirtualClock(hour, minute, second, 2024, 5, 1);
    kit_surface = nullptr;
    kernel = new KERNEL(16, 32);
    kernel->schemes = saver_schemes;
    display = new KIT_DISPLAY(KIT_ON_SURFACE{&surface});
    kernel->SetDisplay(display);
    auto* desktop = new WINDOW;
    desktop->flags = WF_BACKGROUND | OF_AUTO_DELETE | WF_OPAQUE;
    desktop->scheme = kernel->GetScheme(1);
    kernel->OpenWindow(desktop);
    pad = new PAD({100, 100, 300, 200});
    kernel->OpenWindow(pad);
    mouse = new MOUSE_PROBE;
    kernel->AddDevice(mouse);
    counter_deleted = false;
    counter = counting ? new STEP_COUNTER(&counter_deleted) : nullptr;
    saver =
        new SCREEN_SAVER(seconds, counter ? static_cast<WINDOW*>(counter) : new STARFIELD(50, 25));
    kernel->AddDevice(saver);
  }
  void Stop() {
    delete kernel;
    kernel = nullptr;
    kit_surface = saved_surface;
  }

  // Ticks of virtual time, the loop running until it settles after each.
  void Idle(int32_t ticks) {
    for (int32_t i = 0; i < ticks; ++i) {
      HostAdvanceTicks(1);
      Settle();
    }
  }
  void Settle() { ::Settle(*kernel); }
  void PostInput(uint16_t code) {
    EVENT e;
    e.target_id = ID_KERNEL;
    e.code = code;
    e.value = 1;
    e.x = 150;
    e.y = code == EV_KEY ? int16_t('a') : int16_t(150);  // a key's character travels in y
    kernel->PostEvent(e);
  }
  bool Shown() const {
    return kernel->windows.Count() &&
           kernel->windows.At(kernel->windows.Count() - 1) == saver->saver;
  }
  KERNEL* kernel = nullptr;
  KIT_DISPLAY* display = nullptr;
  PAD* pad = nullptr;
  MOUSE_PROBE* mouse = nullptr;
  SCREEN_SAVER* saver = nullptr;
  STEP_COUNTER* counter = nullptr;
  bool counter_deleted = false;
};

TEST_F(ScreenSaverTest, DeviceFieldsAndTimeout) {
  EXPECT_EQ(saver->id, ID_SCREEN_SAVER);
  EXPECT_EQ(saver->type_id, 64104);
  EXPECT_EQ(saver->flags, 0x1003);
  EXPECT_EQ(saver->poll_divider, 0);
  EXPECT_EQ(saver->timeout, 1140);
  EXPECT_EQ(saver->idle_since, kernel->now);
  EXPECT_EQ(saver->active, 0);
  // The window is the saver's to keep: closing it must not delete it.
  EXPECT_EQ(saver->saver->flags & OF_AUTO_DELETE, 0);
  const struct {
    int16_t seconds;
    int32_t ticks;
  } cases[] = {{1, 19}, {0, 0}, {3600, 68400}, {32767, 622573}};
  for (const auto& c : cases) {
    SCREEN_SAVER s(c.seconds, nullptr);
    EXPECT_EQ(s.timeout, c.ticks) << c.seconds;
  }
}

// More than the timeout: 1141 idle ticks for a minute, also when midnight falls in between.
TEST_F(ScreenSaverTest, StartsAfterMoreThanTheIdleTimeAlsoAcrossMidnight) {
  const int16_t starts[][3] = {{12, 0, 0}, {23, 59, 30}};
  for (const auto& at : starts) {
    Stop();
    Start(at[0], at[1], at[2]);
    const auto before = Snapshot();
    Idle(1140);
    EXPECT_FALSE(Shown()) << at[0];
    EXPECT_EQ(saver->active, 0);
    EXPECT_EQ(Snapshot(), before);
    Idle(1);
    EXPECT_TRUE(Shown()) << at[0];
    EXPECT_EQ(saver->active, 1);
    // The mouse was told to hide its pointer.
    EXPECT_EQ(mouse->codes, std::vector<uint16_t>{EV_POINTER_SUSPEND}) << at[0];
  }
  EXPECT_LT(HostTicks(), 1000);  // the second run did pass midnight
}

// Only the event queue counts: an event restarts the idle time, a deferred one does not.
TEST_F(ScreenSaverTest, QueuedEventsKeepTheScreenAwake) {
  Idle(1000);
  PostInput(EV_KEY);
  Settle();
  Idle(1140);
  EXPECT_FALSE(Shown());
  Idle(1);
  EXPECT_TRUE(Shown());

  Stop();
  Start(12, 0, 0);
  Idle(1000);
  EVENT deferred;
  deferred.target_id = 60000;  // nobody
  deferred.code = EV_CLOCK_TICK;
  kernel->PostDeferred(deferred);
  Idle(141);
  EXPECT_TRUE(Shown());
}

// The touch or key that wakes the screen closes the saver in the same pass and then reaches the
// window under it; the screen comes back exactly as it was.
TEST_F(ScreenSaverTest, FirstTouchOrKeyRemovesItAndIsDelivered) {
  for (uint16_t code : {EV_KEY, EV_POINTER_BUTTON}) {
    Stop();
    Start(12, 0, 0);
    const auto before = Snapshot();
    Idle(1141);
    ASSERT_TRUE(Shown());
    EXPECT_NE(Snapshot(), before);
    PostInput(code);
    kernel->Poll(1);
    EXPECT_FALSE(Shown()) << code;
    EXPECT_EQ(saver->active, 0);
    ASSERT_EQ(pad->seen.size(), 1u) << code;
    EXPECT_EQ(pad->seen[0].code, code);
    EXPECT_EQ(Snapshot(), before) << code;
    Settle();
    EXPECT_EQ(mouse->codes, (std::vector<uint16_t>{EV_POINTER_SUSPEND, EV_POINTER_RESUME}));
    // And the idle time starts again from the input.
    Idle(1140);
    EXPECT_FALSE(Shown());
    Idle(1);
    EXPECT_TRUE(Shown());
  }
}

// One step a polling pass while shown, and a step is not activity.
TEST_F(ScreenSaverTest, StepsOncePerPassWhileShown) {
  Stop();
  Start(12, 0, 0, 1, true);
  Idle(19);
  EXPECT_FALSE(Shown());
  Idle(1);
  ASSERT_TRUE(Shown());
  const int first = counter->steps;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(kernel->Poll(1), 0);
  EXPECT_EQ(counter->steps, first + 5);
  EXPECT_EQ(saver->idle_since, kernel->now);
  Stop();
  EXPECT_TRUE(counter_deleted);
  Start(12, 0, 0);
}

TEST_F(ScreenSaverTest, StartAndStopRequests) {
  EVENT start, stop;
  start.code = EV_SAVER_START;
  stop.code = EV_SAVER_STOP;

  EXPECT_EQ(saver->HandleEvent(stop), 1);  // not shown: nothing
  EXPECT_FALSE(Shown());

  PostInput(EV_KEY);  // something waiting: no start
  EXPECT_EQ(saver->HandleEvent(start), 1);
  EXPECT_FALSE(Shown());
  Settle();

  // Through the queue, as an application would ask: the request itself is out of the queue by
  // the time it is handled.
  kernel->Post(EV_SAVER_START, 0, ID_SCREEN_SAVER);
  kernel->Poll(1);
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(mouse->codes.empty());  // the pointer is not suspended on this road

  EXPECT_EQ(saver->HandleEvent(start), 1);  // already shown: still one window
  EXPECT_EQ(kernel->windows.Count(), 3);

  EXPECT_EQ(saver->HandleEvent(stop), 1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(saver->active, 0);
  Settle();
  EXPECT_TRUE(mouse->codes.empty());
}

// The window is reused for every showing and deleted with the device; a device removed while
// its window is up takes the window off the screen first.
TEST_F(ScreenSaverTest, OwnsItsWindowThroughManyShowings) {
  Stop();
  Start(12, 0, 0, 1, true);
  for (int round = 0; round < 3; ++round) {
    Idle(20);
    ASSERT_TRUE(Shown()) << round;
    PostInput(EV_KEY);
    Settle();
    ASSERT_FALSE(Shown()) << round;
  }
  EXPECT_FALSE(counter_deleted);
  Idle(20);
  ASSERT_TRUE(Shown());
  kernel->RemoveDevice(saver);
  EXPECT_TRUE(counter_deleted);
  EXPECT_EQ(kernel->windows.Count(), 2);
  EXPECT_EQ(kernel->windows.At(1), pad);
  Settle();
  // A saver without a window never starts.
  SCREEN_SAVER* bare = new SCREEN_SAVER(0, nullptr);
  kernel->AddDevice(bare);
  Idle(5);
  EXPECT_EQ(bare->active, 0);
  EVENT start;
  start.code = EV_SAVER_START;
  bare->HandleEvent(start);
  EXPECT_EQ(bare->active, 0);
  Stop();
  Start(12, 0, 0);
}

// The kernel knows the saver's window while it shows, and forgets it when the saver closes or
// leaves with its window up. An idle notice handed while it shows goes to the window under it.
TEST_F(ScreenSaverTest, TheKernelKnowsTheShownSaverAndTheIdleNoticeGoesUnderIt) {
  Stop();
  Start(12, 0, 0, 1, true);  // shows after 20 idle ticks
  auto* home = new HOME_PAD({0, 0, 50, 50});
  kernel->OpenWindow(home);
  kernel->AddDevice(new IDLE_NOTICE(2, FIRST_APP_EVENT_CODE));  // after 39 ticks without input
  Idle(20);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(kernel->SaverWindow(), saver->saver);
  EXPECT_TRUE(home->notices.empty());
  Idle(19);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(home->notices, std::vector<int16_t>{2});

  PostInput(EV_KEY);
  Settle();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(kernel->SaverWindow(), nullptr);
  Idle(20);
  ASSERT_EQ(kernel->SaverWindow(), saver->saver);
  kernel->RemoveDevice(saver);
  EXPECT_EQ(kernel->SaverWindow(), nullptr);
  Stop();
  Start(12, 0, 0);
}

// ---- The real program ----

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A minute without input brings up the star field over the main window; it moves; the first
// touch removes it and lands on the button under it (Exit, which ends the run).
TEST(ScreenSaverProgram, StarFieldAfterAMinuteAndTheWakingTouchIsDelivered) {
  const char* build = std::getenv("QOR_BUILD_DIR");
  const SCRATCH_FOLDER scratch("qor_screen_saver_program");
  const fs::path& dir = scratch.dir;
  ASSERT_FALSE(dir.empty());
  const auto at = [&](const char* name) { return (dir / name).string(); };
  std::ofstream(at("script.txt")) << "wait 1140\n"
                                  << "dump " << at("before.txt") << "\n"
                                  << "wait 1\n"
                                  << "dump " << at("shown.txt") << "\n"
                                  << "shot " << at("s1.png") << "\n"
                                  << "wait 10\n"
                                  << "shot " << at("s2.png") << "\n"
                                  << "touch 245 120\n"  // Exit, under the stars
                                  << "lift\n"
                                  << "wait 2\n"
                                  << "dump " << at("after.txt") << "\n";
  const std::string command = "cd '" + std::string(build ? build : ".") +
                              "' && ./qordemo -headless -script='" + at("script.txt") +
                              "' -dump='" + at("end.txt") + "' MOUSE=ELO >/dev/null 2>'" +
                              at("err.txt") + "'; echo $? >'" + at("status.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Exit ends the run on the press; the dump after it cannot be made, and the run says so.
  EXPECT_EQ(std::stoi(ReadText(at("status.txt"))), 2);
  EXPECT_EQ(ReadText(at("err.txt")), "script:9: the program ended before this line could run\n");
  EXPECT_EQ(ReadText(at("before.txt")).find("STARFIELD"), std::string::npos);
  const std::string shown = ReadText(at("shown.txt"));
  EXPECT_NE(shown.find("\nSTARFIELD 0,0,640,480\n"), std::string::npos) << shown;
  // The stars moved between the two shots.
  const std::string s1 = ReadText(at("s1.png")), s2 = ReadText(at("s2.png"));
  EXPECT_FALSE(s1.empty());
  EXPECT_NE(s1, s2);
  // The touch reached Exit: the run ended before the last dump, with the saver gone.
  EXPECT_FALSE(fs::exists(at("after.txt")));
  const std::string end = ReadText(at("end.txt"));
  EXPECT_EQ(end.find("STARFIELD"), std::string::npos);
  EXPECT_NE(end.find("MAIN_WINDOW"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace

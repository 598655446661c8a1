/*
 * Checks how the headless backend starts and stops. Select feeds command-line switches through
 * ReadSwitches into options, and Start hands options.Request() with a display code to
 * StartBackend. Each test expects StopBackend to clear the surface, host, idle hook, touch vector
 * and virtual clock that a start installs. TearDown stops the backend after every test, so none
 * starts with one left running.
 */
#include "qor/platform/headless_backend.h"

#include <gtest/gtest.h>

#include "qor/app/command_line.h"
#include "qor/kit/driver.h"
#include "qor/kit/surface.h"
#include "qor/platform/backend.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/touch.h"
#include "tests/support/qor_test.h"

using namespace qor;

namespace {

class HeadlessStart : public QOR_TEST {
 protected:
  void TearDown() override {
    // This runs even when an assertion ended the test early; stopping twice is harmless.
    StopBackend();
    QOR_TEST::TearDown();
  }
  void Select(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{"qordemo"};
    argv.insert(argv.end(), args.begin(), args.end());
    int16_t display = KIT_DRIVER_NONE, mouse = 0;
    // The display and mouse values read back are not used; a nonzero result fails the test and
    // shows options.error.
    ASSERT_EQ(ReadSwitches(static_cast<int>(argv.size()), argv.data(), options, display, mouse), 0)
        << options.error;
  }
  int16_t Start(int16_t display_code) { return StartBackend(display_code, options.Request()); }
  COMMAND_LINE_OPTIONS options;
};

TEST_F(HeadlessStart, StartsEverythingAndStopUndoesIt) {
  Select({"-headless", "-size=320x200", "-time=23:59:50", "-date=2026-12-31"});
  KeyBufferPut(KEY_ESC);  // left over from before: a new run starts empty
  ASSERT_EQ(Start(KIT_DRIVER_HEADLESS), 0);
  ASSERT_NE(kit_surface, nullptr);
  EXPECT_EQ(kit_surface->Width(), 320);
  EXPECT_EQ(kit_surface->Height(), 200);
  EXPECT_NE(kit_host, nullptr);
  EXPECT_FALSE(HostHooks().pump);
  EXPECT_TRUE(HostHooks().idle);
  EXPECT_EQ(GetTouchVector(HOST_TOUCH_VECTOR), &HostTouchPanel());
  EXPECT_EQ(KeyBufferCount(), 0);
  ASSERT_TRUE(HostClockIsVirtual());
  WALL_TIME t = HostTime();
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 59);
  EXPECT_EQ(t.second, 50);
  EXPECT_EQ(t.day, 31);
  // A second start while the backend runs is refused, and the running one stays.
  EXPECT_EQ(Start(KIT_DRIVER_HEADLESS), KIT_ERROR_STARTED);

  // The idle wait lets virtual time pass; ten 5 ms waits are exactly 50 ms.
  const int32_t before = HostTicks();
  HostIdle(2);
  EXPECT_EQ(HostTicks(), before + 2);
  for (int i = 0; i < 10; ++i) kit_host->Wait(5);
  t = HostTime();
  EXPECT_EQ(t.second, 50);
  EXPECT_EQ(t.hundredths, 15);  // 2 ticks = 109.9 ms, + 50 ms
  HostIdle(10 * 182);           // 10 s: into the new year
  EXPECT_EQ(HostTime().year, 2027);

  StopBackend();
  EXPECT_EQ(kit_surface, nullptr);
  EXPECT_EQ(kit_host, nullptr);
  EXPECT_FALSE(HostHooks().idle);
  EXPECT_EQ(GetTouchVector(HOST_TOUCH_VECTOR), nullptr);
  EXPECT_FALSE(HostClockIsVirtual());
  StopBackend();  // harmless twice
}

TEST_F(HeadlessStart, DefaultsAndRefusals) {
  Select({"-headless"});
  // An unknown display code is refused with nothing installed, and a later start with the headless
  // code still succeeds.
  EXPECT_EQ(Start(99), KIT_ERROR_DRIVER);
  EXPECT_EQ(kit_surface, nullptr);
  EXPECT_EQ(kit_host, nullptr);
  ASSERT_EQ(Start(KIT_DRIVER_HEADLESS), 0);
  EXPECT_EQ(kit_surface->Width(), KIT_DEFAULT_WIDTH);
  EXPECT_EQ(kit_surface->Height(), KIT_DEFAULT_HEIGHT);
  const WALL_TIME t = HostTime();
  EXPECT_EQ(t.hour, KIT_DEFAULT_HOUR);
  EXPECT_EQ(t.year, KIT_DEFAULT_YEAR);
  EXPECT_EQ(t.month, KIT_DEFAULT_MONTH);
  EXPECT_EQ(t.day, KIT_DEFAULT_DAY);
  // A touch through the installed vector reaches the host panel.
  HostTouchPanel().Touch(20, 30);
  TOUCH_REGS regs;
  // The vector's answer comes back in the same registers: ax 1, with the touched point in bx and
  // cx.
  regs.ax = 8;
  ASSERT_TRUE(CallTouchVector(HOST_TOUCH_VECTOR, regs));
  EXPECT_EQ(regs.ax, 1);
  EXPECT_EQ(regs.bx, 20);
  EXPECT_EQ(regs.cx, 30);
}

TEST_F(HeadlessStart, WaitSleepsOnTheMachinesClock) {
  HEADLESS_BACKEND backend;
  // The backend here is built directly, without StartBackend, and uses the real clock, so Wait
  // truly sleeps. The bound is 29 ms rather than 30.
  HostUseRealClock();
  const auto start = std::chrono::steady_clock::now();
  backend.Wait(30);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(29));
}

}  // namespace

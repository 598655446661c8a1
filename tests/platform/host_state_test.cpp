#include "qor/platform/host_state.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "qor/platform/calibration.h"
#include "qor/platform/directory.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/rotation.h"
#include "qor/platform/stop_signals.h"
#include "qor/platform/touch.h"

using namespace qor;

namespace {

// Every piece of the host's state changed, then one reset: all of it is as a fresh process has
// it.
TEST(HostState, OneResetPutsEverythingBack) {
  static int pumped = 0;
  HostUseVirtualClock(9, 30, 0, 2025, 6, 1);
  KeyBufferPut(KEY_ESC);
  KeySetShiftState(3);
  SetTouchVector(HOST_TOUCH_VECTOR, &HostTouchPanel());
  HostTouchPanel().Touch(10, 20, true);
  NoteHostPanelReading(0.5, 0.5);
  SetHostRotation(90);
  CALIBRATION skewed;
  skewed.m[2] = 0.25;
  SetHostCalibration(skewed);
  ASSERT_EQ(SetDriveMapping('D', "/tmp"), 1);
  ASSERT_EQ(DosSetCurrentDrive(4), 1);
  HostHooks().pump = {[](void*) { ++pumped; }, nullptr};
  HostHooks().idle = {[](void*, int32_t) {}, nullptr};
  HostHooks().input = {[](void*, const HOST_INPUT&) {}, nullptr};
  HostHooks().quit = {[](void*) {}, nullptr};
  struct sigaction before {};
  sigaction(SIGHUP, nullptr, &before);
  HostCatchStopSignals();
  std::raise(SIGHUP);
  ASSERT_EQ(HostStopSignal(), SIGHUP);

  HostReset();

  EXPECT_FALSE(HostClockIsVirtual());
  EXPECT_EQ(KeyBufferCount(), 0);
  EXPECT_EQ(KeyShiftState(), 0);
  EXPECT_EQ(GetTouchVector(HOST_TOUCH_VECTOR), nullptr);
  EXPECT_FALSE(HostTouchPanel().Touching());
  EXPECT_TRUE(PanelReadings().empty());
  EXPECT_EQ(HostRotation(), 0);
  EXPECT_TRUE(HostCalibration().IsIdentity());
  EXPECT_EQ(DriveMapping(4), nullptr);
  EXPECT_STREQ(DriveMapping(3), "/");
  EXPECT_EQ(DosCurrentDrive(), 3);
  EXPECT_FALSE(HostHooks().pump);
  EXPECT_FALSE(HostHooks().idle);
  EXPECT_FALSE(HostHooks().input);
  EXPECT_FALSE(HostHooks().quit);
  EXPECT_EQ(HostStopSignal(), 0);
  EXPECT_FALSE(HostTakeStopRequest());
  HostPump();
  EXPECT_EQ(pumped, 0);
  // The stop signals are no longer caught: SIGHUP is handled as it was before.
  struct sigaction now {};
  sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, before.sa_handler);
}

// Links chain hooks: each new one passes on to the one it replaced and puts it back when it is
// removed, in any order; a hook installed over a removed one stays.
TEST(HostState, HookLinksChainAndPutBack) {
  HostReset();
  static std::string calls;
  calls.clear();
  auto hook = [](char name) {
    return HOST_PUMP_HOOK{[](void* c) { calls += *static_cast<char*>(c); },
                          new char(name)};  // freed below
  };
  const HOST_PUMP_HOOK a = hook('a'), b = hook('b'), c = hook('c');
  HostHooks().pump = a;
  {
    HOOK_LINK<HOST_PUMP_HOOK> first, second;
    first.Install(HostHooks().pump, b);
    EXPECT_EQ(first.Previous(), a);
    second.Install(HostHooks().pump, c);
    EXPECT_EQ(second.Previous(), b);
    HostPump();
    EXPECT_EQ(calls, "c");
    first.Remove();  // not on top: the newer hook stays
    EXPECT_EQ(HostHooks().pump, c);
    EXPECT_FALSE(first.Installed());
    second.Remove();
    EXPECT_EQ(HostHooks().pump, b);
    second.Install(HostHooks().pump, c);
  }  // a link removes itself when it goes
  EXPECT_EQ(HostHooks().pump, b);
  for (const HOST_PUMP_HOOK& h : {a, b, c}) delete static_cast<char*>(h.context);
  HostReset();
}

}  // namespace

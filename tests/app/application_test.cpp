// APPLICATION: the start-up any program gets, its fonts, its pointer choice and its early ends.

#include "qor/app/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "qor/display/kit_display.h"
#include "qor/input/elodev.h"
#include "qor/input/keyboard.h"
#include "qor/input/mouse_device.h"
#include "qor/input/timer.h"
#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "qor/saver/screen_saver.h"
#include "tests/demo/demo_fixture.h"

using namespace qor;

namespace {

// A device of the app's own, to see where add_devices puts it in the polling order.
class APP_DEVICE : public EVENT_DEVICE {
 public:
  APP_DEVICE() : EVENT_DEVICE(FIRST_APP_EVENT_CODE) {}
  int16_t HandleEvent(EVENT&) override { return 0; }
  int16_t Poll() override { return 0; }
};

// The kinds of the kernel's devices in polling order: M mouse, E touch screen, K keyboard,
// T timer, A the app's device, S screen saver.
std::string DeviceKinds(KERNEL& kernel) {
  std::string kinds;
  for (int16_t i = 0; i < kernel.devices.Count(); ++i) {
    EVENT_DEVICE* d = kernel.devices.At(i);
    kinds += dynamic_cast<MOUSE_DEVICE*>(d)   ? 'M'
             : dynamic_cast<ELODEV*>(d)       ? 'E'
             : dynamic_cast<KEYBOARD*>(d)     ? 'K'
             : dynamic_cast<TIMER*>(d)        ? 'T'
             : dynamic_cast<APP_DEVICE*>(d)   ? 'A'
             : dynamic_cast<SCREEN_SAVER*>(d) ? 'S'
                                              : '?';
  }
  return kinds;
}

}  // namespace

TEST(Application, PointerChoiceAppDevicesAndSaverInPollingOrder) {
  struct Case {
    ARGS args;
    POINTER_CHOICE pointer;
    int16_t saver_seconds;
    const char* kinds;
  };
  Case cases[] = {
      {{"app"}, POINTER_CHOICE::FROM_ARGUMENTS, 0, "MKTA"},
      {{"app", "-headless"}, POINTER_CHOICE::FROM_ARGUMENTS, 0, "KTA"},
      {{"app", "-headless", "MOUSE=ELO"}, POINTER_CHOICE::FROM_ARGUMENTS, 60, "EKTAS"},
      {{"app", "-headless"}, POINTER_CHOICE::TOUCH, 0, "EKTA"},
      {{"app", "-headless", "MOUSE=ELO"}, POINTER_CHOICE::NONE, 0, "KTA"},
      {{"app", "-headless"}, POINTER_CHOICE::MOUSE, 0, "MKTA"},
  };
  for (Case& c : cases) {
    APPLICATION_OPTIONS options;
    options.pointer = c.pointer;
    options.saver_seconds = c.saver_seconds;
    options.add_devices = [](KERNEL& kernel) { kernel.AddDevice(new APP_DEVICE); };
    APPLICATION app(c.args.argc(), c.args.argv(), options);
    ASSERT_TRUE(app.Ready());
    EXPECT_EQ(DeviceKinds(*app.Kernel()), c.kinds) << c.args[c.args.argc() - 1];
    // The desktop is open under everything, in the standard table's desktop scheme.
    ASSERT_EQ(app.Kernel()->windows.Count(), 1);
    EXPECT_EQ(app.Kernel()->windows.At(0), app.Desktop());
    EXPECT_EQ(app.Desktop()->scheme->id, SCHEME_DESKTOP);
    // The kernel has its own copy of the table, to change as the program runs.
    EXPECT_NE(app.Kernel()->schemes, standard_schemes);
    EXPECT_TRUE(app.Kernel()->flags & KF_OWNS_SCHEMES);
    EXPECT_EQ(std::memcmp(app.Kernel()->schemes, standard_schemes, sizeof standard_schemes), 0);
  }
}

TEST(Application, FontsFoundOnThePathAndAMissingOneNamed) {
  SCRATCH scratch;
  fs::copy_file(BuildDir() / "SYSTEM64.FNT", scratch / "ONLYHERE.FNT");
  setenv("QOR_FONT_PATH", ("/nonexistent:" + scratch.dir.string()).c_str(), 1);
  ARGS args{"app", "-headless"};
  APPLICATION_OPTIONS options;
  options.fonts = {"SYSTEM96.FNT", "NOSUCH.FNT", "ONLYHERE.FNT"};
  ::testing::internal::CaptureStderr();
  APPLICATION app(args.argc(), args.argv(), options);
  const std::string err = ::testing::internal::GetCapturedStderr();
  unsetenv("QOR_FONT_PATH");
  ASSERT_TRUE(app.Ready());
  // A font that did not load is 0 and takes no number.
  EXPECT_EQ(app.Font(0), 1);
  EXPECT_EQ(app.Font(1), 0);
  EXPECT_EQ(app.Font(2), 2);
  EXPECT_EQ(app.Font(3), 0);
  EXPECT_NE(err.find("font NOSUCH.FNT not found in " + scratch.dir.string()), std::string::npos)
      << err;
  EXPECT_EQ(err.find("ONLYHERE"), std::string::npos) << err;
  EXPECT_EQ(app.LoadFont("also-missing/X.FNT"), 0);
}

TEST(Application, EndsEarlyWithAStatusAndRunsNothing) {
  struct Case {
    ARGS args;
    int status;
    const char* out;
    const char* err;
  };
  Case cases[] = {
      {{"/usr/bin/counter", "-help"}, 0, "Usage: counter [switches]", ""},
      {{"counter", "-headless", "-bogus"}, EXIT_USAGE, "", "counter: unknown switch \"-bogus\""},
      {{"counter", "-headless", "-script=/nonexistent/x"}, EXIT_USAGE, "", "/nonexistent/x"},
      {{"counter", "-headless", "-size=9999x10"}, EXIT_USAGE, "", "-size"},
  };
  for (Case& c : cases) {
    APPLICATION_OPTIONS options;
    options.usage = "Counts taps.";
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    APPLICATION app(c.args.argc(), c.args.argv(), options);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(app.Ready()) << c.args[1];
    EXPECT_EQ(app.Status(), c.status) << c.args[1];
    EXPECT_NE(out.find(c.out), std::string::npos) << out;
    EXPECT_NE(err.find(c.err), std::string::npos) << err;
    EXPECT_EQ(app.Run(), c.status);
    app.Open(new WINDOW(gRECT{0, 0, 10, 10}));  // deleted: nothing to open it in
  }
}

TEST(Application, AHeadlessRunWithAScriptEndsAndWritesItsDump) {
  SCRATCH scratch;
  WriteFile(scratch / "run.txt", "touch 300 200\nlift\nwait 5\n");
  ARGS args{"app", "-headless", "MOUSE=ELO", "-script=" + (scratch / "run.txt").string(),
            "-dump=" + (scratch / "end.txt").string()};
  APPLICATION app(args.argc(), args.argv(), {.title = "Test"});
  ASSERT_TRUE(app.Ready());
  app.Open(new WINDOW(gRECT{10, 10, 200, 100}));
  EXPECT_EQ(app.Run(), 0);
  EXPECT_FALSE(app.Ready());
  const std::string dump = ReadText(scratch / "end.txt");
  EXPECT_EQ(dump.rfind("WINDOW 0,0,640,480", 0), 0u) << dump;
  EXPECT_NE(dump.find("\nWINDOW 10,10,200,100"), std::string::npos) << dump;
}

// A program made for a panel mounted turned says so in its options; -rotate= still decides.
TEST(Application, TheProgramsRotationUnlessTheCommandLineNamesOne) {
  struct Case {
    int16_t rotation;
    ARGS args;
    int16_t width, height;  // 0: the program does not start
  };
  Case cases[] = {
      {90, {"kiosk", "-headless"}, 480, 640},
      {270, {"kiosk", "-headless", "-rotate=0"}, 640, 480},
      {0, {"kiosk", "-headless", "-rotate=90"}, 480, 640},
      {45, {"kiosk", "-headless"}, 0, 0},
  };
  for (Case& c : cases) {
    APPLICATION_OPTIONS options;
    options.rotation = c.rotation;
    ::testing::internal::CaptureStderr();
    APPLICATION app(c.args.argc(), c.args.argv(), options);
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (c.width == 0) {
      EXPECT_FALSE(app.Ready());
      EXPECT_EQ(app.Status(), EXIT_USAGE);
      EXPECT_NE(err.find("the program's rotation 45 is not 0, 90, 180 or 270"), std::string::npos)
          << err;
      continue;
    }
    ASSERT_TRUE(app.Ready()) << err;
    EXPECT_EQ(app.Width(), c.width) << c.rotation;
    EXPECT_EQ(app.Height(), c.height) << c.rotation;
    EXPECT_EQ(app.Run(), 0);
  }
}

namespace {

constexpr uint16_t GO_HOME = FIRST_APP_EVENT_CODE + 7;

// What a kiosk's start screen saw: its idle notices and the presses that reached it.
struct KIOSK_LOG {
  std::vector<int16_t> notices;  // their values
  std::vector<int32_t> notice_ticks;
  int presses = 0;
};

class KIOSK_PAD : public PAD {
 public:
  KIOSK_PAD(const gRECT& r, KIOSK_LOG& log) : PAD(r), seen(log) {}
  int16_t HandleEvent(EVENT& event) override {
    if (event.code == GO_HOME) {
      seen.notices.push_back(event.value);
      seen.notice_ticks.push_back(the_kernel->now);
      return 1;
    }
    if (event.code == EV_POINTER_BUTTON && event.value == 1) ++seen.presses;
    return PAD::HandleEvent(event);
  }
  KIOSK_LOG& seen;
};

// A kiosk's session: the idle notice once per quiet spell, Esc that does not end the program,
// and the touch that wakes the screen saver waking it only; the time since the last input.
// The same run without the kiosk settings lets the waking touch through and Esc end the run.
TEST(Application, KioskSessions) {
  SCRATCH scratch;
  const fs::path script = scratch / "kiosk.script";
  WriteFile(script,
            "wait 600\n"     // 33 s: one notice at 30 s
            "key Esc\n"      // input: the next notice is 30 s after it
            "wait 1300\n"    // a notice, then the saver at 60 s
            "touch 50 50\n"  // wakes the screen
            "wait 2\n"
            "touch 52 50\n"
            "lift\n"
            "touch 50 50\n"  // a press on the pad
            "lift\n"
            "wait 5\n");
  for (const bool kiosk : {true, false}) {
    SCOPED_TRACE(kiosk ? "kiosk" : "defaults");
    ARGS args({"app", "-headless", "-script=" + script.string(), "MOUSE=ELO"});
    APPLICATION_OPTIONS options;
    options.saver_seconds = 60;
    options.idle_seconds = 30;
    options.idle_code = GO_HOME;
    if (kiosk) options.wake_touch_acts = options.esc_quits = KIOSK_CHOICE::OFF;
    APPLICATION app(args.argc(), args.argv(), options);
    ASSERT_TRUE(app.Ready());
    KIOSK_LOG log;
    app.Open(new KIOSK_PAD(gRECT{0, 0, 200, 200}, log));
    ::testing::internal::CaptureStderr();
    const int status = app.Run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (!kiosk) {
      // Esc ended the run with the script still to come.
      EXPECT_EQ(status, 2);
      EXPECT_NE(err.find("script:3: the program ended before"), std::string::npos) << err;
      ASSERT_EQ(log.notices.size(), 1u);
      continue;
    }
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err, "");
    ASSERT_EQ(log.notices.size(), 2u);
    EXPECT_EQ(log.notices[0], 30);
    // 30 s of 19 ticks after the start, and after the key 600 ticks later.
    EXPECT_EQ(Elapsed(log.notice_ticks[1], log.notice_ticks[0]), 600);
    EXPECT_EQ(log.presses, 1);  // the waking touch reached nothing
  }
}

// Without the kiosk settings the waking touch goes on to the window under the saver.
TEST(Application, TheWakingTouchActsByDefault) {
  SCRATCH scratch;
  const fs::path script = scratch / "wake.script";
  WriteFile(script, "wait 1200\ntouch 50 50\nlift\nwait 5\n");
  ARGS args({"app", "-headless", "-script=" + script.string(), "MOUSE=ELO"});
  APPLICATION_OPTIONS options;
  options.saver_seconds = 60;
  APPLICATION app(args.argc(), args.argv(), options);
  ASSERT_TRUE(app.Ready());
  KIOSK_LOG log;
  app.Open(new KIOSK_PAD(gRECT{0, 0, 200, 200}, log));
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(log.presses, 1);
  EXPECT_TRUE(log.notices.empty());
}

// The time since the last input: input of any kind sets it back, other events do not.
TEST(Application, InputIdleTicksCountsFromTheLastInput) {
  ARGS args({"app", "-headless"});
  APPLICATION app(args.argc(), args.argv());
  ASSERT_TRUE(app.Ready());
  KERNEL& kernel = *app.Kernel();
  kernel.Post(EV_KEY, 0);
  kernel.Poll(1);
  EXPECT_EQ(kernel.InputIdleTicks(), 0);
  HostAdvanceTicks(40);
  kernel.Poll(1);
  EXPECT_EQ(kernel.InputIdleTicks(), 40);
  kernel.Post(EV_REDRAW, 0);
  kernel.Poll(1);
  EXPECT_EQ(kernel.InputIdleTicks(), 40);
  kernel.Post(EV_POINTER_MOVE, 0);
  kernel.Poll(1);
  EXPECT_EQ(kernel.InputIdleTicks(), 0);
}

}  // namespace

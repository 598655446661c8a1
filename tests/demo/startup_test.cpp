/*
 * Starts the demonstration program through StartUp with different argument lists and checks what
 * it builds: the devices the kernel polls, which device is the display's pointer, the kernel's
 * scheme table, the desktop window, the font numbers, early exits with their status and messages,
 * and drive mappings. Each test fills a fresh QOR_PROGRAM and ends with ShutDown, so the next
 * StartUp begins from nothing. The kernel's device list is turned into a string of letters so that
 * a whole polling order can be compared in one step.
 */
#include "demo/startup.h"

#include <cstring>

#include "pos/menu_manager.h"
#include "pos/ticket_manager.h"
#include "qor/display/kit_display.h"
#include "qor/input/elodev.h"
#include "qor/input/keyboard.h"
#include "qor/input/mouse_device.h"
#include "qor/input/timer.h"
#include "qor/platform/directory.h"
#include "qor/platform/touch.h"
#include "qor/saver/screen_saver.h"
#include "tests/demo/demo_fixture.h"

using namespace qor;

namespace {

// The kinds of the kernel's devices in polling order: M mouse, E touch screen, K keyboard,
// T timer, m and t the point-of-sale menu and ticket managers, S screen saver, ? anything else.
std::string DeviceKinds(KERNEL& kernel) {
  std::string kinds;
  for (int16_t i = 0; i < kernel.devices.Count(); ++i) {
    EVENT_DEVICE* d = kernel.devices.At(i);
    // Each device adds exactly one letter, so the string's length is the device count and its
    // order is the list's order.
    kinds += dynamic_cast<MOUSE_DEVICE*>(d)     ? 'M'
             : dynamic_cast<ELODEV*>(d)         ? 'E'
             : dynamic_cast<KEYBOARD*>(d)       ? 'K'
             : dynamic_cast<TIMER*>(d)          ? 'T'
             : dynamic_cast<MENU_MANAGER*>(d)   ? 'm'
             : dynamic_cast<TICKET_MANAGER*>(d) ? 't'
             : dynamic_cast<SCREEN_SAVER*>(d)   ? 'S'
                                                : '?';
  }
  return kinds;
}

}  // namespace

// Traced from the rows: "-headless" alone gives KTmtS, and each argument that begins with
// MOUSE=ELO in any case puts one E in front of the keyboard.
TEST(StartUp, PointerDeviceFromTheArguments) {
  struct Case {
    ARGS args;
    const char* kinds;
  };
  Case cases[] = {
      {{"qordemo", "-headless"}, "KTmtS"},                 // an argument: no mouse
      {{"qordemo", "-headless", "mouse=elo"}, "EKTmtS"},   // any case
      {{"qordemo", "-headless", "Mouse=Elo1"}, "EKTmtS"},  // begins with MOUSE=ELO
      {{"qordemo", "-headless", "kiosk"}, "KTmtS"},        // any other argument: keyboard only
      {{"qordemo", "-headless", "XMOUSE=ELO"}, "KTmtS"},
      {{"qordemo", "MOUSE=ELO", "-headless", "mouse=ELO"}, "EEKTmtS"},  // one per argument
  };
  for (Case& c : cases) {
    QOR_PROGRAM program;
    // The last argument labels a failing case.
    const std::string& last = c.args[c.args.argc() - 1];
    ASSERT_EQ(StartUp(c.args.argc(), c.args.argv(), program), STARTUP_READY) << last;
    EXPECT_EQ(DeviceKinds(*program.kernel), c.kinds) << last;
    // Once any argument is given, the display has no pointer device, even when touch screens were
    // added.
    EXPECT_EQ(program.display->mouse, nullptr);
    // Shut down inside the loop so each case starts up from nothing.
    ShutDown(program);
  }
}

TEST(StartUp, WithoutArgumentsTheMouseIsThePointer) {
  ARGS args{"qordemo"};
  QOR_PROGRAM program;
  ASSERT_EQ(StartUp(args.argc(), args.argv(), program), STARTUP_READY);
  EXPECT_EQ(DeviceKinds(*program.kernel), "MKTmtS");
  // With no arguments the mouse is first in the polling order, and it is the same object the
  // display uses as its pointer.
  EXPECT_EQ(program.display->mouse, dynamic_cast<MOUSE_DEVICE*>(program.kernel->devices.At(0)));
  ShutDown(program);
}

TEST(StartUp, ArgumentsAreReadWithoutBeingChanged) {
  ARGS args{"qordemo", "-headless", "mouse=elo"};
  QOR_PROGRAM program;
  ASSERT_EQ(StartUp(args.argc(), args.argv(), program), STARTUP_READY);
  // StartUp matches MOUSE=ELO in any case, but it must not upper-case argv in place while doing
  // so.
  EXPECT_STREQ(args.argv()[2], "mouse=elo");
  ShutDown(program);
}

TEST(StartUp, KernelDisplayAndDesktop) {
  ARGS args{"qordemo", "-headless", "MOUSE=ELO"};
  QOR_PROGRAM program;
  ASSERT_EQ(StartUp(args.argc(), args.argv(), program), STARTUP_READY);
  KERNEL& k = *program.kernel;
  // StartUp also publishes the kernel and the display through the globals the_kernel and
  // the_display.
  EXPECT_EQ(&k, the_kernel);
  EXPECT_EQ(the_display, program.display);
  EXPECT_EQ(k.control_width, 24);
  EXPECT_EQ(k.control_height, 24);
  // The kernel's own copy of the demonstration's table.
  EXPECT_NE(k.schemes, demo_schemes);
  // KF_OWNS_SCHEMES marks that the kernel holds its own copy, not demo_schemes itself.
  EXPECT_NE(k.flags & KF_OWNS_SCHEMES, 0);
  // The copy must equal demo_schemes over the size of standard_schemes.
  EXPECT_EQ(std::memcmp(k.schemes, demo_schemes, sizeof standard_schemes), 0);
  EXPECT_EQ(program.display->zoom_steps, 10);
  // Ids 11 and 23 are found in the copied table; id 24 is not, and GetScheme hands back a scheme
  // whose id is 0.
  EXPECT_EQ(k.GetScheme(11)->pattern, 24);
  EXPECT_EQ(k.GetScheme(23)->fill, 15);
  EXPECT_EQ(k.GetScheme(24)->id, 0);  // not in the table: the default

  // The desktop is the bottom window, whatever opens above it.
  EXPECT_GE(k.windows.Count(), 1);
  EXPECT_EQ(k.windows.At(0), demo_desktop);
  // The desktop's flag word is compared as a whole value.
  EXPECT_EQ(demo_desktop->flags, 0x5800);
  EXPECT_EQ(demo_desktop->scheme, k.GetScheme(11));
  EXPECT_EQ(demo_desktop->rect, program.display->screen);
  ShutDown(program);
  // ShutDown also clears demo_desktop, so no stale pointer is left for a later start-up.
  EXPECT_EQ(demo_desktop, nullptr);
}

// Starting from a folder that holds no fonts shows the fonts are not looked up in the working
// directory. The numbers 1, 2 and 3 pin the load order as 96, 64, 72, and an empty stderr shows no
// load was reported as failing.
TEST(StartUp, FontsInLoadOrderFromAnyWorkingDirectory) {
  ARGS args{"qordemo", "-headless"};
  SCRATCH scratch;  // holds no fonts
  const fs::path here = fs::current_path();
  fs::current_path(scratch.dir);
  QOR_PROGRAM program;
  ::testing::internal::CaptureStderr();
  const int status = StartUp(args.argc(), args.argv(), program);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The directory is restored before any ASSERT, because a failed assertion returns at once and
  // would leave later tests in the scratch folder.
  fs::current_path(here);
  ASSERT_EQ(status, STARTUP_READY);
  EXPECT_EQ(demo_font_96, 1);
  EXPECT_EQ(demo_font_64, 2);
  EXPECT_EQ(demo_font_72, 3);
  EXPECT_EQ(err, "");
  ShutDown(program);
}

TEST(StartUp, EndsEarlyOnHelpBadSwitchesAndBadScripts) {
  SCRATCH scratch;
  WriteFile(scratch / "bad.txt", "touch 1 2\nwait soon\n");
  struct Case {
    ARGS args;
    int status;
    const char* out;  // expected in standard output
    const char* err;  // expected in standard error
  };
  const std::string bad = "-script=" + (scratch / "bad.txt").string();
  const std::string missing = "-script=" + (scratch / "none.txt").string();
  Case cases[] = {
      {{"qordemo", "-help"}, 0, "-script=FILE", ""},
      {{"qordemo", "/HELP", "MOUSE=ELO"}, 0, "MOUSE=ELO", ""},
      {{"qordemo", "-headless", "/x"}, 2, "", "\"/x\""},
      {{"qordemo", "-headless", bad}, 2, "", "script:2: \"soon\" is not a number of ticks"},
      {{"qordemo", "-headless", missing}, 2, "", "none.txt"},
  };
  for (Case& c : cases) {
    QOR_PROGRAM program;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = StartUp(c.args.argc(), c.args.argv(), program);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << c.args[1];
    EXPECT_NE(out.find(c.out), std::string::npos) << out;
    EXPECT_NE(err.find(c.err), std::string::npos) << err;
    // An early end never creates a kernel.
    EXPECT_EQ(program.kernel, nullptr);
    // Nothing was started: a later start-up finds graphics free.
    EXPECT_EQ(kit_surface, nullptr);
  }
}

TEST(StartUp, DriveSwitchesMapThePickersDrives) {
  // Drive mappings are global, so they are cleared before and after; otherwise they would leak
  // between tests.
  ResetDrives();
  ARGS args{"qordemo", "-headless", "-drive=D:/tmp", "-drive=e:/usr"};
  QOR_PROGRAM program;
  ASSERT_EQ(StartUp(args.argc(), args.argv(), program), STARTUP_READY);
  // Drive D maps to 4 and drive e to 5, so the letter is taken in either case. The text after the
  // colon becomes the mapped path.
  ASSERT_NE(DriveMapping(4), nullptr);
  EXPECT_STREQ(DriveMapping(4), "/tmp");
  ASSERT_NE(DriveMapping(5), nullptr);
  EXPECT_STREQ(DriveMapping(5), "/usr");
  ShutDown(program);
  ResetDrives();
}

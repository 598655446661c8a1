/*
 * Tests ReadSwitches, which reads a program's switches into a COMMAND_LINE_OPTIONS, a display code
 * and a mouse code, and returns 0 or KIT_ERROR_SWITCH. The DriverSelection fixture unsets DISPLAY
 * and WAYLAND_DISPLAY around each test, so a run with no display switch falls to the headless
 * backend. Its Select helper puts the program name "qordemo" before the arguments and starts both
 * codes from known values.
 */
#include "qor/app/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/qor_test.h"

using namespace qor;

namespace {

// Runs the selection with a program name and the given arguments, without a display server in
// the environment so that the default is the headless backend.
class DriverSelection : public QOR_TEST {
 protected:
  void SetUp() override {
    QOR_TEST::SetUp();
    Save("DISPLAY", display);
    Save("WAYLAND_DISPLAY", wayland);
  }
  void TearDown() override {
    Restore("DISPLAY", display);
    Restore("WAYLAND_DISPLAY", wayland);
    QOR_TEST::TearDown();
  }

  // Each call starts display_code from the preset and mouse_code from 0, so afterwards the codes
  // show only what ReadSwitches chose for these arguments. The fixture's options object is reused
  // from call to call, so the call itself must reset it.
  int16_t Select(std::initializer_list<const char*> args, int16_t preset = KIT_DRIVER_NONE) {
    std::vector<const char*> argv{"qordemo"};
    argv.insert(argv.end(), args.begin(), args.end());
    display_code = preset;
    mouse_code = 0;
    return ReadSwitches(static_cast<int>(argv.size()), argv.data(), options, display_code,
                        mouse_code);
  }

  int16_t display_code = KIT_DRIVER_NONE, mouse_code = 0;
  COMMAND_LINE_OPTIONS options;

 private:
  // The saved value is "=" followed by the variable's text, so an unset variable stays "" while
  // one set to nothing becomes "=". For example, DISPLAY=":0" is kept as "=:0", and Restore sets
  // it back from the text after the first character.
  static void Save(const char* name, std::string& value) {
    const char* v = std::getenv(name);
    value = v ? std::string("=") + v : std::string();
    unsetenv(name);
  }
  static void Restore(const char* name, const std::string& value) {
    if (!value.empty()) setenv(name, value.c_str() + 1, 1);
  }
  std::string display, wayland;
};

TEST_F(DriverSelection, DisplaySwitchesInAnyCaseWithEitherPrefix) {
  struct Case {
    std::vector<const char*> args;
    int16_t want;
  };
  const Case cases[] = {
      {{"-headless"}, KIT_DRIVER_HEADLESS},
      {{"-sdl"}, KIT_DRIVER_SDL},
      {{"/SDL"}, KIT_DRIVER_SDL},
      {{"-HeadLess"}, KIT_DRIVER_HEADLESS},
      {{"/headless"}, KIT_DRIVER_HEADLESS},
      {{"-sdl", "-headless"}, KIT_DRIVER_HEADLESS},
      {{}, KIT_DRIVER_HEADLESS},  // no display server here
      {{"MOUSE=ELO", "anything"}, KIT_DRIVER_HEADLESS},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv{"qordemo"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    display_code = KIT_DRIVER_NONE;
    ASSERT_EQ(
        ReadSwitches(static_cast<int>(argv.size()), argv.data(), options, display_code, mouse_code),
        0)
        << options.error;
    // The last display switch wins ("-sdl" then "-headless" gives headless). Arguments that are
    // not switches, such as MOUSE=ELO, neither fail nor change the choice, and the mouse code
    // comes out as KIT_MOUSE_HOST in every case.
    EXPECT_EQ(display_code, c.want) << (c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(options.display_code, c.want);
    EXPECT_EQ(mouse_code, KIT_MOUSE_HOST);
  }
}

TEST_F(DriverSelection, PresetCodeStandsWithoutADisplaySwitch) {
  ASSERT_EQ(Select({"-scale=2"}, KIT_DRIVER_SDL), 0);
  EXPECT_EQ(display_code, KIT_DRIVER_SDL);
  ASSERT_EQ(Select({"-headless"}, KIT_DRIVER_SDL), 0);
  EXPECT_EQ(display_code, KIT_DRIVER_HEADLESS);
}

TEST_F(DriverSelection, DefaultsWithoutSwitches) {
  // A value left over from an earlier selection, to show that the call clears it.
  options.script = "left over";
  ASSERT_EQ(Select({}), 0);
  const COMMAND_LINE_OPTIONS& o = options;
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.height, 480);
  EXPECT_EQ(o.scale, 0);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_FALSE(o.help);
  EXPECT_TRUE(o.script.empty());  // every selection starts afresh
  EXPECT_FALSE(o.time_set);
  EXPECT_FALSE(o.date_set);
  EXPECT_TRUE(o.drives.empty());
}

// Switch names and the x of the size match in any case, while the values keep theirs. A drive's
// letter comes back upper-case ("d:" gives 'D'), and its directory is the text after the colon.
TEST_F(DriverSelection, ValuesAreReadAndKeepTheirCase) {
  ASSERT_EQ(Select({"-SCALE=3", "/fullscreen", "-Size=800X600", "-script=Run.TXT",
                    "/shot=Out/End.png", "-DUMP=stack.txt", "-record=My Rec.txt", "-time=09:30:05",
                    "-date=2024-02-29", "-drive=d:/media/usb", "/DRIVE=E:Data", "MOUSE=ELO"}),
            0)
      << options.error;
  const COMMAND_LINE_OPTIONS& o = options;
  EXPECT_EQ(o.scale, 3);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.script, "Run.TXT");
  EXPECT_EQ(o.shot, "Out/End.png");
  EXPECT_EQ(o.dump, "stack.txt");
  EXPECT_EQ(o.record, "My Rec.txt");
  EXPECT_TRUE(o.time_set);
  EXPECT_EQ(o.hour, 9);
  EXPECT_EQ(o.minute, 30);
  EXPECT_EQ(o.second, 5);
  EXPECT_TRUE(o.date_set);
  EXPECT_EQ(o.year, 2024);
  EXPECT_EQ(o.month, 2);
  EXPECT_EQ(o.day, 29);
  ASSERT_EQ(o.drives.size(), 2u);
  EXPECT_EQ(o.drives[0].letter, 'D');
  EXPECT_EQ(o.drives[0].dir, "/media/usb");
  EXPECT_EQ(o.drives[1].letter, 'E');
  EXPECT_EQ(o.drives[1].dir, "Data");
}

TEST_F(DriverSelection, HelpIsAFlag) {
  for (const char* arg : {"-help", "/HELP", "-?"}) {
    ASSERT_EQ(Select({arg, "-headless"}), 0) << arg;
    EXPECT_TRUE(options.help) << arg;
  }
  const std::string help = SwitchHelp();
  for (const char* name : {"-sdl", "-headless", "-scale=", "-fullscreen", "-script=", "-shot=",
                           "-dump=", "-time=", "-date=", "-record=", "-drive=", "-help"})
    EXPECT_NE(help.find(name), std::string::npos) << name;
}

// Each bad argument follows -headless, with SDL preset. The failure must leave display_code at
// SDL, so the earlier display switch is not kept, and the error must quote the whole argument. The
// limits show in pairs: -scale=0 and -scale=17 fail where 3 passes, and 2023-02-29 fails where
// 2024-02-29 passes.
TEST_F(DriverSelection, BadSwitchesFailNamingTheSwitch) {
  const char* bad[] = {
      "-bogus",
      "/x",
      "-",
      "/",
      "-scale=0",
      "-scale=17",
      "-scale=x",
      "-scale",
      "-scale=2x",
      "-size=800",
      "-size=10x10",
      "-size=800x",
      "-size=5000x600",
      "-script=",
      "-shot",
      "-dump=",
      "-record=",
      "-time=24:00:00",
      "-time=9:30",
      "-time=09:60:00",
      "-time=09:30:00x",
      "-date=2023-02-29",
      "-date=2024-2-29",
      "-date=2024-13-01",
      "-date=20240101",
      "-drive=1:/x",
      "-drive=D:",
      "-drive=D/x",
      "-drive",
      "-sdl=1",
      "-fullscreen=yes",
      "-headlessx",
  };
  for (const char* arg : bad) {
    display_code = KIT_DRIVER_SDL;
    EXPECT_EQ(Select({"-headless", arg}, KIT_DRIVER_SDL), KIT_ERROR_SWITCH) << arg;
    EXPECT_EQ(display_code, KIT_DRIVER_SDL) << arg;  // left as it was
    EXPECT_NE(options.error.find(std::string("\"") + arg + "\""), std::string::npos)
        << arg << ": " << options.error;
  }
}

}  // namespace

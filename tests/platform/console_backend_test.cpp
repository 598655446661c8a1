#include "qor/platform/console_backend.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "qor/kit/driver.h"
#include "qor/platform/calibration.h"
#include "qor/platform/rotation.h"
#include "qor/platform/touch.h"

using namespace qor;

namespace {

// Sets environment variables for one test and puts them back.
class ENVIRONMENT {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved.push_back({name, old ? old : "", old != nullptr});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ENVIRONMENT() {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->was_set)
        setenv(it->name.c_str(), it->value.c_str(), 1);
      else
        unsetenv(it->name.c_str());
    }
  }

 private:
  struct SAVED {
    std::string name, value;
    bool was_set;
  };
  std::vector<SAVED> saved;
};

}  // namespace

// The picture is scaled by the largest whole factor that fits and centred; a panel larger than
// the screen does not fit at all.
TEST(ConsoleLayout, LargestWholeFactorCentred) {
  struct Case {
    int sw, sh, pw, ph;
    int scale, left, top;
  };
  const Case cases[] = {
      {640, 480, 640, 480, 1, 0, 0},     {1024, 768, 640, 480, 1, 192, 144},
      {1280, 960, 640, 480, 2, 0, 0},    {1920, 1080, 640, 480, 2, 320, 60},
      {640, 480, 480, 640, 0, 0, 0},     {800, 600, 480, 640, 0, 0, 0},
      {1080, 1920, 480, 640, 2, 60, 320}, {639, 480, 640, 480, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const CONSOLE_LAYOUT l = LayOutPanel(c.sw, c.sh, c.pw, c.ph);
    EXPECT_EQ(l.scale, c.scale) << c.sw << "x" << c.sh << " " << c.pw << "x" << c.ph;
    if (c.scale == 0) continue;
    EXPECT_EQ(l.left, c.left) << c.sw << "x" << c.sh;
    EXPECT_EQ(l.top, c.top) << c.sw << "x" << c.sh;
  }
}

// Linux key codes become the PC scan codes the key words are made from: the main block as it
// is, the grey keys with the E0 prefix, keys the PC keyboard lacks as nothing.
TEST(ConsoleKeys, LinuxKeyCodesToScanCodes) {
  struct Case {
    uint32_t code;
    uint8_t scan;
    bool extended;
  };
  const Case cases[] = {
      {KEY_ESC, 0x01, false},       {KEY_A, 0x1E, false},       {KEY_ENTER, 0x1C, false},
      {KEY_F10, 0x44, false},       {KEY_F12, 0x58, false},     {KEY_KP7, 0x47, false},
      {KEY_KPENTER, 0x1C, true},    {KEY_RIGHTCTRL, 0x1D, true}, {KEY_KPSLASH, 0x35, true},
      {KEY_HOME, 0x47, true},       {KEY_UP, 0x48, true},       {KEY_LEFT, 0x4B, true},
      {KEY_DELETE, 0x53, true},     {KEY_INSERT, 0x52, true},   {KEY_PAGEDOWN, 0x51, true},
      {KEY_MUTE, 0, false},         {KEY_ZENKAKUHANKAKU, 0, false}, {0, 0, false},
      {BTN_LEFT, 0, false},
  };
  for (const Case& c : cases) {
    bool extended = !c.extended;
    EXPECT_EQ(PcScanCodeOfLinuxKey(c.code, extended), c.scan) << c.code;
    EXPECT_EQ(extended, c.extended) << c.code;
  }
}

// The console is the kiosk's screen only where nothing else is named: a display server, or
// SDL_VIDEODRIVER choosing SDL2's own KMS/DRM driver, keeps SDL2.
TEST(ConsoleBackend, WantedOnlyWithoutADisplayServerOrSdlDriver) {
  ENVIRONMENT env;
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", "");
  env.Set("SDL_VIDEODRIVER", nullptr);
  EXPECT_TRUE(ConsoleWanted());
  env.Set("SDL_VIDEODRIVER", "kmsdrm");
  EXPECT_FALSE(ConsoleWanted());
  env.Set("SDL_VIDEODRIVER", nullptr);
  env.Set("DISPLAY", ":0");
  EXPECT_FALSE(ConsoleWanted());
}

// Without a DRM device the backend says so and leaves nothing open; a second try is as clean.
TEST(ConsoleBackend, NoDrmDeviceIsAClearError) {
  if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "this machine has a DRM device";
  KIT_SURFACE surface(640, 480);
  for (int attempt = 0; attempt < 2; ++attempt) {
    CONSOLE_BACKEND backend;
    EXPECT_EQ(backend.Open(&surface), KIT_ERROR_OPEN);
    EXPECT_NE(backend.Error().find("no DRM device with a connected screen"), std::string::npos)
        << backend.Error();
  }
}

// A position the input library calibrated already is only turned, never calibrated again; a
// panel reading goes through the calibration.
TEST(ConsoleBackend, CalibratedPositionsAreNotCalibratedTwice) {
  CALIBRATION shift;
  shift.m[2] = 0.25;  // the panel reads a quarter of the width too far left
  SetHostCalibration(shift);
  HostTouchPanel().Reset();
  int16_t x = 0, y = 0;
  HostPicturePoint(0.5, 0.5, 640, 480, x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  HostPanelPoint(0.5, 0.5, 640, 480, x, y);
  EXPECT_EQ(x, 480);
  // Turned: a 480 x 640 screen on a panel mounted at 90 degrees.
  SetHostRotation(90);
  HostPictureTouch(160.5 / 640, 360.5 / 480, 480, 640, x, y);
  int16_t px = 0, py = 0;
  LogicalToPanelPixel(90, 480, 640, x, y, px, py);
  EXPECT_EQ(px, 160);
  EXPECT_EQ(py, 360);
  EXPECT_TRUE(HostTouchPanel().Touching());
  ASSERT_EQ(PanelReadings().size(), 1u);
  EXPECT_DOUBLE_EQ(PanelReadings()[0].x, 160.5 / 640);
  HostTouchPanel().Reset();
  SetHostRotation(0);
  SetHostCalibration(CALIBRATION{});
}

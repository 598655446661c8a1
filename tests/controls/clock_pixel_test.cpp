// The clock and the file picker through the real display, pixel by pixel.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "controls/clock.h"
#include "controls/file_picker.h"
#include "core/kernel.h"
#include "display/kit_display.h"
#include "input/timer.h"
#include "kit/surface.h"
#include "platform/directory.h"
#include "platform/host.h"
#include "window/window.h"

namespace {

SCHEME pixel_schemes[] = {{1, 11, 8, 3, 3, 0, 1}, {4, 15, 8, 7, 7, 0, 1},  {8, 15, 8, 14, 15, 0, 1},
                          {9, 0, 0, 15, 0, 0, 1}, {23, 4, 1, 15, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}};

class ClockPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostUseVirtualClock(15, 15, 30, 2026, 1, 21);
    saved = kit_surface;
    kit_surface = nullptr;
    kernel = new KERNEL(16, 32);
    kernel->schemes = pixel_schemes;
    kernel->SetDisplay(new KIT_DISPLAY(KIT_ON_SURFACE{&surface}));
    kernel->AddDevice(new TIMER);
  }
  void TearDown() override {
    delete kernel;
    kit_surface = saved;
    HostUseRealClock();
    ResetDrives();
  }
  WINDOW* Open(WINDOW_OBJECT* child) {
    auto* window = new WINDOW(gRECT{0, 0, 300, 300});
    window->SetCanvas(new CANVAS(4));
    window->Add(child);
    kernel->OpenWindow(window);
    return window;
  }
  int Pixel(int x, int y) const { return surface.PixelAt(x, y); }

  KIT_SURFACE surface{KIT_DEFAULT_WIDTH, KIT_DEFAULT_HEIGHT};
  KIT_SURFACE* saved = nullptr;
  KERNEL* kernel = nullptr;
};

TEST_F(ClockPixelTest, DialHandsAndSecondHand) {
  auto* clock = new CLOCK(gRECT{10, 10, 110, 110}, 4, 23, 0, 0x0015, 0x1A40);
  Open(clock);
  // Centre (60, 60), radius 46: a white dial with a black rim and hub on the grey face.
  EXPECT_EQ(Pixel(15, 15), 7);
  EXPECT_EQ(Pixel(45, 45), 15);
  EXPECT_EQ(Pixel(60, 14), 0);   // rim at twelve
  EXPECT_EQ(Pixel(60, 60), 0);   // hub
  EXPECT_EQ(Pixel(60, 18), 0);   // hour mark at twelve, 40 to 44 from the centre
  EXPECT_EQ(Pixel(60, 22), 15);  // inside the marks
  // 15:15:30: the dark grey minute hand points at three, the black hour hand a little below it,
  // the second hand straight down in exclusive-or: black on the white dial.
  EXPECT_EQ(Pixel(90, 59), 8);
  EXPECT_EQ(Pixel(80, 62), 0);
  EXPECT_EQ(Pixel(60, 90), 0);
  EVENT hide;
  hide.code = EV_VISIBILITY_CHANGE;
  clock->HandleEvent(hide);
  EXPECT_EQ(Pixel(60, 90), 15);
  EXPECT_EQ(Pixel(90, 59), 8);
}

TEST_F(ClockPixelTest, PickerRowsAndHighlight) {
  char pattern[] = "/tmp/qor-pick-pixels-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  std::filesystem::create_directories(root + "/WORK/SRC");
  std::ofstream(root + "/WORK/README.TXT") << "x";
  SetDriveMapping('C', root.c_str());
  DosSetCurrentDirectory("C:\\WORK");
  gRECT area{10, 10, 0, 0};
  auto* picker =
      new PICK_FILE(area, "", 1, 0x1AC0, 6, 0x1041, 7, 0x1CC1, 8, 0x1CC0, 10, 0x18C0, 4, 9, 0, 16);
  Open(picker);
  // The list's rows start at (14, 48), inside its one-pixel frame. The first entry, a single
  // backslash at indent 0, is the selection: a black bar with its text in the item scheme's white.
  auto white_in = [&](int top) {
    int n = 0;
    for (int y = top; y < top + 16; ++y)
      for (int x = 14; x < 100; ++x) n += Pixel(x, y) == 15;
    return n;
  };
  auto black_in = [&](int top) {
    int n = 0;
    for (int y = top; y < top + 16; ++y)
      for (int x = 14; x < 100; ++x) n += Pixel(x, y) == 0;
    return n;
  };
  EXPECT_EQ(Pixel(14, 49), 0);
  EXPECT_GT(white_in(48), 0);
  // The other rows: yellow with black text, indented by 4 more per level.
  EXPECT_EQ(Pixel(14, 65), 14);
  EXPECT_EQ(white_in(64), 0);
  EXPECT_GT(black_in(64), 0);
  int first_text_x = 999;
  for (int y = 80; y < 96; ++y)
    for (int x = 14; x < 100; ++x)
      if (Pixel(x, y) == 0 && x < first_text_x) first_text_x = x;
  EXPECT_EQ(first_text_x, 14 + 8 + 4);  // "SRC\" at indent 8, text 4 in from the row
  std::filesystem::remove_all(root);
}

}  // namespace

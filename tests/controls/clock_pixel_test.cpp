// The clock and the file picker through the real display, pixel by pixel.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qor/controls/clock.h"
#include "qor/controls/file_picker.h"
#include "qor/input/timer.h"
#include "qor/platform/directory.h"
#include "qor/window/window.h"
#include "tests/support/display_fixture.h"
#include "tests/support/scratch.h"

using namespace qor;

namespace {

SCHEME pixel_schemes[] = {{1, 11, 8, 3, 3, 0, 1}, {4, 15, 8, 7, 7, 0, 1},  {8, 15, 8, 14, 15, 0, 1},
                          {9, 0, 0, 15, 0, 0, 1}, {23, 4, 1, 15, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}};

class ClockPixelTest : public DisplayFixture {
 protected:
  ClockPixelTest() : DisplayFixture({15, 15, 30, 2026, 1, 21}) {}
  void SetUp() override {
    DisplayFixture::SetUp();
    kernel->schemes = pixel_schemes;
    kernel->AddDevice(new TIMER);
  }
  WINDOW* Open(WINDOW_OBJECT* child) {
    auto* window = new WINDOW(gRECT{0, 0, 300, 300});
    window->SetCanvas(new CANVAS(4));
    window->Add(child);
    kernel->OpenWindow(window);
    return window;
  }
};

TEST_F(ClockPixelTest, DialHandsAndSecondHand) {
  auto* clock = new CLOCK(gRECT{10, 10, 110, 110}, 4, 23, 0, 0x0015, 0x1A40);
  Open(clock);
  // Centre (60, 60), radius 46: a white dial with a black rim and hub on the grey face.
  EXPECT_EQ(PixelAt(15, 15), 7);
  EXPECT_EQ(PixelAt(45, 45), 15);
  EXPECT_EQ(PixelAt(60, 14), 0);   // rim at twelve
  EXPECT_EQ(PixelAt(60, 60), 0);   // hub
  EXPECT_EQ(PixelAt(60, 18), 0);   // hour mark at twelve, 40 to 44 from the centre
  EXPECT_EQ(PixelAt(60, 22), 15);  // inside the marks
  // 15:15:30: the dark grey minute hand points at three, the black hour hand a little below it,
  // the second hand straight down in exclusive-or: black on the white dial.
  EXPECT_EQ(PixelAt(90, 59), 8);
  EXPECT_EQ(PixelAt(80, 62), 0);
  EXPECT_EQ(PixelAt(60, 90), 0);
  EVENT hide;
  hide.code = EV_VISIBILITY_CHANGE;
  clock->HandleEvent(hide);
  EXPECT_EQ(PixelAt(60, 90), 15);
  EXPECT_EQ(PixelAt(90, 59), 8);
}

// A new minute draws the dial whole with the new hands: the screen is then what a repaint draws,
// also at twelve, where the hands cross the mark and each other, and where the old hour hand
// crossed the hub.
TEST_F(ClockPixelTest, ANewMinuteLeavesWhatARepaintDraws) {
  for (const int hour : {11, 23, 2, 8}) {
    HostUseVirtualClock(int16_t(hour), 59, 58, 2026, 1, 21);
    auto* clock = new CLOCK(gRECT{10, 10, 110, 110}, 4, 23, 0, 0x0015, 0x1A40);
    WINDOW* window = Open(clock);
    // A pass of the loop each second, with the deferred queue (the clock's timer query) served.
    for (int i = 0; i < 4; ++i) {
      if (i) HostAdvanceTicks(19);
      kernel->quit = 0;
      kernel->Post(EV_QUIT, 0);
      kernel->Run();
    }
    kernel->quit = 0;
    ASSERT_EQ(clock->current_time.minute, 0) << hour;
    const std::vector<uint8_t> ticked = Snapshot(clock->rect);
    clock->Draw();
    const std::vector<uint8_t> repainted = Snapshot(clock->rect);
    int differ = 0;
    for (size_t i = 0; i < ticked.size(); ++i) differ += ticked[i] != repainted[i];
    EXPECT_EQ(differ, 0) << hour << ":00";
    kernel->CloseWindow(window);
  }
}

TEST_F(ClockPixelTest, PickerRowsAndHighlight) {
  const SCRATCH_FOLDER scratch("qor-pick-pixels");
  ASSERT_FALSE(scratch.dir.empty());
  const std::string root = scratch.dir.string();
  std::filesystem::create_directories(root + "/WORK/SRC");
  std::ofstream(root + "/WORK/README.TXT") << "x";
  SetDriveMapping('C', root.c_str());
  DosSetCurrentDirectory("C:\\WORK");
  gRECT area{10, 10, 0, 0};
  auto* picker =
      new PICK_FILE(area, "", 1, 0x1AC0, 6, 0x1041, 7, 0x1CC1, 8, 0x1CC0, 10, 0x18C0, 4, 9, 0, 16);
  Open(picker);
  // The list's rows start at (14, 48), inside its one-pixel frame; nothing is selected at first.
  // Selected, the first entry, a single backslash at indent 0, is a black bar with its text in
  // the item scheme's white.
  auto white_in = [&](int top) { return Count(15, {14, int16_t(top), 100, int16_t(top + 16)}); };
  auto black_in = [&](int top) { return Count(0, {14, int16_t(top), 100, int16_t(top + 16)}); };
  EXPECT_EQ(PixelAt(14, 49), 14);
  picker->list->SelectIndex(0);
  EXPECT_EQ(PixelAt(14, 49), 0);
  EXPECT_GT(white_in(48), 0);
  // The other rows: yellow with black text, indented by 4 more per level.
  EXPECT_EQ(PixelAt(14, 65), 14);
  EXPECT_EQ(white_in(64), 0);
  EXPECT_GT(black_in(64), 0);
  int first_text_x = 999;
  for (int y = 80; y < 96; ++y)
    for (int x = 14; x < 100; ++x)
      if (PixelAt(x, y) == 0 && x < first_text_x) first_text_x = x;
  EXPECT_EQ(first_text_x, 14 + 8 + 4);  // "SRC\" at indent 8, text 4 in from the row
}

}  // namespace

// The shaped buttons and swatches drawn through the real display onto a surface and read back
// pixel by pixel. The scene test leaves screenshots in the build directory, released and
// pressed, for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "qor/controls/color_option.h"
#include "qor/controls/shaped_buttons.h"
#include "qor/platform/png.h"
#include "qor/window/window.h"
#include "tests/support/display_fixture.h"

using namespace qor;

namespace {

// The demonstration's button scheme 4 and stop scheme 20, and a desktop-like canvas.
SCHEME shape_pixel_schemes[] = {
    {4, 15, 8, 7, 7, 0, 1},
    {20, 12, 8, 4, 0, 15, 1},
    {11, 15, 8, 3, 0, 0, 1},
    {0, 0, 0, 0, 0, 0, 0},
};

constexpr uint16_t THREE_D = 0x1BC9;  // the sample window's buttons: outline, raised, opaque
constexpr uint16_t FLAT = SEL_BUTTON1 | WF_VISIBLE | WF_SENSITIVE | OF_AUTO_DELETE;
constexpr uint16_t OUTLINED = FLAT | WF_BORDER_LINE | WF_BORDER_RAISED;

class ShapePixelTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    kernel->schemes = shape_pixel_schemes;
    window = new WINDOW({10, 10, 630, 470});
    window->SetCanvas(new CANVAS(11));
    window->flags &= uint16_t(~WF_OPAQUE);
  }
  WINDOW* window = nullptr;
};

// The sample window's shapes (and a row of flat ones and swatches) released, then pressed, then
// released again. A release gives back exactly the released picture, except where a text is
// wider than its shape: the demonstration's triangles "Left" and "Right" in the 8 x 8 font reach
// into the band, which the press paints over.
TEST_F(ShapePixelTest, EveryShapePressedAndReleased) {
  struct Sample {
    SELECTOR* button;
    bool text_fits;
  };
  std::vector<Sample> samples = {
      {new ROUND_BUTTON({85, 5, -55, -55}, 4, "Round", 0, THREE_D, 0, 0), true},
      {new ARROW_BUTTON({85, 65, -55, -55}, 4, DIR_LEFT, "Left", 0, THREE_D, 0, 0), true},
      {new ROUND_BUTTON({90, 125, -45, -55}, 4, "Oval", 0, THREE_D, 0, 0), true},
      {new ARROW_BUTTON({145, 5, -55, -55}, 4, DIR_UP, "Up", 0, THREE_D, 0, 0), true},
      {new STOP_BUTTON({145, 65, -55, -55}, 20, "Stop", 0, THREE_D, 0, 0), true},
      {new ARROW_BUTTON({145, 125, -55, -55}, 4, DIR_DOWN, "Down", 0, THREE_D, 0, 0), true},
      {new ROUND_BUTTON({205, 10, -55, -45}, 4, "Oval", 0, THREE_D, 0, 0), true},
      {new ARROW_BUTTON({205, 65, -55, -55}, 4, DIR_RIGHT, "Right", 0, THREE_D, 0, 0), true},
      {new ROUND_BUTTON({205, 125, -55, -55}, 4, "Round", 0, THREE_D, 0, 0), true},
      {new TRIANGLE_BUTTON({265, 5, -55, -45}, 4, DIR_UP, "Up", 0, THREE_D, 0, 0), true},
      {new TRIANGLE_BUTTON({265, 65, -55, -45}, 4, DIR_DOWN, "Down", 0, THREE_D, 0, 0), true},
      {new TRIANGLE_BUTTON({325, 5, -45, -55}, 4, DIR_LEFT, "Left", 0, THREE_D, 0, 0), false},
      {new TRIANGLE_BUTTON({325, 65, -45, -55}, 4, DIR_RIGHT, "Right", 0, THREE_D, 0, 0), false},
      {new TRIANGLE_BUTTON({385, 125, -45, -55}, 4, DIR_LEFT, "<", 0, THREE_D, 0, 0), true},
      {new TRIANGLE_BUTTON({445, 125, -45, -55}, 4, DIR_RIGHT, ">", 0, THREE_D, 0, 0), true},
      // Without WF_OPAQUE: text only, and the dotted outline while pressed.
      {new ARROW_BUTTON({85, 200, -55, -55}, 4, DIR_RIGHT, "Flat", 0, OUTLINED, 0, 0), true},
      {new STOP_BUTTON({145, 200, -55, -55}, 4, "Flat", 0, OUTLINED, 0, 0), true},
      {new ROUND_BUTTON({205, 200, -55, -55}, 4, "Flat", 0, OUTLINED, 0, 0), true},
      {new TRIANGLE_BUTTON({265, 200, -55, -55}, 4, DIR_UP, "Flat", 0, OUTLINED, 0, 0), true},
      // A wide round bevel.
      {new ROUND_BUTTON({400, 5, -120, -80}, 4, "Wide\rRing", 0, THREE_D, 0, 0), true},
  };
  for (int16_t i = 0; i < 16; ++i)
    samples.push_back(
        {new COLOR_OPTION({int16_t(10 + 34 * (i % 5)), int16_t(280 + 34 * (i / 5)), -32, -32}, i,
                          PATTERN_SOLID, i),
         true});
  for (int16_t i = 1; i <= 6; ++i)
    samples.push_back(
        {new COLOR_OPTION({int16_t(220 + 26 * (i - 1)), 280, -24, -24}, 15, i, int16_t(1000 + i)),
         true});
  for (const Sample& s : samples) window->Add(s.button);
  kernel->OpenWindow(window);
  const std::vector<uint8_t> released = Snapshot(display->screen);
  ASSERT_TRUE(SaveShot(surface, "shapes_released.png"));
  ASSERT_TRUE(WriteZoom({90, 10, 500, 200}, "shapes_released_zoom.png"));

  for (const Sample& s : samples) Touch(s.button, 1);
  ASSERT_TRUE(SaveShot(surface, "shapes_pressed.png"));
  ASSERT_TRUE(WriteZoom({90, 10, 500, 200}, "shapes_pressed_zoom.png"));
  const std::vector<uint8_t> pressed = Snapshot(display->screen);
  for (const Sample& s : samples) Touch(s.button, 0);
  ASSERT_TRUE(WriteZoom({10, 270, 400, 430}, "swatches_after_release_zoom.png"));

  const std::vector<uint8_t> now = Snapshot(display->screen);
  for (const Sample& s : samples) {
    if (!s.text_fits) continue;
    // A swatch's own square; the button around it is BUTTON's.
    auto* swatch = dynamic_cast<COLOR_OPTION*>(s.button);
    const gRECT area = swatch ? swatch->swatch : s.button->rect;
    bool changed_by_press = false, restored = true;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const size_t i = size_t(y) * size_t(display->screen.Width()) + size_t(x);
        changed_by_press |= pressed[i] != released[i];
        restored &= now[i] == released[i];
      }
    EXPECT_TRUE(changed_by_press || swatch) << s.button->ClassName() << " at " << s.button->rect;
    EXPECT_TRUE(restored) << s.button->ClassName() << " at " << s.button->rect;
  }
}

// The band is light on the lit edges and dark on the others, and exchanges them while pressed;
// the shape's inside is the scheme's fill and the corners outside the shape keep the background.
TEST_F(ShapePixelTest, ArrowBandAndCorners) {
  auto* arrow = new ARROW_BUTTON({20, 20, -60, -60}, 4, DIR_UP, "", 0, THREE_D, 0, 0);
  window->Add(arrow);
  kernel->OpenWindow(window);
  // Rectangle (30, 30) to (90, 90): outline (89,45) (60,30) (30,45) (30,89) (89,89).
  EXPECT_EQ(PixelAt(31, 80), 15) << "left edge, lit";
  EXPECT_EQ(PixelAt(87, 80), 8) << "right edge, shaded";
  EXPECT_EQ(PixelAt(60, 87), 8) << "bottom edge, shaded";
  EXPECT_EQ(PixelAt(45, 38), 15) << "upper left slope, lit";
  EXPECT_EQ(PixelAt(60, 70), 7) << "inside";
  EXPECT_EQ(PixelAt(31, 31), 3) << "a corner outside the arrow";
  EXPECT_EQ(PixelAt(30, 80), 0) << "black outline";
  Touch(arrow, 1);
  EXPECT_EQ(PixelAt(32, 80), 8);
  EXPECT_EQ(PixelAt(87, 80), 15);
  Touch(arrow, 0);
  EXPECT_EQ(PixelAt(32, 80), 15);
}

TEST_F(ShapePixelTest, RoundRingsLightAboveDarkBelow) {
  auto* round = new ROUND_BUTTON({20, 20, -60, -60}, 4, "", 0, THREE_D, 0, 0);
  window->Add(round);
  kernel->OpenWindow(window);
  // Centre (60, 60), radii 30: the rings lie 1 to 3 pixels inside the outline.
  EXPECT_EQ(PixelAt(60, 32), 15) << "top ring, lit";
  EXPECT_EQ(PixelAt(60, 88), 8) << "bottom ring, shaded";
  EXPECT_EQ(PixelAt(60, 30), 0) << "outline";
  EXPECT_EQ(PixelAt(60, 60), 7) << "inside";
  EXPECT_EQ(PixelAt(32, 32), 3) << "outside the ellipse";
  Touch(round, 1);
  EXPECT_EQ(PixelAt(60, 32), 8);
  EXPECT_EQ(PixelAt(60, 88), 15);
}

}  // namespace

// Labels on the real display with the demonstration's fonts: justification on an anchor, text in
// frames, a blinking label and a text change that repaints behind the label. A screenshot is left
// in the build directory.

#include <gtest/gtest.h>

#include <utility>

#include "qor/controls/label.h"
#include "qor/platform/png.h"
#include "qor/window/window.h"
#include "tests/support/display_fixture.h"

using namespace qor;

namespace {

SCHEME label_pixel_schemes[] = {
    {4, 15, 8, 7, 7, 0, 1},
    {5, 15, 8, 7, 0, 1, 1},  // blue text
    {6, 0, 0, 3, 3, 14, 1},  // yellow text, dark colour black
    {0, 0, 0, 0, 0, 0, 0},
};

class LabelPixelTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    kernel->schemes = label_pixel_schemes;
    ASSERT_NO_FATAL_FAILURE(LoadFonts());
    window = new WINDOW({120, 100, 520, 380});
    window->SetCanvas(new CANVAS(4));
    window->flags &= uint16_t(~WF_OPAQUE);
  }
  // The columns in `r` holding any pixel of `colour`: first and last, or -1.
  std::pair<int, int> Columns(int colour, const gRECT& r) const {
    int first = -1, last = -1;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if (surface.PixelAt(x, y) == colour) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }

  WINDOW* window = nullptr;
};

TEST_F(LabelPixelTest, JustifiedFramedBlinkingAndRetexted) {
  constexpr uint16_t SHOWN = WF_VISIBLE | OF_AUTO_DELETE;
  // The text sample window's three justifications on x = 195, in the three fonts.
  auto* left = new LABEL(195, 5, 5, "Left Justify", 2, 0, uint16_t(SHOWN | LF_LEFT));
  auto* right = new LABEL(195, 30, 5, "Right Justify", 3, 0, uint16_t(SHOWN | LF_RIGHT));
  auto* centre = new LABEL(195, 60, 5, "Center Justify", 1, 0, SHOWN);
  auto* blinking = new LABEL(195, 110, 6, "Blinking Text", 0, 0, 0x3040);
  // Boxed labels with each frame, and a total that changes.
  auto* line = new LABEL(gRECT{10, 140, -120, -30}, 5, "Line", 2,
                         uint16_t(SHOWN | WF_BORDER_LINE | WF_OPAQUE | LF_LEFT));
  auto* raised = new LABEL(gRECT{140, 140, -120, -30}, 5, "Raised", 2,
                           uint16_t(SHOWN | WF_BORDER_RAISED | WF_OPAQUE));
  auto* sunken = new LABEL(gRECT{270, 140, -120, -30}, 5, "Sunken", 2,
                           uint16_t(SHOWN | WF_BORDER_SUNKEN | WF_OPAQUE | LF_RIGHT));
  auto* total = new LABEL(212, 200, 5, "1234.56", 2, 0, uint16_t(SHOWN | LF_RIGHT));
  for (WINDOW_OBJECT* o : {left, right, centre, blinking, line, raised, sunken, total})
    window->Add(o);
  kernel->OpenWindow(window);

  const int16_t anchor = int16_t(window->rect.left + 195);
  EXPECT_EQ(left->rect.left, anchor);
  EXPECT_EQ(right->rect.right, anchor);
  EXPECT_EQ(centre->rect.left + centre->rect.right,
            2 * anchor + (centre->rect.Width() & 1 ? 1 : 0));
  // The ink of the text sits inside the margins.
  const auto l = Columns(1, left->rect), r = Columns(1, right->rect);
  EXPECT_GE(l.first, anchor + 3);
  EXPECT_LE(r.second, anchor - 2);
  EXPECT_GT(r.second, anchor - 8);

  // Blinking: the on phase draws the text in the dark colour over itself.
  EXPECT_TRUE(kernel->blinkers.Find(blinking));
  EVENT blink;
  blink.code = EV_BLINK;
  blink.value = 1;
  blinking->HandleEvent(blink);
  EXPECT_EQ(Columns(14, blinking->rect).first, -1);
  EXPECT_NE(Columns(0, blinking->rect).first, -1);
  ASSERT_TRUE(SaveShot(surface, "labels.png"));
  blink.value = 0;
  blinking->HandleEvent(blink);
  EXPECT_NE(Columns(14, blinking->rect).first, -1);

  // A shorter total: the old digits are gone, the new text ends at the anchor.
  const gRECT old = total->rect;
  total->SetText("7.5", nullptr);
  EXPECT_EQ(total->rect.right, old.right);
  const auto ink = Columns(1, old);
  EXPECT_GE(ink.first, total->rect.left + 2);
  ASSERT_TRUE(SaveShot(surface, "labels_retexted.png"));
}

}  // namespace

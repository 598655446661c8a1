// Buttons and decorations drawn through the real display onto a surface, read back pixel by
// pixel. The scene test also leaves screenshots in the build directory for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "qor/controls/combo_button.h"
#include "qor/controls/decorations.h"
#include "qor/controls/icon_art.h"
#include "qor/platform/png.h"
#include "qor/window/window.h"
#include "tests/support/display_fixture.h"

using namespace qor;

namespace {

// A cup in a white ring with opaque pixels on every edge, so that a moved icon shows any lost
// row or column.
const char* const kCup[] = {
    "FFFFFFFFFFFFFFFF",  //
    "F..............F",  //
    "F.444444444444.F",  //
    "F.4CCCCCCCCCC4.F",  //
    "F.4CCCCCCCCCC444",  //
    "F.4CCCCCCCCCC4.4",  //
    "F.4CCCCCCCCCC4.4",  //
    "F.4CCCCCCCCCC444",  //
    "F.4CCCCCCCCCC4.F",  //
    "F..4CCCCCCCC4..F",  //
    "F...44444444...F",  //
    "F..............F",  //
    "FFFFFFFFFFFFFFFF",  //
};

SCHEME pixel_schemes[] = {
    {2, 15, 8, 7, 0, 0, 1},   // grey button: white light, dark grey shadow, black text
    {3, 9, 0, 1, 0, 15, 1},   // title: blue with white text
    {4, 15, 8, 7, 0, 1, 24},  // patterned fill, blue text
    {5, 14, 4, 3, 0, 0, 1},   // cyan face, red shadow
    {0, 0, 0, 0, 0, 0, 0},
};

constexpr uint16_t THREE_D = 0x1BC1;  // the menu buttons' style without posting
constexpr uint16_t FLAT = SEL_BUTTON1 | WF_VISIBLE | WF_SENSITIVE | WF_BORDER_LINE | OF_AUTO_DELETE;

class ButtonPixelTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    kernel->schemes = pixel_schemes;
    kernel->control_width = kernel->control_height = 24;
    ASSERT_NO_FATAL_FAILURE(LoadFonts());
    window = new WINDOW({40, 30, 600, 450});
    window->SetCanvas(new CANVAS(2));
    window->SetFrame(new THREE_D_BORDER(2));
    cup = MakeIcon(kCup);
    ASSERT_NE(cup, nullptr);
  }
  void TearDown() override {
    DisplayFixture::TearDown();  // closes the window, deletes the display
    FreeIcon(cup);
  }
  void Open() { kernel->OpenWindow(window); }

  WINDOW* window = nullptr;
  ICON* cup = nullptr;
};

TEST_F(ButtonPixelTest, ThreeDPressLooksLikeThePressedButtonAndReleaseRestoresIt) {
  const struct {
    const char* text;
    int16_t font;
    uint16_t scheme;
    uint16_t extra;
  } cases[] = {
      {"Point\rOf Sale", 1, 2, 0},
      {"Desktop\rColors", 2, 5, SEL_ICON_BESIDE},
      {"Hamburger\rDeluxe", 3, 2, 0},
  };
  Open();
  for (const auto& c : cases) {
    auto* button = new COMBO_BUTTON({20, 20, 190, 110}, c.scheme, c.text, c.font, cup,
                                    uint16_t(THREE_D | c.extra), 300, 0);
    window->AddChild(button);
    const gRECT r = button->rect;
    const auto up = Snapshot(r);
    const int text_colour = pixel_schemes[c.scheme == 2 ? 0 : 3].text;
    EXPECT_GT(Count(text_colour, button->face), 40) << c.text << ": text drawn";

    Touch(button, 1);
    const auto down = Snapshot(r);
    EXPECT_NE(down, up) << c.text;
    button->Draw();  // the whole button drawn in its pressed state
    EXPECT_EQ(Snapshot(r), down) << c.text;

    Touch(button, 0);
    EXPECT_EQ(Snapshot(r), up) << c.text;
    window->RemoveChild(button);
  }
}

TEST_F(ButtonPixelTest, ABareThreeDButtonReleasedLooksAsBeforeThePress) {
  Open();
  for (uint16_t extra : {uint16_t(0), WF_BORDER_LINE}) {
    auto* button = new BUTTON({20, 20, 120, 70}, 5, uint16_t(THREE_D | extra), 300, 0);
    window->AddChild(button);
    const auto up = Snapshot(button->rect);
    Touch(button, 1);
    EXPECT_NE(Snapshot(button->rect), up);
    Touch(button, 0);
    EXPECT_EQ(Snapshot(button->rect), up) << "border line " << (extra != 0);
    window->RemoveChild(button);
  }
}

TEST_F(ButtonPixelTest, XorFeedbackIsADottedWhiteFrameThatLeavesNoTrace) {
  Open();
  auto* button = new COMBO_BUTTON({20, 20, 190, 110}, 2, "Flat", 1, cup, FLAT, 300, 0);
  window->AddChild(button);
  const gRECT r = button->rect;
  const auto up = Snapshot(r);
  // The outline leaves its corners out: the window's canvas shows there.
  EXPECT_EQ(surface.PixelAt(r.left + 1, r.top), 0);
  EXPECT_EQ(surface.PixelAt(r.left, r.top), 7);
  Touch(button, 1);
  // Every other pixel of the outline is inverted with white: black becomes white.
  int inverted = 0;
  for (int x = r.left; x < r.right; ++x)
    inverted += surface.PixelAt(x, r.top) != up[size_t(x - r.left)];
  EXPECT_NEAR(inverted, r.Width() / 2, 1);
  EXPECT_EQ(Count(15, {r.left, r.top, r.right, int16_t(r.top + 1)}), inverted - 1);
  Touch(button, 0);
  EXPECT_EQ(Snapshot(r), up);
}

TEST_F(ButtonPixelTest, BlinkingRepaintsOnlyTheTextInTheDarkColourAndBack) {
  Open();
  auto* button = new COMBO_BUTTON({20, 20, 190, 110}, 5, "Special\rToday", 2, cup,
                                  uint16_t(THREE_D | WF_BLINKING), 300, 0);
  window->AddChild(button);
  const gRECT face = button->face;
  const auto normal = Snapshot(button->rect);
  const int text_pixels = Count(0, face);
  ASSERT_GT(text_pixels, 40);
  const int shadow_before = Count(4, face);

  HostAdvanceTicks(kernel->blink_ticks + 1);
  kernel->Poll(1);
  ASSERT_EQ(button->blink_phase, 1);
  EXPECT_EQ(Count(0, face), 0);
  EXPECT_EQ(Count(4, face), shadow_before + text_pixels);  // every glyph pixel, now dark
  EXPECT_EQ(Count(12, face), Count(12, button->rect));     // the icon untouched

  window->RemoveChild(button);  // the last blink puts the text colour back before it goes
  EXPECT_EQ(kernel->blinkers.Count(), 0);
  // The button is gone from the window but its pixels stay until something repaints them.
  EXPECT_EQ(Snapshot({20 + 45, 20 + 35, 190 + 45, 110 + 35}).size(), normal.size());
}

TEST_F(ButtonPixelTest, DecorationsDrawTheirEdgesAndSetTextChangesOnlyTheWell) {
  auto* title = new TITLE_BAR(3, "QOR DEMO", 1, 0x12C0);
  // The help line in the built-in font, as the demo has it: it fits inside the well.
  auto* help = new HELP_BAR(2, "First line of help", 0, 0x1040);
  window->Add(title).Add(help);
  Open();
  const gRECT w = window->rect;
  // The groove: white outer top-left, dark outer bottom-right, grey band, dark inner top-left.
  EXPECT_EQ(surface.PixelAt(w.left, w.top), 15);
  EXPECT_EQ(surface.PixelAt(w.right - 1, w.bottom - 1), 8);
  EXPECT_EQ(surface.PixelAt(w.left + 2, w.top + 10), 7);
  EXPECT_EQ(surface.PixelAt(w.left + 4, w.top + 10), 8);
  EXPECT_EQ(surface.PixelAt(w.right - 5, w.top + 10), 15);
  // The raised title: light top edge, dark bottom edge, white text on blue.
  const gRECT t = title->rect;
  EXPECT_EQ(surface.PixelAt(t.left + 3, t.top), 9);
  EXPECT_EQ(surface.PixelAt(t.left + 3, t.bottom - 1), 0);
  EXPECT_GT(Count(15, t), 50);
  display->SetFont(1);
  EXPECT_EQ(title->text_x, (t.Width() - display->TextWidth("QOR DEMO")) / 2);

  const gRECT h = help->rect;
  const gRECT inside = h.Inset(6);
  std::vector<uint8_t> outside_before;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (!inside.Contains(int16_t(x), int16_t(y))) outside_before.push_back(surface.PixelAt(x, y));
  const auto first = Snapshot(inside);
  help->SetText("Second");
  std::vector<uint8_t> outside_after;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (!inside.Contains(int16_t(x), int16_t(y))) outside_after.push_back(surface.PixelAt(x, y));
  EXPECT_EQ(outside_after, outside_before);
  EXPECT_NE(Snapshot(inside), first);
  // What SetText leaves is what a whole repaint with the new text gives.
  const auto set = Snapshot(h);
  help->Draw();
  EXPECT_EQ(Snapshot(h), set);
}

TEST_F(ButtonPixelTest, AOnePixelFrameIsAPlainDarkOutline) {
  window->border_width = 1;  // kept: the window only sets the frame width when it has none
  Open();
  const gRECT w = window->rect;
  for (gPOINT p : {gPOINT{w.left, w.top}, gPOINT{int16_t(w.right - 1), w.top},
                   gPOINT{w.left, int16_t(w.bottom - 1)}, gPOINT{int16_t(w.left + 100), w.top}})
    EXPECT_EQ(surface.PixelAt(p.x, p.y), 8) << p.x << "," << p.y;
  EXPECT_EQ(surface.PixelAt(w.left + 1, w.top + 1), 7);
}

// The buttons of the demo side by side, pressed and released: a press changes the pixels of the
// pressed buttons only (the blinking one and the help bar change too), and the release puts each
// button back as it was. With QOR_TEST_SHOTS set the scene is also written for a person to see.
TEST_F(ButtonPixelTest, APressChangesOnlyThePressedButtonsAndTheReleaseRestoresThem) {
  auto* title = new TITLE_BAR(3, "QOR DEMO", 1, 0x12C0);
  auto* help = new HELP_BAR(2, "Touch a button", 0, 0x1040);
  window->Add(title).Add(help);
  struct Bar {
    gRECT rect;
    uint16_t scheme;
    const char* text;
    int16_t font;
    bool icon;
    uint16_t style;
  };
  const Bar bars[] = {
      {{20, 20, 170, 110}, 2, "Point\rOf Sale", 1, true, THREE_D},
      {{190, 20, 340, 110}, 5, "Desktop\rColors", 2, true, uint16_t(THREE_D | SEL_ICON_BESIDE)},
      {{360, 20, 510, 110}, 2, "Flat\rButton", 1, true, FLAT},
      {{20, 130, 170, 220}, 4, "Patterned", 1, false, THREE_D},
      {{190, 130, 340, 220}, 2, nullptr, 0, true, THREE_D},
      {{360, 130, 510, 220}, 5, "One\rTwo\rThree\rFour\rFive\rSix", 3, false, THREE_D},
      {{20, 240, 170, 300}, 2, "Blinking", 2, false, uint16_t(THREE_D | WF_BLINKING)},
  };
  std::vector<COMBO_BUTTON*> buttons;
  for (const Bar& s : bars) {
    buttons.push_back(new COMBO_BUTTON(s.rect, s.scheme, s.text, s.font, s.icon ? cup : nullptr,
                                       s.style, 300, 0));
    window->Add(buttons.back());
  }
  Open();
  EXPECT_TRUE(SaveShot(surface, "controls_released.png"));
  EXPECT_TRUE(WriteZoom({55, 75, 400, 175}, "controls_released_zoom.png"));
  const std::vector<uint8_t> released = Snapshot();
  std::vector<std::vector<uint8_t>> faces;
  for (COMBO_BUTTON* b : buttons) faces.push_back(Snapshot(b->rect));
  for (size_t i : {0u, 1u, 2u, 4u}) Touch(buttons[i], 1);
  EVENT blink;
  blink.code = EV_BLINK;
  blink.value = 1;
  buttons[6]->HandleEvent(blink);
  help->SetText("Buttons pressed: sunk faces and a dotted frame");
  EXPECT_TRUE(SaveShot(surface, "controls_pressed.png"));
  EXPECT_TRUE(WriteZoom({55, 75, 400, 175}, "controls_pressed_zoom.png"));
  const std::vector<size_t> changed = {0, 1, 2, 4, 6};
  for (size_t i = 0; i < buttons.size(); ++i) {
    const bool pressed = std::find(changed.begin(), changed.end(), i) != changed.end();
    EXPECT_EQ(Snapshot(buttons[i]->rect) != faces[i], pressed) << "button " << i;
  }
  const std::vector<uint8_t> now = Snapshot();
  const auto In = [](const gRECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  };
  int32_t elsewhere = 0;
  for (int16_t y = 0; y < surface.Height(); ++y)
    for (int16_t x = 0; x < surface.Width(); ++x) {
      bool inside = In(help->rect, x, y);
      for (size_t i : changed) inside = inside || In(buttons[i]->rect, x, y);
      const size_t at = size_t(y) * size_t(surface.Width()) + size_t(x);
      elsewhere += !inside && now[at] != released[at];
    }
  EXPECT_EQ(elsewhere, 0) << "pixels changed outside the pressed buttons";
  for (size_t i : {0u, 1u, 2u, 4u}) Touch(buttons[i], 0);
  for (size_t i : {0u, 1u, 2u, 3u, 4u, 5u})
    EXPECT_EQ(Snapshot(buttons[i]->rect), faces[i]) << "button " << i << " after the release";
}

}  // namespace

// The program's last frame is what the screen keeps: deleting the kernel closes every window
// without repainting what each uncovers and without a zoom.
TEST_F(ButtonPixelTest, ShuttingDownLeavesTheLastFrameAsItWas) {
  window->flags |= WF_ZOOM;
  window->Add(new COMBO_BUTTON({20, 20, 190, 110}, 2, "Point\rOf Sale", 1, cup, THREE_D, 300, 0));
  Open();
  auto* dialog = new WINDOW({200, 150, 400, 300});
  dialog->flags |= WF_ZOOM;
  dialog->SetCanvas(new CANVAS(5));
  kernel->OpenWindow(dialog);
  const auto last = Snapshot();
  delete kernel;
  kernel = nullptr;
  EXPECT_EQ(Snapshot(), last);
}

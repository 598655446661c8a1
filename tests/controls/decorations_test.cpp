#include "qor/controls/decorations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qor/controls/combo_button.h"
#include "tests/controls/button_fixture.h"

using namespace qor;

namespace {

class DecorationsTest : public ButtonTest {
 protected:
  // The demo's dress: a frame, a title bar, a help bar, then a control placed in the client area.
  void Dress(const char* title, uint16_t title_flags, const char* help) {
    kernel->control_height = 24;
    frame = new THREE_D_BORDER(5);
    title_bar = new TITLE_BAR(6, title, 0, title_flags);
    help_bar = new HELP_BAR(5, help, 0, uint16_t(WF_VISIBLE | OF_AUTO_DELETE));
    control = new COMBO_BUTTON({0, 0, -50, -20}, 5, "x", 0,
                               uint16_t(WF_VISIBLE | WF_SENSITIVE | OF_AUTO_DELETE), CMD_TEST, 0);
    window->SetFrame(frame);
    Open({title_bar, help_bar, control});
  }
  THREE_D_BORDER* frame = nullptr;
  TITLE_BAR* title_bar = nullptr;
  HELP_BAR* help_bar = nullptr;
  COMBO_BUTTON* control = nullptr;
};

constexpr uint16_t TITLE_STYLE = 0x12C0;  // visible, sensitive, raised, auto-delete, centred

TEST_F(DecorationsTest, BarsTakeTheirPlacesFromTheWindowAndNarrowItsClientArea) {
  Dress("QOR DEMO", TITLE_STYLE, "Help");
  EXPECT_EQ(window->border_width, 5);
  EXPECT_EQ(frame->rect, window->rect);
  EXPECT_EQ(title_bar->rect, (gRECT{105, 55, 495, 79}));
  EXPECT_EQ(help_bar->rect, (gRECT{105, 321, 495, 345}));
  EXPECT_EQ(window->client, (gRECT{105, 79, 495, 321}));
  EXPECT_EQ(control->rect, (gRECT{105, 79, 155, 99}));  // placed below the title
  EXPECT_EQ(help_bar->text_margin, (24 - 8) / 2);
  EXPECT_EQ(title_bar->type_id, ID_TITLE_BAR);
  EXPECT_EQ(help_bar->type_id, ID_HELP_BAR);
  for (gPOINT p : {gPOINT{100, 50}, gPOINT{499, 349}, gPOINT{300, 200}})
    EXPECT_EQ(frame->HitTest(p.x, p.y), 0) << p.x << "," << p.y;
}

TEST_F(DecorationsTest, TitleIsCentredOrAlignedByItsFlags) {
  // The bar is 390 x 24; font 0 is 8 x 8 and font 1 16 high, so text_y is 8 or 4.
  const std::string wide(50, 'W');  // 400 pixels: wider than the bar
  struct Case {
    const char* text;
    int16_t font;
    uint16_t flags;
    int16_t want_x, want_y;
  };
  const Case cases[] = {
      {"QOR DEMO", 0, 0, 163, 8},
      {"QOR DEMO", 0, TB_ALIGN_LEFT, 8, 8},
      {"QOR DEMO", 0, TB_ALIGN_RIGHT, 390 - 64 - 8, 8},
      {"QOR DEMO", 0, TB_ALIGN_LEFT | TB_ALIGN_RIGHT, 8, 8},
      {"QOR DEMO", 1, TB_ALIGN_RIGHT, 390 - 64 - 4, 4},
      {wide.c_str(), 0, 0, -5, 8},
      {nullptr, 0, 0, 195, 8},
  };
  kernel->control_height = 24;
  window->SetFrame(new THREE_D_BORDER(5));
  Open({});
  for (const Case& c : cases) {
    auto* bar = new TITLE_BAR(6, c.text, c.font, uint16_t(WF_VISIBLE | OF_AUTO_DELETE | c.flags));
    window->AddChild(bar);
    EXPECT_EQ(bar->text_x, c.want_x) << (c.text ? c.text : "(null)") << " flags " << c.flags;
    EXPECT_EQ(bar->text_y, c.want_y) << (c.text ? c.text : "(null)") << " flags " << c.flags;
    window->RemoveChild(bar);
  }
}

TEST_F(DecorationsTest, TitleBarDrawsABottomLineOrARaisedBevel) {
  Dress("Title", uint16_t(WF_VISIBLE | OF_AUTO_DELETE), nullptr);
  const gRECT r = title_bar->rect;  // scheme 6: light 14, dark 4, fill 3
  title_bar->Draw();
  EXPECT_EQ(display->PixelAt(r.left, int16_t(r.bottom - 1)), 4);
  EXPECT_EQ(display->PixelAt(int16_t(r.right - 1), int16_t(r.bottom - 1)), 4);
  EXPECT_EQ(display->PixelAt(r.left, r.top), 3);
  EXPECT_EQ(display->PixelAt(r.left, r.bottom), 7);  // nothing below the bar
  EXPECT_EQ(display->Calls("DrawBevel"), 0);
  EXPECT_EQ(display->log.back(), "DrawText Title");
  EXPECT_EQ(display->color, 2);  // the scheme's text colour

  title_bar->flags |= WF_BORDER_RAISED;
  title_bar->Draw();
  EXPECT_EQ(display->PixelAt(r.left, r.top), 14);
  EXPECT_EQ(display->PixelAt(int16_t(r.right - 1), int16_t(r.bottom - 1)), 4);
  EXPECT_EQ(display->PixelAt(int16_t(r.left + 1), int16_t(r.bottom - 1)), 4);
  EXPECT_EQ(display->PixelAt(int16_t(r.left + 1), int16_t(r.bottom - 2)), 3);
}

// A fixed title bar keeps its window where it is: a press and a slide move nothing.
TEST_F(DecorationsTest, AFixedTitleBarDoesNotDrag) {
  Dress("Kiosk", uint16_t(TITLE_STYLE | TB_FIXED), "Help");
  const gRECT before = window->rect;
  EVENT press = Pointer(EV_POINTER_BUTTON, 1, 200, 60);
  kernel->HandleEvent(press);
  Deliver();
  EXPECT_EQ(kernel->dragging, 0);
  EVENT move = Pointer(EV_POINTER_BUTTON, 1, 230, 80);
  kernel->HandleEvent(move);
  EVENT lift = Pointer(EV_POINTER_BUTTON, 0, 230, 80);
  kernel->HandleEvent(lift);
  Deliver();
  EXPECT_EQ(window->rect, before);
}

TEST_F(DecorationsTest, PressingTheTitleBarDragsTheWindowAndItsDecorationsAlong) {
  Dress("QOR DEMO", TITLE_STYLE, "Help");
  // A release over the bar neither drags nor passes the event on.
  EVENT release = Pointer(EV_POINTER_BUTTON, 0, 200, 60);
  EXPECT_EQ(title_bar->HandleEvent(release), 1);
  Deliver();
  EXPECT_EQ(kernel->dragging, 0);
  EXPECT_TRUE(window->commands.empty());

  // The press goes the whole way: kernel, window, bar, queue, kernel.
  EVENT press = Pointer(EV_POINTER_BUTTON, 1, 200, 60);
  kernel->HandleEvent(press);
  Deliver();
  ASSERT_EQ(kernel->dragging, 1);
  EXPECT_EQ(kernel->drag_window, window);
  EXPECT_EQ(kernel->drag_x, 200);
  EXPECT_EQ(kernel->drag_y, 60);

  EVENT move = Pointer(EV_POINTER_BUTTON, 1, 230, 80);
  kernel->HandleEvent(move);
  EVENT lift = Pointer(EV_POINTER_BUTTON, 0, 230, 80);
  kernel->HandleEvent(lift);
  Deliver();
  EXPECT_EQ(kernel->dragging, 0);
  EXPECT_EQ(window->rect, (gRECT{130, 70, 530, 370}));
  EXPECT_EQ(frame->rect, window->rect);
  EXPECT_EQ(title_bar->rect, (gRECT{135, 75, 525, 99}));
  EXPECT_EQ(help_bar->rect, (gRECT{135, 341, 525, 365}));
  EXPECT_EQ(window->client, (gRECT{135, 99, 525, 341}));
  EXPECT_EQ(control->rect, (gRECT{135, 99, 185, 119}));
}

TEST_F(DecorationsTest, HelpBarSetTextRepaintsOnlyTheInsideOfTheWell) {
  Dress("QOR DEMO", TITLE_STYLE, "First help");
  const gRECT r = help_bar->rect;
  help_bar->Draw();
  const auto before = Snapshot(r);
  display->Reset();

  const char* next = "Second help";
  help_bar->SetText(next);
  EXPECT_EQ(help_bar->text, next);  // referenced, not copied
  EXPECT_EQ(display->log,
            (std::vector<std::string>{"FillRectIn 111,327,489,339", "DrawTextIn Second help"}));
  EXPECT_EQ(display->color, 1);  // scheme 5's text colour
  // Neither the raised edge nor the well's ring was touched.
  EXPECT_EQ(display->PaintedIn(r), display->PaintedIn(r.Inset(6)));
  EXPECT_EQ(before, Snapshot(r));  // the recording display draws no glyphs

  display->Reset();
  help_bar->SetText(next);  // the same text again: the same two calls, nothing else
  EXPECT_EQ(display->log.size(), 2u);
  EXPECT_EQ(before, Snapshot(r));
}

TEST_F(DecorationsTest, HelpBarWithoutTextHasNoWellUntilItIsGivenOne) {
  Dress("QOR DEMO", TITLE_STYLE, nullptr);
  const gRECT r = help_bar->rect;
  display->Reset();
  help_bar->Draw();
  EXPECT_EQ(display->Calls("DrawBevel"), 1);  // the raised edge only
  EXPECT_EQ(display->Calls("DrawText"), 0);
  EXPECT_EQ(display->PixelAt(int16_t(r.left + 5), int16_t(r.top + 5)), 7);

  help_bar->SetText("Now with help");
  const auto given = Snapshot(r);
  EXPECT_EQ(display->PixelAt(int16_t(r.left + 5), int16_t(r.top + 5)), 8);  // sunken ring
  help_bar->Draw();  // the whole bar drawn with its text looks the same
  EXPECT_EQ(given, Snapshot(r));

  // A null text empties the well and hands the display no text.
  display->Reset();
  help_bar->SetText(nullptr);
  EXPECT_EQ(display->log, (std::vector<std::string>{"FillRectIn 111,327,489,339"}));
}

TEST_F(DecorationsTest, FrameDrawsAGrooveOverTheWholeWindow) {
  Dress("QOR DEMO", TITLE_STYLE, "Help");
  display->Reset();
  frame->Draw();
  EXPECT_EQ(display->log, (std::vector<std::string>{"DrawGroove 100,50,500,350"}));
  EVENT other = Code(EV_SET_RECT);
  other.rect = {0, 0, 10, 10};
  frame->HandleEvent(other);  // other events get the plain window-object reactions
  EXPECT_EQ(frame->rect, (gRECT{0, 0, 10, 10}));
  EVENT moved = Code(EV_PARENT_MOVED);
  frame->HandleEvent(moved);
  EXPECT_EQ(frame->rect, window->rect);
}

TEST_F(DecorationsTest, TitleBarWithOwnTextKeepsACopy) {
  char source[] = "Mine";
  auto* own = new TITLE_BAR(6, source, 0, uint16_t(WF_VISIBLE | TB_OWN_TEXT));
  auto* shared = new TITLE_BAR(6, source, 0, WF_VISIBLE);
  source[0] = 'L';
  EXPECT_STREQ(own->text, "Mine");
  EXPECT_STREQ(shared->DumpText(), "Line");
  EXPECT_STREQ(own->ClassName(), "TITLE_BAR");
  delete own;
  delete shared;
  auto* empty = new TITLE_BAR(6, nullptr, 0, TB_OWN_TEXT);
  EXPECT_EQ(empty->text, nullptr);
  delete empty;
}

}  // namespace

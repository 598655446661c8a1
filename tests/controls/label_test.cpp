#include "qor/controls/label.h"

#include <gtest/gtest.h>

#include "tests/controls/label_fixture.h"

using namespace qor;

namespace {

constexpr uint16_t VISIBLE = WF_VISIBLE | OF_AUTO_DELETE;

class LabelTest : public LabelFixture {};

// Layout of anchored labels and of labels in a rectangle. The window's client area starts at
// (50, 60); font 0 is 8 x 8, and the text "W100" is 100 pixels wide.
TEST_F(LabelTest, LayoutPlacesAndJustifiesTheText) {
  display->odd_text = "W100";
  display->odd_width = 100;
  struct Case {
    const char* name;
    bool anchored;
    gRECT given;  // anchored: left and top are the point
    const char* text;
    int16_t width_chars;
    uint16_t style;
    gRECT want;
    int16_t margin_x, margin_y, anchor_x;
  };
  const Case cases[] = {
      // Centred on x 115 with a 100-pixel text: 63 to 167 (the point given at 65 + 50).
      {"centred", true, {65, 10, 0, 0}, "W100", 0, VISIBLE, {63, 70, 167, 82}, 2, 2, 115},
      {"left", true, {20, 10, 0, 0}, "abcde", 0, VISIBLE | LF_LEFT, {70, 70, 116, 84}, 3, 3, 70},
      {"right",
       true,
       {150, 10, 0, 0},
       "abcde",
       0,
       VISIBLE | LF_RIGHT,
       {156, 70, 200, 82},
       2,
       2,
       200},
      {"left wins",
       true,
       {20, 10, 0, 0},
       "abcde",
       0,
       VISIBLE | LF_LEFT | LF_RIGHT,
       {70, 70, 116, 84},
       3,
       3,
       70},
      {"fixed width", true, {50, 0, 0, 0}, "ab", 10, VISIBLE, {58, 60, 142, 72}, 2, 2, 100},
      {"no text", true, {50, 0, 0, 0}, nullptr, 0, VISIBLE, {98, 60, 102, 72}, 2, 2, 100},
      // A 100 x 30 rectangle with a 40 x 8 text.
      {"box right",
       false,
       {0, 0, 100, 30},
       "abcde",
       0,
       VISIBLE | LF_RIGHT,
       {50, 60, 150, 90},
       49,
       11,
       0},
      {"box left",
       false,
       {0, 0, 100, 30},
       "abcde",
       0,
       VISIBLE | LF_LEFT,
       {50, 60, 150, 90},
       11,
       11,
       0},
      {"box centred", false, {0, 0, 100, 30}, "abcde", 0, VISIBLE, {50, 60, 150, 90}, 30, 11, 0},
      // Too wide for its box: offsets go negative, truncating toward zero.
      {"box narrow", false, {0, 0, 21, 13}, "abcde", 0, VISIBLE, {50, 60, 71, 73}, -9, 2, 0},
      {"box narrow right",
       false,
       {0, 0, 21, 13},
       "abcde",
       0,
       VISIBLE | LF_RIGHT,
       {50, 60, 71, 73},
       -21,
       2,
       0},
      {"size form", false, {10, 20, -100, -30}, "abcde", 0, VISIBLE, {60, 80, 160, 110}, 30, 11, 0},
  };
  for (const auto& c : cases) {
    LABEL* label = c.anchored
                       ? new LABEL(c.given.left, c.given.top, 3, c.text, 0, c.width_chars, c.style)
                       : new LABEL(c.given, 3, c.text, 0, c.style);
    Attach({label});
    EXPECT_EQ(label->rect, c.want) << c.name;
    EXPECT_EQ(label->inner, c.want) << c.name;
    EXPECT_EQ(label->margin_x, c.margin_x) << c.name;
    EXPECT_EQ(label->margin_y, c.margin_y) << c.name;
    if (c.anchored) {
      EXPECT_EQ(label->anchor_x, c.anchor_x) << c.name;
    }
    window->RemoveChild(label);
  }
}

TEST_F(LabelTest, AnyFrameInsetsTheInnerRectangle) {
  for (uint16_t frame : {WF_BORDER_LINE, WF_BORDER_RAISED, WF_BORDER_SUNKEN}) {
    auto* label = new LABEL(gRECT{0, 0, 100, 30}, 3, "abc", 0, uint16_t(VISIBLE | frame));
    Attach({label});
    EXPECT_EQ(label->inner, (gRECT{51, 61, 149, 89})) << frame;
    window->RemoveChild(label);
  }
}

// Only one frame is drawn: line before sunken before raised; the text comes after the fill.
TEST_F(LabelTest, DrawsOneFrameThenFillThenText) {
  struct Case {
    uint16_t frame;
    const char* want;
  };
  const Case cases[] = {
      {WF_BORDER_LINE | WF_BORDER_SUNKEN | WF_BORDER_RAISED, "FrameRect 50,60,150,90"},
      {WF_BORDER_SUNKEN | WF_BORDER_RAISED, "DrawBevel 50,60,150,90"},
      {WF_BORDER_RAISED, "DrawBevel 50,60,150,90"},
  };
  for (const auto& c : cases) {
    auto* label =
        new LABEL(gRECT{0, 0, 100, 30}, 3, "abc", 0, uint16_t(VISIBLE | WF_OPAQUE | c.frame));
    Attach({label});
    label->Draw();
    ASSERT_EQ(display->log.size(), 3u);
    EXPECT_EQ(display->log[0], c.want);
    EXPECT_EQ(display->log[1], "FillRect 51,61,149,89");
    EXPECT_EQ(display->log[2], "DrawText abc");
    EXPECT_EQ(display->color, 1) << "the scheme's text colour";
    window->RemoveChild(label);
  }
  // Sunken and raised bevels differ in which side is light.
  auto* sunken = new LABEL(gRECT{0, 0, 100, 30}, 3, "abc", 0, VISIBLE | WF_BORDER_SUNKEN);
  Attach({sunken});
  sunken->Draw();
  EXPECT_EQ(display->PixelAt(50, 60), 8);
  EXPECT_EQ(display->PixelAt(149, 89), 15);
}

TEST_F(LabelTest, AnchoredLabelWithoutTextDrawsNothingBoxedOneDrawsItsFrame) {
  auto* empty = new LABEL(10, 10, 3, "", 0, 0, VISIBLE | WF_OPAQUE | WF_BORDER_LINE);
  auto* none = new LABEL(10, 40, 3, nullptr, 0, 0, VISIBLE | WF_OPAQUE | WF_BORDER_LINE);
  auto* boxed =
      new LABEL(gRECT{0, 80, 60, 100}, 3, nullptr, 0, VISIBLE | WF_OPAQUE | WF_BORDER_LINE);
  Attach({empty, none, boxed});
  empty->Draw();
  none->Draw();
  EXPECT_TRUE(display->log.empty());
  boxed->Draw();
  EXPECT_EQ(display->Calls("FrameRect"), 1);
  EXPECT_EQ(display->Calls("FillRect"), 1);
  EXPECT_EQ(display->Calls("DrawText"), 0);
}

TEST_F(LabelTest, HighlightDrawsInTheFillColourAndFocusEventsDrawNothing) {
  auto* label = new LABEL(10, 10, 3, "item", 0, 0, VISIBLE);
  Attach({label});
  EXPECT_EQ(Send(label, EV_ITEM_SELECTED), PR_HANDLED);
  EXPECT_EQ(label->highlight, 1);
  EXPECT_EQ(Send(label, EV_UNFOCUS), PR_HANDLED);
  EXPECT_EQ(label->highlight, 0);
  EXPECT_EQ(Send(label, EV_FOCUS), PR_HANDLED);
  EXPECT_TRUE(display->log.empty());
  label->DrawCaption();
  EXPECT_EQ(display->color, 7);
}

TEST_F(LabelTest, BlinkingLabelJoinsAndLeavesTheBlinkList) {
  auto* label = new LABEL(10, 10, 3, "Sale", 0, 0, VISIBLE | WF_BLINKING);
  Attach({label});
  ASSERT_TRUE(kernel->blinkers.Find(label));
  EXPECT_EQ(Send(label, EV_BLINK, 1), 1);
  EXPECT_EQ(label->highlight, 1);
  EXPECT_EQ(display->color, 8) << "the on phase uses the scheme's dark colour";
  EXPECT_EQ(display->Lines("DrawTextIn"), std::vector<std::string>{"DrawTextIn Sale"});
  EXPECT_EQ(display->Calls("FillRect"), 0) << "no background behind a blink";
  Send(label, EV_BLINK, 0);
  EXPECT_EQ(display->color, 1);
  // A full redraw in the on phase draws what the blink drew: the dark colour (the fill colour
  // is a selected list item's).
  Send(label, EV_BLINK, 1);
  label->Draw();
  EXPECT_EQ(display->color, 8);
  // Hidden, it stays hidden.
  display->Reset();
  label->flags &= uint16_t(~WF_VISIBLE);
  Send(label, EV_BLINK, 1);
  EXPECT_EQ(display->Calls("DrawTextIn"), 0);
  label->flags |= WF_VISIBLE;
  window->RemoveChild(label);
  EXPECT_EQ(kernel->blinkers.Count(), 0);
}

TEST_F(LabelTest, MovesCarryAnchorAndInnerRectangle) {
  auto* label = new LABEL(10, 10, 3, "abc", 0, 0, VISIBLE | WF_BORDER_LINE);
  Attach({label});
  const gRECT rect = label->rect, inner = label->inner;
  const int16_t anchor = label->anchor_x;
  EXPECT_EQ(Send(label, EV_MOVE_BY, 0, 7, -3), 1);
  EXPECT_EQ(label->rect, (gRECT{int16_t(rect.left + 7), int16_t(rect.top - 3),
                                int16_t(rect.right + 7), int16_t(rect.bottom - 3)}));
  EXPECT_EQ(label->inner, (gRECT{int16_t(inner.left + 7), int16_t(inner.top - 3),
                                 int16_t(inner.right + 7), int16_t(inner.bottom - 3)}));
  EXPECT_EQ(label->anchor_x, anchor + 7);
  // A new rectangle lays the label out again around the unchanged anchor.
  EVENT set;
  set.code = EV_SET_RECT;
  set.rect = {0, 200, 0, 200};
  label->SetText("abcdefgh", nullptr);
  label->HandleEvent(set);
  EXPECT_EQ(label->rect, (gRECT{int16_t(anchor + 7 - 34), 200, int16_t(anchor + 7 + 34), 212}));
}

TEST_F(LabelTest, SetTextOnAnUndrawnLabelLaysOutButDrawsNothing) {
  auto* label = new LABEL(200, 10, 3, "abc", 0, 0, VISIBLE | WF_OPAQUE);
  Attach({label});
  label->SetText("abcdefghij", kernel->GetScheme(5));
  EXPECT_TRUE(display->log.empty());
  EXPECT_EQ(label->rect.Width(), 84);
  EXPECT_EQ(label->scheme->id, 5);
}

// The old area is repainted by the parent (the canvas) with the label hidden, under a clip of the
// old rectangle; then the label draws itself at its new size.
TEST_F(LabelTest, ShorterTextRepaintsTheOldAreaFirst) {
  auto* label = new LABEL(200, 10, 3, "a long text", 0, 0, VISIBLE | WF_BORDER_LINE);
  Attach({label});
  label->Draw();
  const gRECT old = label->rect;
  display->Reset();
  label->SetText("short", nullptr);
  const std::vector<std::string> want = {"PushClip 204,70,296,82", "FillRect 204,70,296,82",
                                         "PopClip", "FrameRect 228,70,272,82", "DrawText short"};
  EXPECT_EQ(old, (gRECT{204, 70, 296, 82}));
  EXPECT_EQ(display->log, want);
  EXPECT_EQ(display->PixelAt(210, 75), 2) << "the canvas colour where the old text was";
  EXPECT_TRUE(label->flags & WF_VISIBLE);
}

TEST_F(LabelTest, OpaqueBoxAndFixedWidthRedrawOnlyTheirCaption) {
  auto* boxed = new LABEL(gRECT{0, 0, 100, 20}, 3, "one", 0, VISIBLE | WF_OPAQUE | WF_BORDER_LINE);
  auto* fixed = new LABEL(10, 40, 3, "one", 0, 8, VISIBLE | WF_BORDER_LINE);
  Attach({boxed, fixed});
  boxed->Draw();
  fixed->Draw();
  display->Reset();
  boxed->SetText("three", nullptr);
  fixed->SetText("three", nullptr);
  const std::vector<std::string> want = {"FillRect 51,61,149,79", "DrawText three",
                                         "DrawText three"};
  EXPECT_EQ(display->log, want);
}

// A label shown empty (a total before its first figure) shows its text as soon as it gets one.
TEST_F(LabelTest, LabelDrawnEmptyShowsTextSetLater) {
  auto* label = new LABEL(200, 10, 3, "", 0, 0, VISIBLE);
  Attach({label});
  label->Draw();
  EXPECT_EQ(label->drawn, 1);
  label->SetText("12.34", nullptr);
  EXPECT_EQ(display->Lines("DrawText"), std::vector<std::string>{"DrawText 12.34"});
}

TEST_F(LabelTest, NullTextRemovesTheTextAndOwnedCopiesSurviveTheirSource) {
  char source[] = "copied";
  auto* owned = new LABEL(10, 10, 3, source, 0, 0, VISIBLE | OF_OWN_TEXT);
  Attach({owned});
  EXPECT_NE(owned->text, source);
  std::strcpy(source, "gone!!");
  EXPECT_STREQ(owned->text, "copied");
  owned->Draw();
  // Given its own text again, the copy is taken before the old one is freed.
  owned->SetText(owned->text, nullptr);
  EXPECT_STREQ(owned->text, "copied");
  display->Reset();
  owned->SetText(nullptr, nullptr);
  EXPECT_EQ(owned->text, nullptr);
  EXPECT_EQ(display->Calls("DrawText"), 0);
  EXPECT_EQ(display->Calls("FillRect"), 1) << "the parent repainted the old area";
  EXPECT_EQ(owned->DumpText(), nullptr);
  EXPECT_STREQ(owned->ClassName(), "LABEL");
}

}  // namespace

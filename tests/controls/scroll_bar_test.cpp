#include "qor/controls/scroll_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/controls/list_fixture.h"

using namespace qor;

namespace {

// A 200-pixel bar inside a one-pixel border: client height 198, track 134 (133 to 267).
constexpr gRECT BAR_RECT{400, 100, 434, 300};
constexpr uint16_t FRAMED_BAR = BAR_STYLE | WF_BORDER_LINE;

class ScrollBarTest : public ListFixture {
 protected:
  SCROLL_BAR* OpenBar(int32_t first, int32_t total, int32_t shown) {
    auto* b = new SCROLL_BAR(BAR_RECT, 10, 4, first, total, shown, SB_VERTICAL, FRAMED_BAR);
    Open({b});
    return b;
  }
  // Presses and releases a button of the bar where the finger would.
  void Tap(SCROLL_BAR* b, WINDOW_OBJECT* button) {
    const int16_t x = int16_t((button->rect.left + button->rect.right) / 2);
    const int16_t y = int16_t((button->rect.top + button->rect.bottom) / 2);
    EVENT press = Pointer(EV_POINTER_BUTTON, 1, x, y);
    b->HandleEvent(press);
    EVENT release = Pointer(EV_POINTER_BUTTON, 0, x, y);
    b->HandleEvent(release);
  }
  int SumOfScrolls() const {
    int sum = 0;
    for (const EVENT& e : window->notices)
      if (e.code == EV_SCROLL_V) sum += e.value;
    return sum;
  }
};

TEST_F(ScrollBarTest, RangeGivesTrackThumbTravelAndPositions) {
  SCROLL_BAR* b = OpenBar(0, 16, 6);
  EXPECT_EQ(b->border_width, 1);
  EXPECT_EQ(b->client, (gRECT{401, 101, 433, 299}));
  EXPECT_EQ(b->track, (gRECT{401, 133, 433, 267}));
  EXPECT_EQ(b->travel, 84);  // 134 - 134 * 6 / 16
  EXPECT_EQ(b->positions, 11);
  EXPECT_EQ(b->thumb_pos, 0);
  // The thumb covers rows 0 to 50 of the track; the arrows sit in the end squares.
  EXPECT_EQ(b->thumb->rect, (gRECT{401, 133, 433, 184}));
  EXPECT_EQ(b->less_button->rect, (gRECT{401, 101, 433, 133}));
  EXPECT_EQ(b->more_button->rect, (gRECT{401, 267, 433, 299}));
  EXPECT_EQ(b->type_id, ID_SCROLL_BAR_V);
  EXPECT_EQ(b->children.Count(), 3);
  EXPECT_EQ(b->children.At(0), b->less_button);
  EXPECT_EQ(b->children.At(2), b->thumb);
}

// A bar moved past the screen's top left corner and back keeps its track whole.
TEST_F(ScrollBarTest, MovingPastTheScreenEdgeAndBackKeepsTheTrack) {
  SCROLL_BAR* b = OpenBar(0, 16, 6);
  EVENT move = Code(EV_MOVE_BY);
  move.x = -500;
  move.y = -300;
  b->HandleEvent(move);
  EXPECT_EQ(b->track, (gRECT{-99, -167, -67, -33}));
  move.x = 500;
  move.y = 300;
  b->HandleEvent(move);
  EXPECT_EQ(b->track, (gRECT{401, 133, 433, 267}));
}

TEST_F(ScrollBarTest, SetRangeCases) {
  SCROLL_BAR* b = OpenBar(0, 16, 6);
  struct Case {
    int32_t first, total, shown;
    int32_t want_total, want_shown, want_thumb_pos;
    bool thumb_live;
  };
  const Case cases[] = {
      {0, 16, 6, 16, 6, 0, true},
      {5, 16, 6, 16, 6, 38, true},   // 84 * 5 / 11
      {10, 16, 6, 16, 6, 84, true},  // last page: flush with the track's end
      {12, 16, 6, 16, 6, 84, true},  // past the last page: still at the end
      {0, 3, 6, 3, 3, 0, false},     // everything fits: no thumb (travel 0)
      {0, 0, 0, 1, 1, 0, false},     // nothing counted: one step, all shown
      {0, -5, 4, 1, 1, 0, false},
      {-3, 16, 6, 16, 6, 0, true},  // a first step before the start keeps the thumb inside
  };
  for (const Case& c : cases) {
    b->SetRange(c.first, c.total, c.shown);
    EXPECT_EQ(b->total, c.want_total) << c.first << "," << c.total << "," << c.shown;
    EXPECT_EQ(b->shown, c.want_shown) << c.first << "," << c.total << "," << c.shown;
    EXPECT_EQ(b->thumb_pos, c.want_thumb_pos) << c.first << "," << c.total << "," << c.shown;
    const bool live =
        (b->thumb->flags & (WF_VISIBLE | WF_SENSITIVE)) == (WF_VISIBLE | WF_SENSITIVE);
    EXPECT_EQ(live, c.thumb_live) << c.first << "," << c.total << "," << c.shown;
    EXPECT_EQ(b->thumb->rect.top, b->track.top + b->thumb_pos);
  }
  EXPECT_EQ(display->PaintedPixels(), 0);  // SetRange draws nothing
}

TEST_F(ScrollBarTest, ArrowsStepThroughEveryPositionAndStopAtTheEnds) {
  SCROLL_BAR* b = OpenBar(0, 16, 6);
  // Pressing up at position 0 does nothing.
  Tap(b, b->less_button);
  EXPECT_TRUE(window->notices.empty());

  // travel 84, positions 11: 84 * p / 11, and travel - 1 at the last position.
  const int32_t want[] = {7, 15, 22, 30, 38, 45, 53, 61, 68, 83};
  for (int p = 1; p <= 10; ++p) {
    Tap(b, b->more_button);
    EXPECT_EQ(b->position, p);
    EXPECT_EQ(b->thumb_pos, want[p - 1]) << "position " << p;
    EXPECT_EQ(b->thumb->rect.top, 133 + want[p - 1]);
    EXPECT_EQ(b->thumb->rect.Height(), 51);
  }
  ASSERT_EQ(window->notices.size(), 10u);
  for (const EVENT& e : window->notices) {
    EXPECT_EQ(e.code, EV_SCROLL_V);
    EXPECT_EQ(e.value, 1);
    EXPECT_EQ(e.source, b);
  }
  // At position 10 of 11 the down arrow is swallowed.
  Tap(b, b->more_button);
  EXPECT_EQ(window->notices.size(), 10u);
  EXPECT_EQ(b->position, 10);
  Tap(b, b->less_button);
  EXPECT_EQ(b->position, 9);
  EXPECT_EQ(b->thumb_pos, 68);
  EXPECT_EQ(window->notices.back().value, -1);
}

TEST_F(ScrollBarTest, SteppingMovesTheThumbPixelsWithoutRedrawingIt) {
  SCROLL_BAR* b = OpenBar(0, 16, 6);
  Tap(b, b->more_button);
  Tap(b, b->more_button);  // thumb_pos 15
  ASSERT_EQ(b->thumb->rect, (gRECT{401, 148, 433, 199}));
  // The moved thumb is whole: raised bevel light on top, dark at the bottom, face inside.
  EXPECT_EQ(display->PixelAt(417, 148), 15);
  EXPECT_EQ(display->PixelAt(417, 198), 8);
  EXPECT_EQ(display->PixelAt(417, 170), 3);
  // Where it was is the track's background again.
  EXPECT_EQ(display->PixelAt(417, 140), 6);
  EXPECT_EQ(display->Calls("DrawBevel"), 2 * 2);  // only the arrows' press feedback
}

TEST_F(ScrollBarTest, DraggingStopsAtTheTrackAndReportsTheLastPosition) {
  SCROLL_BAR* b = OpenBar(0, 16, 6);
  EVENT press = Pointer(EV_POINTER_BUTTON, 1, 417, 150);
  EXPECT_EQ(b->HandleEvent(press), PR_GRAB);
  EXPECT_EQ(b->capture, b->thumb);
  EXPECT_EQ(b->drag_y, 150);

  EVENT step = Pointer(EV_POINTER_MOVE, 1, 417, 170);  // 20 pixels: 11 * 20 / 84 = 2
  b->HandleEvent(step);
  EXPECT_EQ(b->thumb_pos, 20);
  EXPECT_EQ(b->position, 2);
  EXPECT_EQ(SumOfScrolls(), 2);

  EVENT far = Pointer(EV_POINTER_MOVE, 1, 417, 460);  // far below the bar
  b->HandleEvent(far);
  EXPECT_EQ(b->thumb_pos, 83);  // travel - 1: the thumb's bottom on the track's bottom
  EXPECT_EQ(b->thumb->rect.bottom, b->track.bottom);
  EXPECT_EQ(b->position, 10);
  EXPECT_EQ(SumOfScrolls(), 10);

  const size_t before = window->notices.size();
  EVENT further = Pointer(EV_POINTER_MOVE, 1, 417, 470);
  b->HandleEvent(further);
  EXPECT_EQ(window->notices.size(), before);  // already at the end
  EXPECT_EQ(b->drag_y, 460);

  EVENT release = Pointer(EV_POINTER_BUTTON, 0, 417, 470);
  b->HandleEvent(release);
  // The whole thumb arrived at its new place, face and all.
  EXPECT_EQ(display->PixelAt(417, 216), 15);
  EXPECT_EQ(display->PixelAt(417, 266), 8);
  EXPECT_EQ(display->PixelAt(417, 240), 3);
  EXPECT_EQ(display->PixelAt(417, 200), 6);

  // And all the way back up.
  EVENT again = Pointer(EV_POINTER_BUTTON, 1, 417, 240);
  b->HandleEvent(again);
  EVENT up = Pointer(EV_POINTER_MOVE, 1, 417, 0);
  b->HandleEvent(up);
  EXPECT_EQ(b->thumb_pos, 0);
  EXPECT_EQ(b->position, 0);
  EXPECT_EQ(SumOfScrolls(), 0);
}

TEST_F(ScrollBarTest, AFingerSlidingOnTheThumbDragsIt) {
  // The touch screen reports a sliding finger as repeated presses.
  SCROLL_BAR* b = OpenBar(0, 16, 6);
  EVENT press = Pointer(EV_POINTER_BUTTON, 1, 417, 150);
  EXPECT_EQ(b->HandleEvent(press), PR_GRAB);
  EVENT same = Pointer(EV_POINTER_BUTTON, 1, 417, 150);
  b->HandleEvent(same);
  EXPECT_EQ(b->thumb_pos, 0);
  EVENT slide = Pointer(EV_POINTER_BUTTON, 1, 417, 170);
  b->HandleEvent(slide);
  EXPECT_EQ(b->thumb_pos, 20);
  EXPECT_EQ(b->position, 2);
  EXPECT_EQ(SumOfScrolls(), 2);
  EVENT lift = Pointer(EV_POINTER_BUTTON, 0, 417, 170);
  b->HandleEvent(lift);
  EXPECT_EQ(b->thumb_pos, 20);
}

TEST_F(ScrollBarTest, HorizontalBarDragsSideways) {
  auto* b = new SCROLL_BAR({100, 400, 400, 432}, 10, 4, 0, 10, 5, SB_HORIZONTAL, BAR_STYLE);
  Open({b});
  EXPECT_EQ(b->type_id, ID_SCROLL_BAR_H);
  EXPECT_EQ(b->track, (gRECT{132, 400, 368, 432}));
  EXPECT_EQ(b->thumb->rect, (gRECT{132, 400, 132 + 118 + 1, 432}));  // 236 * 5 / 10
  EXPECT_EQ(b->less_button->command, EV_SCROLL_H);
  EVENT press = Pointer(EV_POINTER_BUTTON, 1, 150, 416);
  b->HandleEvent(press);
  EVENT move = Pointer(EV_POINTER_MOVE, 1, 200, 416);
  b->HandleEvent(move);
  EXPECT_EQ(b->thumb_pos, 50);
  ASSERT_FALSE(window->notices.empty());
  EXPECT_EQ(window->notices.back().code, EV_SCROLL_H);
  EXPECT_EQ(b->position, 6 * 50 / 118);
}

TEST_F(ScrollBarTest, RangeNoticesRepaintOnlyAMovedThumbOfTheirOrientation) {
  SCROLL_BAR* b = OpenBar(0, 16, 6);
  EVENT same = Code(EV_RANGE_V_DRAW);
  same.x = 0, same.y = 16, same.aux = 6;
  b->HandleEvent(same);
  EXPECT_EQ(display->PaintedPixels(), 0);

  EVENT other = Code(EV_RANGE_H_DRAW);
  other.x = 5, other.y = 16, other.aux = 6;
  b->HandleEvent(other);
  EXPECT_EQ(b->first, 0);
  EXPECT_EQ(display->PaintedPixels(), 0);

  EVENT quiet = Code(EV_RANGE_V);
  quiet.x = 5, quiet.y = 16, quiet.aux = 6;
  b->HandleEvent(quiet);
  EXPECT_EQ(b->thumb_pos, 38);
  EXPECT_EQ(display->PaintedPixels(), 0);

  EVENT moved = Code(EV_RANGE_V_DRAW);
  moved.x = 0, moved.y = 16, moved.aux = 6;
  b->HandleEvent(moved);
  EXPECT_EQ(display->PaintedIn(b->track), b->track.Width() * b->track.Height());
  EXPECT_EQ(display->PaintedIn(b->less_button->rect), 0);
  EXPECT_EQ(display->PixelAt(417, 133), 15);  // the thumb, back at the top
  EXPECT_EQ(display->PixelAt(417, 200), 6);

  // Everything fits: the track is cleared and no thumb drawn.
  EVENT fits = Code(EV_RANGE_V_DRAW);
  fits.x = 0, fits.y = 3, fits.aux = 6;
  b->HandleEvent(fits);
  EXPECT_EQ(display->PixelAt(417, 133), 6);
  EXPECT_EQ(display->PixelAt(417, 266), 6);
}

TEST_F(ScrollBarTest, ALastPageThumbGivesTheArrowItsEdgeBackWhenItLeaves) {
  SCROLL_BAR* b = OpenBar(0, 16, 6);
  auto range = [&](int16_t first) {
    EVENT e = Code(EV_RANGE_V_DRAW);
    e.x = first, e.y = 16, e.aux = 6;
    b->HandleEvent(e);
  };
  range(10);  // the last page: the thumb reaches one row into the down arrow
  ASSERT_EQ(b->thumb->rect.bottom, b->track.bottom + 1);
  EXPECT_EQ(display->PixelAt(417, 267), 8);  // the thumb's shadow over the arrow's edge

  Tap(b, b->less_button);  // position 9: the thumb moves up by stepping
  EXPECT_EQ(b->thumb_pos, 68);
  EXPECT_EQ(display->PixelAt(417, 267), 15);  // the arrow's raised edge again
  EXPECT_EQ(display->PixelAt(417, 266), 6);

  range(10);
  range(0);  // and when a range notice moves it away
  EXPECT_EQ(display->PixelAt(417, 267), 15);
}

TEST_F(ScrollBarTest, DockedBarsTakeTheirStripAndFollowTheParent) {
  auto* group = new GROUP({100, 100, 300, 300});
  group->flags |= WF_BORDER_LINE;
  group->scheme = kernel->GetScheme(2);
  auto* vertical = new SCROLL_BAR(10, 4, 0, 10, 4, SB_VERTICAL | SB_ATTACH | SB_CORNER, BAR_STYLE);
  auto* horizontal = new SCROLL_BAR(10, 4, 0, 10, 4, SB_HORIZONTAL | SB_ATTACH, BAR_STYLE);
  group->Add(vertical).Add(horizontal);
  Open({group});
  // The vertical bar leaves control_height free at the bottom; the horizontal one spans the
  // width the vertical one left.
  EXPECT_EQ(vertical->rect, (gRECT{267, 101, 299, 267}));
  EXPECT_EQ(horizontal->rect, (gRECT{101, 267, 267, 299}));
  EXPECT_EQ(group->client, (gRECT{101, 101, 267, 267}));
  EXPECT_EQ(vertical->more_button->rect, (gRECT{267, 235, 299, 267}));

  // A docked bar ignores a new rectangle, and docks again when its parent moves.
  EVENT set = Code(EV_SET_RECT);
  set.rect = {0, 0, 10, 10};
  vertical->HandleEvent(set);
  EXPECT_EQ(vertical->rect, (gRECT{267, 101, 299, 267}));

  EVENT move = Code(EV_SET_RECT);
  move.rect = {120, 100, 320, 300};
  group->HandleEvent(move);
  EXPECT_EQ(vertical->rect, (gRECT{287, 101, 319, 267}));
  EXPECT_EQ(horizontal->rect, (gRECT{121, 267, 287, 299}));
  EXPECT_EQ(group->client, (gRECT{121, 101, 287, 267}));
  EXPECT_EQ(vertical->track, (gRECT{287, 133, 319, 235}));
}

TEST_F(ScrollBarTest, DockedBarWithItsOwnBorderIsTwoPixelsWider) {
  auto* group = new GROUP({100, 100, 300, 300});
  group->scheme = kernel->GetScheme(2);
  auto* b = new SCROLL_BAR(10, 4, SB_VERTICAL | SB_ATTACH | SB_CORNER, FRAMED_BAR);
  group->Add(b);
  Open({group});
  // Width control_width + 2b; the corner left free is control_height + b.
  EXPECT_EQ(b->rect, (gRECT{266, 100, 300, 267}));
  EXPECT_EQ(group->client.right, 266);
  EXPECT_EQ(b->less_button->rect, (gRECT{267, 101, 299, 133}));
  EXPECT_EQ(b->total, 1);
  EXPECT_EQ(b->thumb->flags & WF_VISIBLE, 0);
}

TEST_F(ScrollBarTest, ArrowPicturesAreOneArrowTurnedFourWays) {
  const ICON* up = ScrollArrowIcon(ARROW_UP);
  const ICON* down = ScrollArrowIcon(ARROW_DOWN);
  const ICON* left = ScrollArrowIcon(ARROW_LEFT);
  const ICON* right = ScrollArrowIcon(ARROW_RIGHT);
  ASSERT_TRUE(up && down && left && right);
  EXPECT_EQ(ScrollArrowIcon(4), nullptr);
  auto at = [](const ICON* icon, int x, int y) { return icon[2 + y * 16 + x]; };
  auto opaque = [&](const ICON* icon, int x, int y) { return at(icon, x, y) != ICON_TRANSPARENT; };
  for (const ICON* icon : {up, down, left, right}) {
    EXPECT_EQ(icon[0], 16);
    EXPECT_EQ(icon[1], 16);
    for (int i = 0; i < 256; ++i) {
      const uint8_t c = icon[2 + i];
      EXPECT_TRUE(c == 7 || c == 8 || c == 15 || c == ICON_TRANSPARENT) << int(c);
    }
  }
  int tip_row_width = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(opaque(up, x, y), opaque(down, x, 15 - y)) << x << "," << y;
      EXPECT_EQ(opaque(up, x, y), opaque(left, y, x)) << x << "," << y;
      EXPECT_EQ(opaque(down, x, y), opaque(right, y, x)) << x << "," << y;
      if (y == 1) tip_row_width += opaque(up, x, y);
    }
  EXPECT_EQ(tip_row_width, 2);  // the up arrow's point is at the top
  // Lit from the top left: the up arrow's left slope is white, its right slope dark.
  EXPECT_EQ(at(up, 4, 4), 15);
  EXPECT_EQ(at(up, 11, 4), 8);
}

}  // namespace

#include "qor/controls/vlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qor/controls/selector.h"
#include "qor/input/timer.h"
#include "qor/window/dump.h"
#include "tests/controls/list_fixture.h"
#include "tests/support/dump_reader.h"

using namespace qor;

namespace {

// Client area 101,51 to 299,249: 198 pixels high, 6 rows of 32 and a partial row of 6.
constexpr gRECT LIST_RECT{100, 50, 300, 250};
constexpr gRECT CLIENT{101, 51, 299, 249};

gRECT Row(int r, int16_t right = 299) {
  return {101, int16_t(51 + 32 * r), right, int16_t(83 + 32 * r)};
}

class VlistTest : public ListFixture {
 protected:
  VLIST* OpenList(int count, int16_t selected = -1, bool with_bar = false,
                  uint16_t style = LIST_STYLE) {
    VLIST* list = MakeList(LIST_RECT, count, selected, with_bar, style);
    Open({list});
    ResetDraws();
    return list;
  }
  // Marker colour on row r (the item's top-left square), and the row's background.
  uint8_t MarkerOn(int r) const { return display->PixelAt(104, int16_t(51 + 32 * r + 4)); }
  uint8_t BackgroundOn(int r) const { return display->PixelAt(200, int16_t(51 + 32 * r + 16)); }
  void Press(VLIST* list, int16_t x, int16_t y, int32_t now) {
    kernel->now = now;
    EVENT press = Pointer(EV_POINTER_BUTTON, 1, x, y);
    list->HandleEvent(press);
    EVENT release = Pointer(EV_POINTER_BUTTON, 0, x, y);
    list->HandleEvent(release);
  }
  std::vector<EVENT> Selections() {
    Deliver();
    std::vector<EVENT> out;
    for (const EVENT& e : window->notices)
      if (e.code == EV_ITEM_SELECTED) out.push_back(e);
    return out;
  }
  // The list's invariants, whatever was done to it.
  static void ExpectConsistent(VLIST* list) {
    const int16_t count = list->items.Count();
    EXPECT_GE(list->top, 0);
    EXPECT_LE(list->top, count > 0 ? count - 1 : 0);
    EXPECT_GE(list->selected, -1);
    EXPECT_LT(list->selected, count);
    if (list->selected >= 0) {
      EXPECT_EQ(list->selected_item, list->items.At(list->selected));
    } else {
      EXPECT_EQ(list->selected_item, nullptr);
    }
  }
};

TEST_F(VlistTest, RowsPartialRowAndFirstPlacement) {
  VLIST* list = OpenList(16);
  EXPECT_EQ(list->item_height, 32);  // the kernel's control_height
  EXPECT_EQ(list->client, CLIENT);
  EXPECT_EQ(list->rows, 6);
  EXPECT_EQ(list->partial, 1);
  EXPECT_EQ(list->partial_rect, (gRECT{101, 243, 299, 249}));
  EXPECT_EQ(list->top, 0);
  // Made with no selection, the list shows none.
  EXPECT_EQ(list->selected, -1);
  EXPECT_EQ(list->selected_item, nullptr);
  EXPECT_EQ(rows[0]->Count(EV_ITEM_SELECTED), 0);
  for (int k = 0; k <= 6; ++k) EXPECT_EQ(rows[size_t(k)]->rect, Row(k)) << k;

  // Drawing paints the seven visible items, the seventh clipped to the last 6 pixels.
  list->Draw();
  EXPECT_EQ(Drawn(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(display->Calls("PushClip"), 1);
  EXPECT_EQ(display->PaintedIn({100, 250, 300, 290}), 0);
  EXPECT_EQ(MarkerOn(6), MarkerColour(6));
  EXPECT_EQ(BackgroundOn(0), 7);
  EXPECT_EQ(BackgroundOn(1), 7);
  // Once a row is chosen, it is a bar in the text colour.
  list->SelectIndex(1);
  EXPECT_EQ(BackgroundOn(0), 7);
  EXPECT_EQ(BackgroundOn(1), 1);
}

TEST_F(VlistTest, ScrollRequestsMoveTopAndDrawOnlyWhatCameIntoView) {
  VLIST* list = OpenList(16);
  list->Draw();
  struct Case {
    uint16_t code;
    int16_t value;
    int16_t want_top;
    std::vector<int> want_drawn;
    const char* want_scroll;  // null: the whole client area is filled instead
  };
  const Case cases[] = {
      {EV_SCROLL_V, 3, 3, {6, 7, 8, 9}, "ScrollRect 101,51,299,249 0 -96"},
      {EV_SCROLL_V, -1, 2, {2}, "ScrollRect 101,51,299,249 0 32"},
      {EV_SCROLL_END, 0, 10, {10, 11, 12, 13, 14, 15}, nullptr},
      {EV_SCROLL_END, 0, 10, {}, nullptr},  // already there: nothing happens
      {EV_SCROLL_V, -6, 4, {4, 5, 6, 7, 8, 9}, "ScrollRect 101,51,299,249 0 192"},
      {EV_SCROLL_HOME, 0, 0, {0, 1, 2, 3}, "ScrollRect 101,51,299,249 0 128"},
      {EV_SCROLL_V, 0, 0, {}, nullptr},
  };
  for (const Case& c : cases) {
    ResetDraws();
    EVENT e = Code(c.code, c.value);
    EXPECT_EQ(list->HandleEvent(e), 1);
    EXPECT_EQ(list->top, c.want_top) << c.code << " " << c.value;
    EXPECT_EQ(Drawn(), c.want_drawn) << c.code << " " << c.value;
    if (c.want_scroll) {
      ASSERT_EQ(display->Calls("ScrollRect"), 1);
      EXPECT_NE(std::find(display->log.begin(), display->log.end(), c.want_scroll),
                display->log.end())
          << c.want_scroll;
    } else {
      EXPECT_EQ(display->Calls("ScrollRect"), 0);
    }
    // Whatever moved or was drawn, every row shows the item that belongs there.
    for (int r = 0; r < 6 && list->top + r < 16; ++r)
      EXPECT_EQ(MarkerOn(r), MarkerColour(list->top + r)) << "row " << r << " after " << c.code;
    for (int r = 0; r <= 6 && list->top + r < 16; ++r)
      EXPECT_EQ(rows[size_t(list->top + r)]->rect, Row(r));
  }
}

TEST_F(VlistTest, ScrollingOneRowCostsARowNotTheList) {
  VLIST* list = OpenList(16);
  list->Draw();
  ResetDraws();
  list->Draw();
  const int32_t whole = display->PaintedPixels();

  ResetDraws();
  EVENT down = Code(EV_SCROLL_V, 1);
  list->HandleEvent(down);
  // The row that came into view and the new partial row.
  EXPECT_EQ(Drawn(), (std::vector<int>{6, 7}));
  EXPECT_LE(display->PaintedPixels(), 32 * 198 + 6 * 198 + 32 * 198);
  EXPECT_LT(display->PaintedPixels() * 3, whole);

  // Without a partial row, exactly one row is drawn.
  auto* exact = new VLIST({320, 50, 520, 244}, 8, LIST_STYLE, -1, 0);  // client 192 high
  std::vector<ROW_ITEM*> own;
  for (int k = 0; k < 10; ++k) {
    own.push_back(new ROW_ITEM(k));
    exact->AddItem(own.back());
  }
  window->AddChild(exact);
  EXPECT_EQ(exact->partial, 0);
  for (ROW_ITEM* item : own) item->draws = 0;
  exact->HandleEvent(down);
  int drawn = 0;
  for (ROW_ITEM* item : own) drawn += item->draws;
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(own[6]->draws, 1);
}

TEST_F(VlistTest, PressesSelectAndCountClicksWithinTheRepeatInterval) {
  VLIST* list = OpenList(16);
  list->Draw();
  const int16_t x = 200, on_row2 = int16_t(51 + 64 + 10), on_row3 = int16_t(51 + 96 + 10);
  Press(list, x, on_row2, 1000);
  Press(list, x, on_row2, 1002);  // 2 ticks after the release: a double press
  Press(list, x, on_row2, 1003);  // stays 2
  Press(list, x, on_row3, 1004);  // another item: counting starts again
  Press(list, x, on_row3, 1020);  // too late for a double press: stays 1
  Press(list, x, on_row3, 1021);
  const std::vector<EVENT> got = Selections();
  ASSERT_EQ(got.size(), 6u);
  const int16_t want_count[] = {1, 2, 2, 1, 1, 2};
  const int16_t want_index[] = {2, 2, 2, 3, 3, 3};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].value, want_count[i]) << i;
    EXPECT_EQ(got[i].x, want_index[i]) << i;
    EXPECT_EQ(got[i].source, list);
  }
  EXPECT_EQ(got[0].window, reinterpret_cast<WINDOW*>(rows[2]));
  EXPECT_EQ(got[0].rect, Row(2));
  EXPECT_EQ(list->selected, 3);
  EXPECT_EQ(list->selected_item, rows[3]);
  // Every press reaches the item: focus first, then the press itself.
  EXPECT_EQ(rows[2]->Count(EV_FOCUS), 3);
  EXPECT_EQ(rows[2]->Count(EV_POINTER_BUTTON), 3);
  EXPECT_EQ(rows[0]->Count(EV_UNFOCUS), 0);  // never selected
  EXPECT_EQ(rows[2]->Count(EV_UNFOCUS), 1);
  EXPECT_EQ(BackgroundOn(3), 1);
  EXPECT_EQ(BackgroundOn(2), 7);
  EXPECT_EQ(BackgroundOn(0), 7);
}

TEST_F(VlistTest, AFingerSlidingOnARowIsOnePress) {
  VLIST* list = OpenList(16);
  list->Draw();
  const int16_t x = 200, on_row2 = int16_t(51 + 64 + 10);
  kernel->now = 1000;
  EVENT press = Pointer(EV_POINTER_BUTTON, 1, x, on_row2);
  list->HandleEvent(press);
  kernel->now = 1001;
  EVENT slide = Pointer(EV_POINTER_BUTTON, 1, int16_t(x + 3), int16_t(on_row2 + 1));
  list->HandleEvent(slide);
  EVENT lift = Pointer(EV_POINTER_BUTTON, 0, int16_t(x + 3), int16_t(on_row2 + 1));
  list->HandleEvent(lift);
  std::vector<EVENT> got = Selections();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].value, 1);
  // A real second press soon after is still a double press.
  Press(list, x, on_row2, 1002);
  got = Selections();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].value, 2);
}

TEST_F(VlistTest, ToParentHandsTheNoticeOverDirectly) {
  VLIST* list = OpenList(4, -1, false, LIST_STYLE | SEL_TO_PARENT);
  list->Draw();
  Press(list, 200, 60, 50);
  ASSERT_EQ(window->notices.size(), 1u);  // before any event is delivered
  EXPECT_EQ(window->notices[0].value, 1);
  EXPECT_FALSE(kernel->EventsWaiting());
}

TEST_F(VlistTest, EveryTapLandsOnTheArrowOrRowUnderIt) {
  VLIST* list = OpenList(16, -1, true);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(list->client.right, 267);  // the bar took its strip before the rows were made
  EXPECT_EQ(bar->rect, (gRECT{267, 51, 299, 249}));
  EXPECT_EQ(bar->total, 16);
  EXPECT_EQ(bar->shown, 6);
  list->Draw();

  // Quick taps with a finger, through the window stack, switching between the bar and the rows
  // without a tap in between; a finger that rests on the bar (as the one that opened a window
  // may) and lifts there takes nothing from the next tap on a row.
  enum ACT { TAP, REST };
  struct Case {
    ACT act;
    int16_t x, y;
    int16_t top, selected;
  };
  constexpr int16_t UP = 67, DOWN = 233, ARROWS = 283, ROW_X = 200;
  // clang-format off
  const Case cases[] = {
      {TAP,  ARROWS, DOWN, 1, -1},
      {TAP,  ARROWS, DOWN, 2, -1},
      {TAP,  ROW_X,  67,   2, 2},   // the first row, now item 2
      {TAP,  ARROWS, DOWN, 3, 2},
      {TAP,  ROW_X,  99,   3, 4},   // the second row
      {TAP,  ARROWS, UP,   2, 4},
      {REST, ARROWS, 120,  2, 4},   // on the thumb, held still and lifted: no drag
      {TAP,  ROW_X,  131,  2, 4},   // the third row, item 4 again
      {REST, ARROWS, DOWN, 3, 4},   // a held arrow steps once, on its press
      {TAP,  ROW_X,  67,   3, 3},
  };
  // clang-format on
  int step = 0;
  for (const Case& c : cases) {
    kernel->now += 100;  // no two taps make a double press
    if (c.act == TAP) {
      Tap(c.x, c.y);
    } else {
      Route(EV_POINTER_BUTTON, 1, c.x, c.y);
      for (int k = 0; k < 3; ++k) Route(EV_POINTER_HOLD, 1, c.x, c.y);
      Route(EV_POINTER_BUTTON, 0, c.x, c.y);
    }
    EXPECT_EQ(list->top, c.top) << "step " << step;
    EXPECT_EQ(bar->position, c.top) << "step " << step;
    EXPECT_EQ(list->selected, c.selected) << "step " << step;
    ++step;
  }
  // A notice for every tap on a row, each a single press.
  const std::vector<EVENT> got = Selections();
  ASSERT_EQ(got.size(), 4u);
  const int16_t want_index[] = {2, 4, 4, 3};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, want_index[i]) << i;
    EXPECT_EQ(got[i].value, 1) << i;
  }
}

TEST_F(VlistTest, APressOnTheThumbDragsItAsTheFingerSlides) {
  VLIST* list = OpenList(16, -1, true);
  list->Draw();
  // The thumb spans 83 to 134; a touch screen reports the sliding finger as presses. The finger
  // slides off the bar over the rows, and lifts beside the list: the thumb stays with it.
  Route(EV_POINTER_BUTTON, 1, 283, 100);
  Route(EV_POINTER_BUTTON, 1, 283, 120);
  EXPECT_EQ(bar->thumb_pos, 20);
  EXPECT_EQ(list->top, 2);  // 11 positions * 20 / 84
  Route(EV_POINTER_BUTTON, 1, 200, 150);
  Route(EV_POINTER_BUTTON, 1, 200, 400);
  Route(EV_POINTER_BUTTON, 0, 200, 400);
  EXPECT_EQ(bar->thumb_pos, 83);
  EXPECT_EQ(list->top, 10);
  EXPECT_EQ(bar->position, 10);
  EXPECT_EQ(list->selected, -1);  // the rows it passed over were not pressed
  EXPECT_TRUE(Selections().empty());
  // The next tap on a row selects it.
  Tap(200, 67);
  EXPECT_EQ(list->selected, 10);
}

TEST_F(VlistTest, AFingerLiftedAwayFromTheListLeavesTheNextTapWhole) {
  enum OPENS { NOTHING, AFTER_THE_PRESS, WHILE_THE_NOTICE_IS_HANDLED };
  struct Case {
    const char* what;
    int16_t x, y;  // where the finger slides to and lifts
    OPENS opens;   // a modal window over the list, which takes the lift
    size_t notices;  // with the next tap's: a slide away is a swipe, which selects nothing
  };
  // clang-format off
  const Case cases[] = {
      {"beside the list, inside its window",    350, 150, NOTHING,                     1},
      {"off its window",                        500, 400, NOTHING,                     1},
      {"onto a window the press opened",        200, 131, AFTER_THE_PRESS,             1},
      {"onto a window the notice opened",       200, 131, WHILE_THE_NOTICE_IS_HANDLED, 2},
  };
  // clang-format on
  window->rect = {0, 0, 400, 300};
  // Notices straight to the window, so that it can open a window while the list is handling the
  // press.
  VLIST* list = OpenList(16, -1, false, LIST_STYLE | SEL_TO_PARENT);
  list->Draw();
  size_t seen = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kernel->now += 100;
    auto* dialog = new WINDOW({150, 100, 300, 200});
    dialog->flags |= WF_MODAL;
    if (c.opens == WHILE_THE_NOTICE_IS_HANDLED) window->open_on_notice = dialog;
    Route(EV_POINTER_BUTTON, 1, 200, 131);  // the third row
    if (c.opens == AFTER_THE_PRESS) kernel->OpenWindow(dialog);
    Route(EV_POINTER_BUTTON, 1, c.x, c.y);
    Route(EV_POINTER_BUTTON, 0, c.x, c.y);
    if (c.opens == NOTHING)
      delete dialog;
    else
      kernel->CloseWindow(dialog);
    // The list's window holds no finger now: the next touch goes wherever it lands.
    EXPECT_NE(window->pointer_state, PR_GRAB);
    Tap(200, 163);  // the fourth row
    EXPECT_EQ(list->selected, 3);
    const std::vector<EVENT>& got = window->notices;
    EXPECT_EQ(got.size(), seen + c.notices);
    if (got.size() > seen) {
      EXPECT_EQ(got.back().x, 3);
      EXPECT_EQ(got.back().value, 1);
    }
    seen = got.size();
  }
}

TEST_F(VlistTest, AddingKeepsTheBarsRangeAndAutoSelectScrollsTheNewItemIn) {
  VLIST* list = OpenList(16, -1, true);
  list->Draw();
  list->auto_select = 1;
  auto* extra = new ROW_ITEM(16);
  rows.push_back(extra);
  list->AddItem(extra);
  EXPECT_EQ(list->selected, 16);
  EXPECT_EQ(list->top, 11);  // the new item on the last whole row
  EXPECT_EQ(extra->rect, Row(5, 267));
  EXPECT_EQ(rows[0]->Count(EV_UNFOCUS), 0);  // there was no selection to lose
  EXPECT_EQ(extra->Count(EV_FOCUS), 1);
  EXPECT_EQ(BackgroundOn(5), 1);
  EXPECT_EQ(bar->total, 17);
  EXPECT_EQ(bar->first, 11);
  EXPECT_EQ(extra->parent, list);
  EXPECT_EQ(extra->window, window);

  // Without auto_select an item that lands on the partial row is placed and drawn there, and
  // one below the view is not.
  list->auto_select = 0;
  auto* partly = new ROW_ITEM(17);
  auto* below = new ROW_ITEM(18);
  rows.push_back(partly);
  rows.push_back(below);
  ResetDraws();
  list->AddItem(partly);
  list->AddItem(below);
  EXPECT_EQ(partly->draws, 1);
  EXPECT_EQ(partly->rect, Row(6, 267));
  EXPECT_EQ(below->draws, 0);
  EXPECT_EQ(list->selected, 16);
  EXPECT_EQ(bar->total, 19);
}

TEST_F(VlistTest, InsertGoesAfterTheSelectionAndPushesTheRowsBelowDown) {
  VLIST* list = OpenList(16, 2);
  list->Draw();
  auto* fresh = new ROW_ITEM(40);
  rows.push_back(fresh);
  ResetDraws();
  list->InsertItem(fresh);
  EXPECT_EQ(list->items.Count(), 17);
  EXPECT_EQ(list->items.At(3), fresh);
  EXPECT_EQ(list->selected, 3);
  EXPECT_EQ(rows[2]->Count(EV_UNFOCUS), 1);
  EXPECT_EQ(fresh->Count(EV_FOCUS), 1);
  EXPECT_NE(std::find(display->log.begin(), display->log.end(), "ScrollRect 101,147,299,249 0 32"),
            display->log.end());
  EXPECT_EQ(fresh->rect, Row(3));
  EXPECT_EQ(rows[3]->rect, Row(4));
  EXPECT_EQ(Drawn(), (std::vector<int>{2, 40}));  // the old selection unhighlighted, the new one
  for (int r = 4; r < 6; ++r) EXPECT_EQ(MarkerOn(r), MarkerColour(r - 1)) << r;
  EXPECT_EQ(BackgroundOn(3), 1);
  EXPECT_EQ(BackgroundOn(2), 7);

  // Without a selection, inserting appends.
  list->SelectIndex(-1);
  auto* last = new ROW_ITEM(41);
  rows.push_back(last);
  list->InsertItem(last);
  EXPECT_EQ(list->items.At(17), last);
  EXPECT_EQ(last->parent, list);
}

TEST_F(VlistTest, RemovingAdjustsSelectionTopAndRepaintsTheGap) {
  struct Case {
    const char* what;
    int16_t scroll_to_end;
    int16_t select;
    int remove;  // item number
    int16_t want_selected;
    int16_t want_top;
    const char* want_scroll;
    std::vector<int> want_drawn;  // item numbers
  };
  const Case cases[] = {
      {"selected last", 1, 15, 15, 14, 9, "ScrollRect 101,51,299,243 0 32", {9, 14}},
      {"selected middle", 0, 2, 2, 2, 0, "ScrollRect 101,115,299,249 0 -32", {3, 6, 7}},
      {"selected on the last whole row", 0, 5, 5, 5, 0, nullptr, {6, 7}},
      {"above the view", 1, 12, 3, 11, 9, nullptr, {12}},
      {"visible, scrolled", 1, 0, 12, 0, 9, "ScrollRect 101,51,299,147 0 32", {9}},
      {"below the view", 0, 0, 14, 0, 0, nullptr, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rows.clear();
    VLIST* list = OpenList(16);
    list->Draw();
    if (c.scroll_to_end) {
      EVENT end = Code(EV_SCROLL_END);
      list->HandleEvent(end);
    }
    list->SelectIndex(c.select);
    // Sample the first row's item before the removal.
    const int before_first = rows[size_t(list->top)]->number;
    ResetDraws();
    ROW_ITEM* gone = rows[size_t(c.remove)];
    rows.erase(rows.begin() + c.remove);
    list->RemoveItem(gone);  // auto-delete: gone is deleted
    EXPECT_EQ(list->items.Count(), 15);
    EXPECT_EQ(list->selected, c.want_selected);
    EXPECT_EQ(list->top, c.want_top);
    ExpectConsistent(list);
    if (c.want_scroll) {
      EXPECT_NE(std::find(display->log.begin(), display->log.end(), c.want_scroll),
                display->log.end());
    } else {
      EXPECT_EQ(display->Calls("ScrollRect"), 0);
    }
    EXPECT_EQ(Drawn(), c.want_drawn);
    // Every row shows the item that is now there.
    for (int r = 0; r < 6 && list->top + r < 15; ++r)
      EXPECT_EQ(MarkerOn(r), MarkerColour(rows[size_t(list->top + r)]->number)) << "row " << r;
    if (std::string(c.what) == "above the view")
      EXPECT_EQ(rows[size_t(list->top)]->number, before_first);
    kernel->CloseWindow(window);
    window = new NOTICE_WINDOW({0, 0, 640, 480});
    window->scheme = kernel->GetScheme(2);
  }
  delete window;
  window = nullptr;
}

TEST_F(VlistTest, RemovingTheLastRowFillsItAndAStrangerIsIgnored) {
  VLIST* list = OpenList(3, 0);
  list->Draw();
  ROW_ITEM stranger(99);
  list->RemoveItem(&stranger);
  list->RemoveItem(nullptr);
  EXPECT_EQ(list->items.Count(), 3);
  ResetDraws();
  ROW_ITEM* last = rows[2];
  rows.pop_back();
  list->RemoveItem(last);
  EXPECT_EQ(display->PaintedIn(Row(2)), 198 * 32);
  EXPECT_EQ(BackgroundOn(2), 7);
  EXPECT_EQ(list->selected, 0);  // the selection was not the removed item
  EXPECT_EQ(rows[0]->Count(EV_FOCUS), 0);
}

TEST_F(VlistTest, OutOfRangeSelectionsLeaveNothingSelected) {
  struct Case {
    int16_t initial;
    int16_t want_selected;
    int16_t want_top;
  };
  const Case cases[] = {{99, -1, 0}, {-7, -1, 0}, {-1, -1, 0}, {12, 12, 12}, {6, 6, 0}};
  for (const Case& c : cases) {
    rows.clear();
    VLIST* list = MakeList(LIST_RECT, 16, c.initial);
    window->AddChild(list);
    EXPECT_EQ(list->selected, c.want_selected) << c.initial;
    EXPECT_EQ(list->top, c.want_top) << c.initial;
    ExpectConsistent(list);
    window->RemoveChild(list);
  }
  rows.clear();
  VLIST* list = OpenList(5);
  list->Draw();
  for (int16_t index : {100, -3, 4, 4}) {
    list->SelectIndex(index);
    ExpectConsistent(list);
  }
  EXPECT_EQ(list->selected, 4);
  list->SelectIndex(-3);
  EXPECT_EQ(list->selected, -1);
  list->SelectItem(rows[1]);
  EXPECT_EQ(list->selected, 1);
  ROW_ITEM stranger(99);
  list->SelectItem(&stranger);
  EXPECT_EQ(list->selected, -1);
  EXPECT_EQ(stranger.Count(EV_FOCUS), 0);
}

TEST_F(VlistTest, EmptiedWhileScrolledStaysConsistent) {
  VLIST* list = OpenList(16, -1, true);
  list->Draw();
  EVENT end = Code(EV_SCROLL_END);
  list->HandleEvent(end);
  ASSERT_EQ(list->top, 10);
  // Remove from the front: the same items stay on screen until the view reaches the top.
  while (!rows.empty()) {
    ROW_ITEM* first = rows.front();
    rows.erase(rows.begin());
    list->RemoveItem(first);
    ExpectConsistent(list);
    EXPECT_EQ(bar->total, std::max<int32_t>(1, list->items.Count()));
    if (!rows.empty() && rows.size() >= 6) {
      EXPECT_EQ(list->items.At(list->top), rows[rows.size() - 6]);
    }
  }
  EXPECT_EQ(list->top, 0);
  EXPECT_EQ(list->selected, -1);
  EXPECT_EQ(bar->thumb->flags & WF_VISIBLE, 0);

  // Clearing a scrolled list brings it back to an empty first page.
  for (int k = 0; k < 16; ++k) {
    rows.push_back(new ROW_ITEM(k));
    list->AddItem(rows.back());
  }
  list->HandleEvent(end);
  list->SelectIndex(12);
  ResetDraws();
  rows.clear();
  list->Clear();
  EXPECT_EQ(list->items.Count(), 0);
  EXPECT_EQ(list->top, 0);
  EXPECT_EQ(list->selected, -1);
  EXPECT_EQ(list->selected_item, nullptr);
  EXPECT_EQ(display->PaintedIn(list->client), 166 * 198);
  EXPECT_EQ(bar->total, 1);
  // And the empty list takes scroll and press requests without harm.
  list->HandleEvent(end);
  EVENT home = Code(EV_SCROLL_HOME);
  list->HandleEvent(home);
  Press(list, 150, 60, 5000);
  ExpectConsistent(list);
}

TEST_F(VlistTest, ChangesBeforeTheFirstDrawOrAfterClosingPaintNothing) {
  VLIST* list = MakeList(LIST_RECT, 3);
  list->AddItem(new ROW_ITEM(3));
  list->SelectIndex(1);
  list->RemoveItem(rows[0]);
  rows.erase(rows.begin());
  EXPECT_EQ(display->PaintedPixels(), 0);
  window->flags &= uint16_t(~OF_AUTO_DELETE);
  Open({list});
  EXPECT_EQ(list->shown, 1);
  kernel->CloseWindow(window);
  display->Reset();
  list->AddItem(new ROW_ITEM(4));
  list->SelectIndex(0);
  EVENT down = Code(EV_SCROLL_V, 1);
  list->HandleEvent(down);
  EXPECT_EQ(display->PaintedPixels(), 0);
  EXPECT_EQ(display->Calls("ScrollRect"), 0);
  delete window;
  window = nullptr;
}

TEST_F(VlistTest, MovingTheListMovesItsRowsAndPartialRow) {
  VLIST* list = OpenList(16);
  EVENT move = Code(EV_MOVE_BY);
  move.x = 10;
  move.y = 5;
  list->HandleEvent(move);
  EXPECT_EQ(list->client, (gRECT{111, 56, 309, 254}));
  EXPECT_EQ(list->partial_rect, (gRECT{111, 248, 309, 254}));
  EXPECT_EQ(rows[0]->rect, (gRECT{111, 56, 309, 88}));
  EXPECT_EQ(rows[6]->rect, (gRECT{111, 248, 309, 280}));
  EXPECT_EQ(rows[7]->rect, (gRECT{0, 0, 0, 0}));  // never shown, never placed
  // Past the screen's top left corner and back: the partial row keeps its size all the way.
  move.x = -400;
  move.y = -300;
  list->HandleEvent(move);
  EXPECT_EQ(list->partial_rect, (gRECT{-289, -52, -91, -46}));
  move.x = 400;
  move.y = 300;
  list->HandleEvent(move);
  EXPECT_EQ(list->partial_rect, (gRECT{111, 248, 309, 254}));
}

TEST_F(VlistTest, ScrollCostDoesNotGrowWithTheItemCount) {
  Open({});
  auto scroll_log = [&](int count) {
    rows.clear();
    VLIST* list = MakeList(LIST_RECT, count);
    window->AddChild(list);
    EVENT end = Code(EV_SCROLL_END);
    list->HandleEvent(end);
    display->Reset();
    EVENT up = Code(EV_SCROLL_V, -1);
    list->HandleEvent(up);
    std::vector<std::string> log = display->log;
    EXPECT_EQ(list->top, count - 7);
    window->RemoveChild(list);
    return log;
  };
  const std::vector<std::string> small = scroll_log(16);
  const std::vector<std::string> large = scroll_log(10000);
  EXPECT_EQ(large.size(), small.size());
  EXPECT_EQ(std::count_if(large.begin(), large.end(),
                          [](const std::string& s) { return s.rfind("ScrollRect", 0) == 0; }),
            1);
}

// A finger that slides past the threshold moves the rows with it, a row for each row's height it
// passes, and selects nothing; a finger at rest when it lifts leaves the rows where they are.
TEST_F(VlistTest, ASwipeScrollsWithTheFingerAndSelectsNothing) {
  VLIST* list = OpenList(16, -1, true);
  list->Draw();
  Route(EV_POINTER_BUTTON, 1, 200, 200);
  Route(EV_POINTER_BUTTON, 1, 200, 195);  // within the threshold: still a tap
  EXPECT_EQ(list->swiping, 0);
  Route(EV_POINTER_BUTTON, 1, 200, 150);  // up a row's height and more
  EXPECT_EQ(list->swiping, 1);
  EXPECT_EQ(list->top, 1);
  Route(EV_POINTER_BUTTON, 1, 200, 100);
  EXPECT_EQ(list->top, 3);
  EXPECT_EQ(bar->position, 3);  // the bar follows
  HostAdvanceTicks(5);
  Route(EV_POINTER_BUTTON, 0, 200, 100);
  EXPECT_EQ(list->top, 3);
  EXPECT_EQ(list->selected, -1);
  EXPECT_TRUE(Selections().empty());
  for (ROW_ITEM* item : rows) EXPECT_EQ(item->Count(EV_FOCUS), 0) << item->number;

  // Down again, past the first row: the rows stop at the top.
  Route(EV_POINTER_BUTTON, 1, 200, 60);
  Route(EV_POINTER_BUTTON, 1, 200, 240);
  EXPECT_EQ(list->top, 0);
  HostAdvanceTicks(5);
  Route(EV_POINTER_BUTTON, 0, 200, 240);
  EXPECT_TRUE(Selections().empty());

  // A tap selects on its lift.
  HostAdvanceTicks(50);
  Route(EV_POINTER_BUTTON, 1, 200, 100);
  EXPECT_EQ(list->selected, -1);
  Route(EV_POINTER_BUTTON, 0, 200, 100);
  EXPECT_EQ(list->selected, 1);
  ASSERT_EQ(Selections().size(), 1u);
}

// A flick glides on, slower every tick, and the next touch stops it; a glide stops at the end.
TEST_F(VlistTest, AFlickGlidesOnUntilTheNextTouchOrTheEnd) {
  auto* timer = new TIMER;
  kernel->AddDevice(timer);
  VLIST* list = OpenList(40, -1, true);
  list->Draw();
  auto flick = [&](int from, int to) {
    Route(EV_POINTER_BUTTON, 1, 200, int16_t(from));
    for (int y = from; y != to; y += to > from ? 10 : -10) Route(EV_POINTER_BUTTON, 1, 200, int16_t(y));
    Route(EV_POINTER_BUTTON, 1, 200, int16_t(to));
    Route(EV_POINTER_BUTTON, 0, 200, int16_t(to));
  };
  flick(240, 140);  // a hundred pixels up within one tick
  const int16_t lifted_at = list->top;
  EXPECT_EQ(lifted_at, 3);
  EXPECT_GT(list->glide_speed, 0);
  HostAdvanceTicks(1);
  Deliver();
  const int16_t glided = list->top;
  EXPECT_GT(glided, lifted_at);
  Route(EV_POINTER_BUTTON, 1, 200, 150);
  EXPECT_EQ(list->glide_speed, 0);
  HostAdvanceTicks(5);
  Deliver();
  EXPECT_EQ(list->top, glided);
  Route(EV_POINTER_BUTTON, 1, 200, 60);  // slid away: no tap
  HostAdvanceTicks(3);
  Route(EV_POINTER_BUTTON, 0, 200, 60);
  EXPECT_EQ(list->selected, -1);

  // A fast flick towards the end stops there, with its timer gone.
  for (int i = 0; i < 4; ++i) {
    HostAdvanceTicks(3);
    flick(240, 60);
  }
  for (int i = 0; i < 40; ++i) {
    HostAdvanceTicks(1);
    Deliver();
  }
  EXPECT_EQ(list->top, 40 - 6);
  EXPECT_EQ(list->glide_speed, 0);
  EXPECT_EQ(timer->timers.Count(), 0);
  EXPECT_EQ(bar->position, list->top);
  EXPECT_TRUE(Selections().empty());
}

// Scroll called by the program moves the docked bar's thumb; Home and End do too.
TEST_F(VlistTest, ScrollMovesADockedBarsThumb) {
  VLIST* list = OpenList(16, -1, true);
  list->Draw();
  const gRECT thumb_at_top = bar->thumb->rect;
  list->Scroll(3);
  EXPECT_EQ(bar->position, 3);
  EXPECT_GT(bar->thumb->rect.top, thumb_at_top.top);
  EVENT end = Code(EV_SCROLL_END);
  list->HandleEvent(end);
  EXPECT_EQ(bar->position, 10);
  EVENT home = Code(EV_SCROLL_HOME);
  list->HandleEvent(home);
  EXPECT_EQ(bar->position, 0);
  EXPECT_EQ(bar->thumb->rect, thumb_at_top);
}

// The dump marks the selection and the rows out of the list's view.
TEST_F(VlistTest, TheDumpMarksTheSelectionAndTheRowsOutOfView) {
  VLIST* list = OpenList(9);
  list->Draw();
  list->SelectIndex(2);
  list->Scroll(1);
  std::vector<std::string> marks;
  for (const DUMP_LINE& d : ParseDump(DumpWindowStack()))
    if (d.depth >= 2) marks.push_back(d.line);  // the rows, one depth in
  ASSERT_EQ(marks.size(), 9u);
  EXPECT_NE(marks[0].find(" off-screen"), std::string::npos) << marks[0];  // above the view
  EXPECT_EQ(marks[1].find("off-screen"), std::string::npos) << marks[1];
  EXPECT_NE(marks[2].find(" selected"), std::string::npos) << marks[2];
  EXPECT_EQ(marks[3].find("selected"), std::string::npos) << marks[3];
  EXPECT_EQ(marks[7].find("off-screen"), std::string::npos) << marks[7];  // the partial row
  EXPECT_NE(marks[8].find(" off-screen"), std::string::npos) << marks[8];  // below
  list->Scroll(-1);
  const std::string after = DumpWindowStack();
  const std::vector<DUMP_LINE> rows = ParseDump(after);
  const auto first_row =
      std::find_if(rows.begin(), rows.end(), [](const DUMP_LINE& d) { return d.depth >= 2; });
  ASSERT_NE(first_row, rows.end()) << after;
  EXPECT_EQ(first_row->line.find("off-screen"), std::string::npos) << after;
}

}  // namespace

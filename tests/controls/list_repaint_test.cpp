// The repaint check over lists: a list with a docked bar, with rows of many heights, on
// backgrounds of many patterns, in windows placed on the screen and past each of its edges, is
// scrolled every way a user or a program scrolls it (the bar's arrows, its thumb dragged, a
// finger swiped and flicked over the rows, Home, End and Scroll itself). After every step the
// screen must be what a full repaint of the window stack draws (CheckRepaint). The steps come
// from a seeded generator, so a failure names its case and replays.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "qor/app/repaint_check.h"
#include "qor/controls/label.h"
#include "qor/controls/scroll_bar.h"
#include "qor/controls/vlist.h"
#include "qor/input/timer.h"
#include "qor/window/dump.h"
#include "qor/window/window.h"
#include "tests/support/display_fixture.h"
#include "tests/support/pointer.h"

using namespace qor;

namespace {

// Scheme 8 is the list's; its pattern is set per case.
SCHEME repaint_schemes[] = {
    {2, 15, 8, 7, 0, 0, 1},  {8, 15, 8, 14, 15, 0, 1}, {9, 0, 0, 15, 0, 0, 1},
    {10, 15, 8, 7, 0, 7, 3}, {4, 15, 8, 7, 7, 0, 1},   {0, 0, 0, 0, 0, 0, 0},
};
constexpr uint16_t LIST_PATTERNS[] = {1, 3, 4, 24};
constexpr int16_t ROW_HEIGHTS[] = {13, 20, 24, 36};
constexpr int ITEMS = 25;
constexpr int STEPS = 12;

const char* const TEXTS[ITEMS] = {
    "Coffee", "Tea",    "Cocoa",  "Juice",  "Bagel", "Toast", "Eggs",  "Ham",   "Jam",
    "Honey",  "Muesli", "Muffin", "Scone",  "Fruit", "Yogurt", "Water", "Milk",  "Soda",
    "Bread",  "Butter", "Cheese", "Olives", "Figs",  "Dates",  "Nuts"};

class ListRepaint : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    kernel->schemes = repaint_schemes;
    kernel->control_width = kernel->control_height = 24;
    timer = new TIMER;
    kernel->AddDevice(timer);
  }

  // A window of 220 x 260 at (x, y) holding a list of ITEMS rows `height` high.
  void Open(int16_t x, int16_t y, int16_t height) {
    window = new WINDOW({x, y, int16_t(x + 220), int16_t(y + 260)});
    window->scheme = kernel->GetScheme(2);
    list = new VLIST({10, 10, 210, 250}, 8, STYLE_SUNKEN_PANEL, -1, height);
    bar = new SCROLL_BAR(10, 4, 0, 0, 0, SB_VERTICAL | SB_ATTACH, STYLE_PANEL);
    list->Add(bar);
    for (const char* text : TEXTS)
      list->AddItem(new LABEL(gRECT{0, 0, 0, 0}, 9, text, 0, STYLE_TEXT | LF_LEFT));
    window->Add(list);
    kernel->OpenWindow(window);
    Settle();
  }
  void Close() {
    kernel->CloseWindow(window);
    Settle();
  }
  void Settle() { ::Settle(*kernel); }
  void Pointer(int x, int y, int16_t value) {
    SendPointer(*kernel, PointerEvent(EV_POINTER_BUTTON, value, int16_t(x), int16_t(y), value));
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      HostAdvanceTicks(1);
      Settle();
    }
  }
  // A finger from (x, y) down or up by `dy` in steps of `step`, all within one tick (a flick)
  // or a tick a step (a slow slide that ends at rest).
  void Swipe(int x, int y, int dy, int step, bool flick) {
    Pointer(x, y, 1);
    const int n = std::max(1, std::abs(dy) / step);
    for (int i = 1; i <= n; ++i) {
      if (!flick) Ticks(1);
      Pointer(x, y + dy * i / n, 1);
    }
    if (!flick) Ticks(3);
    Pointer(x, y + dy, 0);
    Ticks(12);  // a glide runs its course
  }
  void ExpectRepaint(const std::string& what) {
    const REPAINT_REPORT report = CheckRepaint();
    ASSERT_TRUE(report.checked) << what;
    EXPECT_EQ(report.differing, 0) << what << ": " << report.Describe() << "\n"
                                   << DumpWindowStack();
  }

  // One random step of scrolling.
  std::string Step(std::mt19937& random) {
    const gRECT rows = list->client;
    const int x = (rows.left + bar->rect.left) / 2;
    switch (random() % 7) {
      case 0:
        Pointer(bar->rect.left + 5, bar->rect.bottom - 5, 1);  // the down arrow
        Pointer(bar->rect.left + 5, bar->rect.bottom - 5, 0);
        return "down arrow";
      case 1:
        Pointer(bar->rect.left + 5, bar->rect.top + 5, 1);  // the up arrow
        Pointer(bar->rect.left + 5, bar->rect.top + 5, 0);
        return "up arrow";
      case 2: {
        const gRECT thumb = bar->thumb->rect;
        const int dy = int(random() % 121) - 60;
        const int tx = thumb.left + 4, ty = (thumb.top + thumb.bottom) / 2;
        Pointer(tx, ty, 1);
        Pointer(tx, ty + dy / 2, 1);
        Pointer(tx, ty + dy, 1);
        Pointer(tx, ty + dy, 0);
        return "thumb dragged by " + std::to_string(dy);
      }
      case 3: {
        const int dy = int(random() % 161) - 80;
        const bool flick = random() % 2;
        Swipe(x, (rows.top + rows.bottom) / 2, dy, 7, flick);
        return std::string(flick ? "flick" : "swipe") + " by " + std::to_string(dy);
      }
      case 4: {
        EVENT e;
        e.code = random() % 2 ? EV_SCROLL_END : EV_SCROLL_HOME;
        list->HandleEvent(e);
        Settle();
        return e.code == EV_SCROLL_END ? "End" : "Home";
      }
      case 5: {
        const int16_t delta = int16_t(int(random() % 7) - 3);
        const int16_t room = int16_t(list->items.Count() - list->rows);
        const int16_t to = int16_t(std::clamp<int>(list->top + delta, 0, std::max<int>(room, 0)));
        const int16_t by = int16_t(to - list->top);
        list->Scroll(by);
        Settle();
        return "Scroll(" + std::to_string(by) + ")";
      }
      default: {
        Pointer(x, rows.top + 3 + int(random() % std::max(1, rows.Height() - 6)), 1);
        Pointer(x, rows.top + 3, 0);
        return "tap";
      }
    }
  }

  TIMER* timer = nullptr;
  WINDOW* window = nullptr;
  VLIST* list = nullptr;
  SCROLL_BAR* bar = nullptr;
};

// Places on the 640 x 480 screen: inside it, and past its left, top, right and bottom edges and
// two corners, by amounts that are not whole pattern tiles.
struct PLACE {
  int16_t x, y;
};
constexpr PLACE PLACES[] = {{200, 100}, {-37, 90}, {150, -45}, {475, 120},
                            {300, 333}, {-21, -13}, {509, 371}};

TEST_F(ListRepaint, EveryScrollDrawsWhatARepaintDraws) {
  std::mt19937 random(19);
  for (const int16_t height : ROW_HEIGHTS) {
    for (const uint16_t pattern : LIST_PATTERNS) {
      repaint_schemes[1].pattern = pattern;
      for (const PLACE place : PLACES) {
        Open(place.x, place.y, height);
        char where[96];
        std::snprintf(where, sizeof where, "rows %d px, pattern %d, window at %d,%d", height,
                      pattern, place.x, place.y);
        ExpectRepaint(std::string(where) + ", opened");
        for (int s = 0; s < STEPS && !HasFailure(); ++s) {
          const std::string step = Step(random);
          ExpectRepaint(std::string(where) + ", step " + std::to_string(s) + ": " + step);
        }
        Close();
        if (HasFailure()) return;
      }
    }
  }
}

}  // namespace

#pragma once
// A kernel, a recording display and one full-screen window opened through the kernel, for the
// scroll bar, list and flag item tests. The window keeps the notices it is handed; the list rows
// are small items that count their draws and paint a marker in a colour of their own, so a test
// can tell which item's pixels sit on which row after a scroll.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "qor/controls/scroll_bar.h"
#include "qor/controls/vlist.h"
#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "qor/window/window.h"
#include "tests/support/pointer.h"
#include "tests/support/qor_test.h"
#include "tests/support/recording_display.h"

using namespace qor;

// Scheme 8: the list (background 7, highlight bar in text colour 1). Scheme 4: the bar's
// buttons (light 15, dark 8, fill 3). Scheme 10: the bar's track (fill 6). Scheme 2: the window.
inline SCHEME list_test_schemes[] = {{8, 15, 8, 7, 0, 1, 1},  {4, 15, 8, 3, 0, 0, 1},
                                     {10, 15, 8, 6, 0, 0, 1}, {2, 15, 8, 5, 0, 0, 1},
                                     {9, 15, 8, 15, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0}};

constexpr uint16_t LIST_STYLE = 0x1DC0;  // line border, opaque, visible, sensitive, auto-delete
constexpr uint16_t BAR_STYLE = 0x18C0;   // opaque, visible, sensitive, auto-delete

// The marker colour of row item k: 9 to 14, so never the list's background or highlight.
inline uint8_t MarkerColour(int k) {
  return uint8_t(9 + k % 6);
}

class ROW_ITEM : public WINDOW_OBJECT {
 public:
  explicit ROW_ITEM(int k) : number(k) {}
  int16_t HandleEvent(EVENT& event) override {
    codes.push_back(event.code);
    return WINDOW_OBJECT::HandleEvent(event);
  }
  void Draw() override {
    ++draws;
    the_display->SetPen(PATTERN_SOLID, MarkerColour(number), 0, nullptr);
    the_display->FillRect({int16_t(rect.left + 2), int16_t(rect.top + 2), int16_t(rect.left + 8),
                           int16_t(rect.top + 8)},
                          nullptr);
  }
  int Count(uint16_t code) const {
    int n = 0;
    for (uint16_t c : codes) n += c == code;
    return n;
  }
  int number;
  int draws = 0;
  std::vector<uint16_t> codes;
};

// A window (or any group) that keeps the scroll requests and list notices it is handed, and
// opens `open_on_notice` (once) when a list notice reaches it.
class NOTICE_WINDOW : public WINDOW {
 public:
  explicit NOTICE_WINDOW(const gRECT& r) : WINDOW(r) {}
  int16_t HandleEvent(EVENT& event) override {
    if (event.code == EV_ITEM_SELECTED || event.code == EV_SCROLL_V || event.code == EV_SCROLL_H ||
        event.code == EV_FLAGS_CHANGED) {
      notices.push_back(event);
    }
    if (event.code == EV_ITEM_SELECTED && open_on_notice) {
      WINDOW* opening = open_on_notice;
      open_on_notice = nullptr;
      the_kernel->OpenWindow(opening);
    }
    return WINDOW::HandleEvent(event);
  }
  std::vector<EVENT> notices;
  WINDOW* open_on_notice = nullptr;
};

class ListFixture : public QOR_TEST {
 protected:
  void SetUp() override {
    QOR_TEST::SetUp();
    HostUseVirtualClock(12, 0, 0, 2024, 5, 1);
    kernel = new KERNEL(16, 32);
    kernel->schemes = list_test_schemes;
    display = new RECORDING_DISPLAY;
    kernel->SetDisplay(display);
    window = new NOTICE_WINDOW({0, 0, 640, 480});
    window->scheme = kernel->GetScheme(2);
  }
  void TearDown() override {
    // A window never opened is ours to delete; an open one goes with the kernel.
    if (window && !kernel->windows.Find(window)) delete window;
    delete kernel;  // closes the window and deletes it with everything inside
    QOR_TEST::TearDown();
  }
  void Open(std::initializer_list<WINDOW_OBJECT*> children) {
    for (WINDOW_OBJECT* child : children) window->Add(child);
    kernel->OpenWindow(window);
    display->Reset();
  }
  // A list of `count` row items, built as an application builds it (items first, then the
  // window opens), with a docked vertical bar when asked.
  VLIST* MakeList(const gRECT& r, int count, int16_t selected = -1, bool with_bar = false,
                  uint16_t style = LIST_STYLE) {
    auto* list = new VLIST(r, 8, style, selected, 0);
    if (with_bar) {
      bar = new SCROLL_BAR(10, 4, 0, 0, 0, SB_VERTICAL | SB_ATTACH, BAR_STYLE);
      list->Add(bar);
    }
    for (int k = 0; k < count; ++k) {
      auto* item = new ROW_ITEM(k);
      rows.push_back(item);
      list->AddItem(item);
    }
    return list;
  }
  void ResetDraws() {
    for (ROW_ITEM* item : rows) item->draws = 0;
    display->Reset();
  }
  std::vector<int> Drawn() const {
    std::vector<int> out;
    for (ROW_ITEM* item : rows)
      if (item->draws) out.push_back(item->number);
    return out;
  }
  void Deliver() { Settle(*kernel); }
  // Pointer input as a device posts it, routed by the kernel through the window stack; then
  // whatever it posted is delivered.
  void Route(uint16_t code, int16_t value, int16_t x, int16_t y) {
    SendPointer(*kernel, PointerEvent(code, value, x, y, value));
  }
  // A quick tap with a finger: down and up at one point, nothing in between.
  void Tap(int16_t x, int16_t y) {
    Route(EV_POINTER_BUTTON, 1, x, y);
    Route(EV_POINTER_BUTTON, 0, x, y);
  }
  static EVENT Code(uint16_t code, int16_t value = 0) {
    EVENT e;
    e.code = code;
    e.value = value;
    return e;
  }
  static EVENT Pointer(uint16_t code, int16_t value, int16_t x, int16_t y) {
    EVENT e;
    e.code = code;
    e.value = value;
    e.x = x;
    e.y = y;
    return e;
  }

  KERNEL* kernel = nullptr;
  RECORDING_DISPLAY* display = nullptr;
  NOTICE_WINDOW* window = nullptr;
  SCROLL_BAR* bar = nullptr;
  std::vector<ROW_ITEM*> rows;
};

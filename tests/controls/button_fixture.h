#pragma once
// A kernel, a recording display and one open window that collects the command events it is
// given, for the button and decoration tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "qor/window/window.h"
#include "tests/support/pointer.h"
#include "tests/support/qor_test.h"
#include "tests/support/recording_display.h"

using namespace qor;

// Command codes below the library's range reach the window like any application code.
constexpr uint16_t CMD_TEST = 300;

class COMMAND_WINDOW : public WINDOW {
 public:
  explicit COMMAND_WINDOW(const gRECT& r) : WINDOW(r) {}
  int16_t HandleEvent(EVENT& event) override {
    if (event.code < 1000) {
      commands.push_back(event);
      return 1;
    }
    return WINDOW::HandleEvent(event);
  }
  std::vector<EVENT> commands;
};

// A scheme table with distinct colours, so that pixels tell which field drew them.
inline SCHEME test_schemes[] = {
    {5, 15, 8, 7, 0, 1, 1},  // light white, dark dark grey, fill light grey, text blue
    {6, 14, 4, 3, 0, 2, 1},  // light yellow, dark red, fill cyan, text green
    {0, 0, 0, 0, 0, 0, 0},
};

class ButtonTest : public QOR_TEST {
 protected:
  void SetUp() override {
    QOR_TEST::SetUp();
    HostUseVirtualClock(12, 0, 0, 2024, 5, 1);
    kernel = new KERNEL(16, 32);
    kernel->schemes = test_schemes;
    display = new RECORDING_DISPLAY;
    kernel->SetDisplay(display);
    window = new COMMAND_WINDOW({100, 50, 500, 350});
  }
  void TearDown() override {
    const bool opened = kernel->windows.Find(window);
    delete kernel;  // closes an opened window and deletes it with everything inside
    if (!opened) delete window;
    QOR_TEST::TearDown();
  }
  // Opens the window with the given children built in, as a window's constructor would.
  void Open(std::initializer_list<WINDOW_OBJECT*> children) {
    for (WINDOW_OBJECT* child : children) window->Add(child);
    kernel->OpenWindow(window);
    display->Reset();
  }
  // Drains the event queue into the windows.
  void Deliver() { Settle(*kernel); }
  static EVENT Pointer(uint16_t code, int16_t value, int16_t x, int16_t y) {
    return PointerEvent(code, value, x, y, int16_t(value > 0 ? 1 : 0));
  }
  static EVENT Code(uint16_t code, int16_t value = 0) {
    EVENT e;
    e.code = code;
    e.value = value;
    return e;
  }
  // The colour indexes of a rectangle, row by row.
  std::vector<uint8_t> Snapshot(const gRECT& r) const {
    std::vector<uint8_t> out;
    for (int16_t y = r.top; y < r.bottom; ++y)
      for (int16_t x = r.left; x < r.right; ++x) out.push_back(display->PixelAt(x, y));
    return out;
  }

  KERNEL* kernel = nullptr;
  RECORDING_DISPLAY* display = nullptr;
  COMMAND_WINDOW* window = nullptr;
};

#pragma once
// A kernel with a recording display and a window to put labels and fields into, for the label
// and field tests. The window is attached by hand (not opened), so its client area starts at its
// rectangle's corner and nothing but the objects under test draws.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qor/controls/field.h"
#include "qor/controls/label.h"
#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "qor/window/window.h"
#include "tests/support/qor_test.h"
#include "tests/support/recording_display.h"

using namespace qor;

// Scheme 3: light 15, dark 8, fill 7, back 0, text 1. Scheme 5: a second look with fill 2.
inline SCHEME label_test_schemes[] = {
    {3, 15, 8, 7, 0, 1, 1}, {5, 14, 6, 2, 0, 4, 1}, {9, 11, 9, 3, 0, 12, 1}, {0, 0, 0, 0, 0, 0, 0}};

// The recording display, where one chosen text may be given any pixel width.
class TEXT_DISPLAY : public RECORDING_DISPLAY {
 public:
  int16_t TextWidth(const char* text, int16_t length) override {
    if (text && odd_text == text) return odd_width;
    return RECORDING_DISPLAY::TextWidth(text, length);
  }
  std::string odd_text;
  int16_t odd_width = 0;

  // The log entries starting with `name`.
  std::vector<std::string> Lines(const char* name) const {
    std::vector<std::string> out;
    for (const auto& line : log)
      if (line.rfind(name, 0) == 0) out.push_back(line);
    return out;
  }
};

class LabelFixture : public QOR_TEST {
 protected:
  void SetUp() override {
    QOR_TEST::SetUp();
    HostUseVirtualClock(12, 0, 0, 2024, 5, 1);
    kernel = new KERNEL(16, 32);
    kernel->schemes = label_test_schemes;
    display = new TEXT_DISPLAY;
    kernel->SetDisplay(display);
    window = new WINDOW(gRECT{50, 60, 450, 360});
    window->scheme = kernel->GetScheme(9);
    window->flags &= uint16_t(~WF_OPAQUE);  // the canvas paints the background
    window->SetCanvas(new CANVAS(5));
  }
  void TearDown() override {
    delete window;
    delete kernel;
    QOR_TEST::TearDown();
  }
  // Adds the objects to the window and attaches everything, as opening the window would.
  void Attach(std::initializer_list<WINDOW_OBJECT*> objects) {
    for (WINDOW_OBJECT* object : objects) window->Add(object);
    EVENT attach;
    attach.code = EV_ATTACH;
    window->HandleEvent(attach);
    display->Reset();
  }
  static int16_t Send(WINDOW_OBJECT* object, uint16_t code, int16_t value = 0, int16_t x = 0,
                      int16_t y = 0) {
    EVENT event;
    event.code = code;
    event.value = value;
    event.x = x;
    event.y = y;
    return object->HandleEvent(event);
  }

  KERNEL* kernel = nullptr;
  TEXT_DISPLAY* display = nullptr;
  WINDOW* window = nullptr;
};

#pragma once
// TEXT_WINDOW: the "Text" sample. Three labels in the three loaded fonts justified left, right
// and centred against one vertical line, and a blinking label.

#include <cstdint>

#include "qor/window/window.h"

using namespace qor;

class TEXT_WINDOW : public WINDOW {
 public:
  TEXT_WINDOW();

  // Only the "Close" button's command closes the window; other OPTION commands are swallowed.
  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "TEXT_WINDOW"; }
};

constexpr int16_t TEXT_WINDOW_WIDTH = 400;
constexpr int16_t TEXT_WINDOW_HEIGHT = 210;

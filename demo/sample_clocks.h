#pragma once
// CLOCK_WINDOW: the "Clocks" sample. Seven clocks, dials and digits, with and without seconds
// and dates, all ticking from the timer device.

#include <cstdint>

#include "qor/window/window.h"

using namespace qor;

class CLOCK_WINDOW : public WINDOW {
 public:
  CLOCK_WINDOW();

  // An OPTION command closes the window.
  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "CLOCK_WINDOW"; }
};

constexpr int16_t CLOCK_WINDOW_WIDTH = 255;
constexpr int16_t CLOCK_WINDOW_HEIGHT = 300;

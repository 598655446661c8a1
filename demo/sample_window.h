#pragma once
// SAMPLE_WINDOW: the plain dialog of the "Windows" button: a framed, titled window with one line
// of text and a button that closes it.

#include <cstdint>

#include "qor/window/window.h"

using namespace qor;

class SAMPLE_WINDOW : public WINDOW {
 public:
  SAMPLE_WINDOW();

  // Any OPTION command closes the window; every event then takes WINDOW's road.
  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "SAMPLE_WINDOW"; }
};

constexpr int16_t SAMPLE_WINDOW_WIDTH = 200;
constexpr int16_t SAMPLE_WINDOW_HEIGHT = 150;

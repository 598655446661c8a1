#pragma once
// INPUT_WINDOW: the "Input" sample. Two text fields and four number fields (integer, long, and
// a double twice: with a fixed and with a floating decimal point, both editing one variable).

#include <cstdint>

#include "qor/window/window.h"

using namespace qor;

constexpr int16_t INPUT_TEXT_LENGTH = 30;

class INPUT_WINDOW : public WINDOW {
 public:
  INPUT_WINDOW();

  // An OPTION command closes the window.
  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "INPUT_WINDOW"; }

  // The fields edit these in place.
  char program_name[INPUT_TEXT_LENGTH + 1] = "QOR v2.1 DEMO";
  char cost[INPUT_TEXT_LENGTH + 1] = "Touch Screen GUI Lib!";
  int16_t int_value = 0;
  int32_t long_value = 0;
  double double_value = 0;
};

constexpr int16_t INPUT_WINDOW_WIDTH = 300;
constexpr int16_t INPUT_WINDOW_HEIGHT = 295;

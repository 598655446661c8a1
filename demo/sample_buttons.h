#pragma once
// BUTTON_WINDOW: the "Buttons" sample. Every kind of button the library draws (text, icon,
// round, oval, arrow, stop and triangle), which give press feedback and command nothing, and a
// vertical and a horizontal scroll bar docked to the window whose steps add up in two labels.

#include <cstdint>

#include "qor/window/window.h"

namespace qor {
class LABEL;
}  // namespace qor
using namespace qor;

constexpr int16_t BUTTON_WINDOW_TEXT_SIZE = 20;

class BUTTON_WINDOW : public WINDOW {
 public:
  BUTTON_WINDOW();

  // An OPTION command closes the window; the bars' scroll requests add their steps to the
  // running totals and show them.
  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "BUTTON_WINDOW"; }

  int16_t x_value = 0, y_value = 0;  // sums of the horizontal and vertical steps, unclamped
  LABEL* x_label = nullptr;
  LABEL* y_label = nullptr;
  char x_text[BUTTON_WINDOW_TEXT_SIZE] = "X = 0";  // the labels show these buffers
  char y_text[BUTTON_WINDOW_TEXT_SIZE] = "Y = 0";

 private:
  void Show(LABEL* label, char* text, char axis, int16_t value);
};

constexpr int16_t BUTTON_WINDOW_WIDTH = 450;
constexpr int16_t BUTTON_WINDOW_HEIGHT = 300;

#pragma once
// COLOR_OPTION: a button showing a swatch of one colour or fill pattern. Released, it posts an
// event carrying its value; it emits no command of its own.

#include <cstdint>

#include "qor/controls/selector.h"

namespace qor {

// The event a released swatch posts to the kernel (`value` = the swatch's value).
constexpr uint16_t EV_COLOR_CHOSEN = 2;
// Every swatch looks the same: scheme 4, an outlined, raised, opaque button pressed by a touch.
constexpr uint16_t COLOR_OPTION_SCHEME = 4;
constexpr uint16_t COLOR_OPTION_STYLE = 0x1BC1;

class COLOR_OPTION : public BUTTON {
 public:
  COLOR_OPTION(const gRECT& rect, int16_t color, int16_t pattern, int16_t value);

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  void SetPressed(int16_t pressed) override;

  const char* ClassName() const override { return "COLOR_OPTION"; }

  int16_t color;             // palette index of the swatch
  int16_t pattern;           // its fill pattern number
  gRECT swatch{0, 0, 0, 0};  // the face inset by 2
  int16_t value;             // reported when released
};

}  // namespace qor

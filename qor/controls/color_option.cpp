#include "qor/controls/color_option.h"

#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"

namespace qor {

COLOR_OPTION::COLOR_OPTION(const gRECT& rect, int16_t swatch_color, int16_t swatch_pattern,
                           int16_t swatch_value)
    : BUTTON(rect, COLOR_OPTION_SCHEME, COLOR_OPTION_STYLE, 0, 0),
      color(swatch_color),
      pattern(swatch_pattern),
      value(swatch_value) {}

int16_t COLOR_OPTION::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
    case EV_SET_RECT:
      BUTTON::HandleEvent(event);
      swatch = face.Inset(2);
      return 1;
    case EV_MOVE_BY:
    case EV_PARENT_MOVED:
      // The swatch is always absolute: all four edges move.
      swatch.Move(event.x, event.y);
      return BUTTON::HandleEvent(event);
    default:
      return BUTTON::HandleEvent(event);
  }
}

void COLOR_OPTION::Draw() {
  BUTTON::Draw();
  // The swatch is filled with the pen just set, then outlined in black with square corners.
  the_display->SetPen(pattern, color, 0, nullptr);
  the_display->FillRect(swatch, nullptr);
  the_display->FrameRect(swatch, 0, 0);
}

void COLOR_OPTION::SetPressed(int16_t p) {
  // The swatch sinks with the face.
  if (SinksWhenPressed()) swatch.Move(pressed ? 1 : -1, pressed ? 1 : -1);
  BUTTON::SetPressed(p);
  if (pressed || !the_kernel) return;
  EVENT event;
  event.target_id = ID_KERNEL;
  event.source = this;
  event.code = EV_COLOR_CHOSEN;
  event.value = value;
  the_kernel->PostEvent(event);
}

}  // namespace qor

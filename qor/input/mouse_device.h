#pragma once
// MOUSE_DEVICE: a pointer device the display keeps out of the way of drawing, and
// METAGRAPHICS_MOUSE, the mouse read through the kit (fed by the output backend).

#include <cstdint>

#include "qor/core/event_device.h"
#include "qor/core/rect.h"
#include "qor/display/display_device.h"

namespace qor {

class MOUSE_DEVICE : public EVENT_DEVICE, public DISPLAY_POINTER {
 public:
  MOUSE_DEVICE();
  ~MOUSE_DEVICE() override = default;

  // The pointer reports only what the backend fed it: nothing here waits for time.
  int32_t TicksUntilDue(int32_t now) override;

  int16_t suspended = 0;
  int16_t last_x = 0, last_y = 0;
  int16_t last_buttons = 0;
};

class METAGRAPHICS_MOUSE : public MOUSE_DEVICE {
 public:
  explicit METAGRAPHICS_MOUSE(int16_t driver_code);
  ~METAGRAPHICS_MOUSE() override;

  int16_t HandleEvent(EVENT& event) override;
  int16_t Poll() override;
  void ShowPointer(int16_t show) override;
  void ProtectRect(const gRECT& rect) override;

  int16_t present = 0;
  int16_t area_protected = 0;
};

}  // namespace qor

#pragma once
// KEYBOARD: turns key strokes from the key buffer into EV_KEY events, and ends the program on
// one chosen key.

#include <cstdint>

#include "qor/core/event_device.h"

namespace qor {

class KEYBOARD : public EVENT_DEVICE {
 public:
  explicit KEYBOARD(uint16_t exit_key);

  int16_t HandleEvent(EVENT& event) override { return 1; }
  int16_t Poll() override;
  // Keys come only from the key buffer: nothing here waits for time.
  int32_t TicksUntilDue(int32_t now) override;

  uint16_t exit_key = 0;  // key word (scan code * 256 + character) that ends the run; 0 = none
};

}  // namespace qor

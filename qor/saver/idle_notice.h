#pragma once
// IDLE_NOTICE: the event device that tells a kiosk it has been left alone. Once no input (a key,
// or a pointer's press, move, hold or lift) has come for its timeout, it hands an event with the
// program's code to the top window, once; the next input arms it again. Every kiosk goes back to
// its start screen this way. While the screen saver shows, the notice goes to the window under
// the saver's window, so the program's screen is reset behind it.
//
// The event: `code` the program's, `value` the timeout in seconds, `source` the device. The cost
// is one comparison a polling pass.

#include <cstdint>

#include "qor/core/event_device.h"

namespace qor {

class WINDOW;

constexpr uint16_t ID_IDLE_NOTICE = 64106;  // the device's routing id

class IDLE_NOTICE : public EVENT_DEVICE {
 public:
  // `code` is the program's own event code (FIRST_APP_EVENT_CODE to LAST_APP_EVENT_CODE).
  IDLE_NOTICE(int16_t seconds, uint16_t code);

  // Always 1: the notice itself is no activity.
  int16_t Poll() override;
  // Ticks from `now` until the notice could next be handed (at least 1), or TICKS_PER_DAY while
  // it waits for input: lets a virtual clock skip ticks where nothing happens.
  int32_t TicksUntilDue(int32_t now) override;

  int32_t timeout;       // ticks without input before the notice
  uint16_t code;         // the event's code
  int16_t seconds;       // the event's value
  int16_t handed = 0;    // 1 once handed, until the next input
  int32_t handed_at = 0;  // the kernel's last_input when it was handed

 private:
  // The top window, or the one under the screen saver's window while that shows.
  static WINDOW* Receiver();
};

}  // namespace qor

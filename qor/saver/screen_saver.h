#pragma once
// SCREEN_SAVER: the event device that watches for idleness. When nothing has reached the kernel's
// event queue for longer than its timeout it opens its saver window over everything and steps
// the window's animation once per polling pass; the first queued event closes the window again
// and is then dispatched as usual, so the touch or key that wakes the screen is not lost. A kiosk
// turns `wake_touch_acts` off: the touch that wakes the screen then acts on nothing under it.

#include <cstdint>

#include "qor/core/event_device.h"

namespace qor {

class WINDOW;

constexpr uint16_t ID_SCREEN_SAVER_TYPE = 64104;  // the type id TIMER also carries
constexpr int32_t SAVER_TICKS_PER_SECOND = 19;    // the idle time's seconds, in clock ticks

class SCREEN_SAVER : public EVENT_DEVICE {
 public:
  // `saver` becomes the device's: it is reused for every showing and deleted with the device.
  SCREEN_SAVER(int16_t seconds, WINDOW* saver);
  ~SCREEN_SAVER() override;
  SCREEN_SAVER(const SCREEN_SAVER&) = delete;
  SCREEN_SAVER& operator=(const SCREEN_SAVER&) = delete;

  // EV_SAVER_START and EV_SAVER_STOP; always 1.
  int16_t HandleEvent(EVENT& event) override;
  // Always 1: the saver's own work never counts as activity.
  int16_t Poll() override;
  int32_t TicksUntilDue(int32_t now) override;

  int32_t idle_since;  // the kernel's `now` when activity was last seen
  int32_t timeout;     // ticks of idleness before the saver starts
  WINDOW* saver;
  int16_t active = 0;  // 1 while the saver window is open (the kernel's SaverWindow)
  // 1: the waking touch goes on to whatever lies under it; 0: it only wakes the screen.
  int16_t wake_touch_acts = 1;

 private:
  void Open();
  void Close();
};

}  // namespace qor

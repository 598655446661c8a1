#pragma once
// EVENT_DEVICE: a source of input that the kernel polls.

#include <cstdint>

#include "qor/core/event_object.h"

namespace qor {

constexpr uint16_t DF_ENABLED = 0x0001;
constexpr uint16_t DF_ALWAYS = 0x0002;

constexpr int16_t POLL_NOTHING = 1;
constexpr int16_t POLL_ACTIVITY = 5;
constexpr int16_t POLL_REMOVE = 6;

class EVENT_DEVICE : public EVENT_OBJECT {
 public:
  explicit EVENT_DEVICE(uint16_t device_id) {
    id = device_id;
    flags = OF_AUTO_DELETE;
  }
  int16_t HandleEvent(EVENT& /*event*/) override { return 1; }
  virtual int16_t Poll() { return POLL_NOTHING; }
  // Ticks from `now` before a poll could find this device's timed work due (a lower bound; 1 or
  // less means the next tick), or TICKS_PER_DAY when it waits for nothing but input. Lets a
  // virtual clock skip ticks where nothing happens. A device that does not say allows one tick.
  virtual int32_t TicksUntilDue(int32_t /*now*/) { return 1; }

  int16_t poll_divider = 0;
  int16_t poll_count = 0;
  int32_t idle_interval = 0;
};

}  // namespace qor

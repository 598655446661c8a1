#pragma once
// TIMER: keeps a list of timers, each of which delivers a prepared event to an object after a
// number of ticks, on each new second or minute of the clock, or once a day at a tick count.

#include <cstdint>

#include "qor/core/dllist.h"
#include "qor/core/event.h"
#include "qor/core/event_device.h"

namespace qor {

class TIMER;

constexpr uint16_t TIMER_TICKS = 0;
constexpr uint16_t TIMER_SECOND = 1;
constexpr uint16_t TIMER_MINUTE = 2;
constexpr uint16_t TIMER_AT = 3;
// A TIMER_AT timer that has fired today (or whose time had passed when it was added); it is
// armed again once the tick count comes back below `when` after midnight.
constexpr uint16_t TIMER_AT_FIRED = 4;

// Delivery modes.
constexpr int16_t TIMER_DIRECT = 0;    // the target's HandleEvent is called at once
constexpr int16_t TIMER_DEFERRED = 1;  // through the kernel's deferred queue

// One timer, stored by value in the TIMER's list; callers keep a pointer to the stored copy as
// the timer's handle.
struct TIMER_BLOCK {
  uint16_t type = TIMER_TICKS;
  int32_t when = 0;   // TIMER_TICKS: period in ticks; TIMER_AT: tick count of the day
  int32_t start = 0;  // the kernel's `now` at registration and at each repeat
  EVENT_OBJECT* target = nullptr;
  EVENT message;
  int16_t repeat = 0;  // firings left; negative = for ever; 0 and 1 both mean once
  int16_t mode = TIMER_DIRECT;
  TIMER* owner = nullptr;
};

class TIMER : public EVENT_DEVICE {
 public:
  TIMER();
  ~TIMER() override;

  TIMER_BLOCK* AddTimer(uint16_t type, EVENT_OBJECT* target, const EVENT* message, int32_t when,
                        int16_t repeat, int16_t mode);
  int16_t RemoveTimer(TIMER_BLOCK* block);
  int16_t HandleEvent(EVENT& event) override;
  int16_t Poll() override;

  // Ticks from `now` before the first poll at which a timer could fire (a lower bound, at least
  // 1), or TICKS_PER_DAY when none is armed. Lets a virtual clock skip ticks where nothing
  // happens.
  int32_t TicksUntilDue(int32_t now) override;

  K_DLLIST<TIMER_BLOCK> timers;
  uint8_t last_hour = 0, last_minute = 0, last_second = 0, last_hundredths = 0;

 private:
  // A block removed while the list is being walked is only marked; the walk sweeps it after.
  // A handler may run a nested loop that polls again, hence a depth rather than a flag.
  bool IsRemoved(TIMER_BLOCK* block);
  // Leaves the list's cursor on the block when it is there.
  bool Find(TIMER_BLOCK* block);
  void SweepRemoved();

  int16_t poll_depth = 0;
  K_DLLIST<TIMER_BLOCK*> removed;
};

}  // namespace qor

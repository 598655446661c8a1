#pragma once
// Pointer input as the touch screen and the mouse post it, and running the kernel's loop until it
// has dispatched everything that input set off. For tests and benchmarks alike: no GoogleTest.

#include <cstdint>

#include "qor/core/event.h"
#include "qor/core/event_device.h"
#include "qor/kernel/kernel.h"

using namespace qor;

// A pointer event at a screen point, addressed to the kernel as the devices address it: `value`
// 1 while pressed, 0 released; `aux` the buttons held (the touch screen's "touching"), which
// some controls read and the devices set.
inline EVENT PointerEvent(uint16_t code, int16_t value, int16_t x, int16_t y, int16_t aux = 0) {
  EVENT e;
  e.target_id = ID_KERNEL;
  e.code = code;
  e.value = value;
  e.x = x;
  e.y = y;
  e.aux = aux;
  return e;
}

// Polls until a pass finds nothing to do: every queued event is delivered, and every event those
// post. Bounded, so that a loop that never settles ends the test rather than hanging it.
inline void Settle(KERNEL& kernel) {
  for (int pass = 0; pass < 10000 && kernel.Poll(1); ++pass) {
  }
}

// As Run does until nothing is left: the event queue first, then one deferred event for its
// device, again and again. False when the loop was still busy after many passes.
inline bool SettleWithDeferred(KERNEL& kernel) {
  for (int pass = 0; pass < 10000; ++pass) {
    bool busy = false;
    while (kernel.Poll(1)) busy = true;
    EVENT event;
    if (kernel.TakeDeferred(event)) {
      busy = true;
      if (EVENT_DEVICE* device = kernel.FindDevice(event.target_id)) device->HandleEvent(event);
    }
    if (!busy) return true;
  }
  return false;
}

// Hands pointer input straight to the kernel's routing through the window stack, then settles.
inline void SendPointer(KERNEL& kernel, EVENT event) {
  kernel.HandleEvent(event);
  Settle(kernel);
}

// Queues pointer input as a device does, then settles; false when the queue was full.
inline bool PostPointer(KERNEL& kernel, const EVENT& event) {
  const bool queued = kernel.PostEvent(event) != 0;
  Settle(kernel);
  return queued;
}

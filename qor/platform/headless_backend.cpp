/*
 * Serves runs with nothing to show: Wait and Idle move the virtual clock on at once when it is in
 * use, and otherwise sleep.
 */
#include "qor/platform/headless_backend.h"

#include <time.h>

#include <cerrno>

#include "qor/platform/host.h"

namespace qor {

namespace {

void SleepMs(int64_t ms) {
  timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
  // An interrupted nanosleep writes the time left into `wait`, so the loop sleeps only the
  // remainder.
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace

void HEADLESS_BACKEND::Present() {}

void HEADLESS_BACKEND::Wait(int ms) {
  if (ms <= 0) return;
  if (HostClockIsVirtual()) {
    HostAdvanceMilliseconds(ms);
  } else {
    SleepMs(ms);
  }
}

void HEADLESS_BACKEND::Idle(int32_t ticks) {
  if (ticks <= 0) return;
  if (HostClockIsVirtual()) {
    HostAdvanceTicks(ticks);
  } else {
    SleepMs(TicksToMilliseconds(ticks));
  }
}

}  // namespace qor

/*
 * Watches how long the kernel has gone without input and, once that passes the timeout, hands one
 * event to the topmost window other than the saver's. Poll sets `handed` and records `last_input`;
 * any later change of `last_input` clears `handed` again, and TicksUntilDue reads the same state.
 */
#include "qor/saver/idle_notice.h"

#include <algorithm>

#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "qor/saver/screen_saver.h"
#include "qor/window/window.h"

namespace qor {

// A zero or negative `seconds` still gives a one-second timeout, while the event's value keeps
// `seconds` as given.
IDLE_NOTICE::IDLE_NOTICE(int16_t seconds, uint16_t code)
    : EVENT_DEVICE(ID_IDLE_NOTICE),
      // Widened before multiplying: the product is a 32-bit tick count.
      timeout(int32_t(std::max<int16_t>(seconds, 1)) * SAVER_TICKS_PER_SECOND),
      code(code),
      seconds(seconds) {
  flags = DF_ENABLED | DF_ALWAYS | OF_AUTO_DELETE;
  poll_divider = 0;
  if (the_kernel) handed_at = the_kernel->last_input;
}

WINDOW* IDLE_NOTICE::Receiver() {
  KERNEL& kernel = *the_kernel;
  WINDOW* saver_window = kernel.SaverWindow();
  for (int16_t i = int16_t(kernel.windows.Count() - 1); i >= 0; --i) {
    WINDOW* window = kernel.windows.At(i);
    if (window != saver_window) return window;
  }
  return nullptr;
}

int16_t IDLE_NOTICE::Poll() {
  if (!the_kernel) return 1;
  KERNEL& kernel = *the_kernel;
  if (handed && kernel.last_input != handed_at) handed = 0;
  if (handed || kernel.InputIdleTicks() <= timeout) return 1;
  handed = 1;
  handed_at = kernel.last_input;
  WINDOW* receiver = Receiver();
  // Without a receiver the notice still counts as handed, so it is skipped until the next input.
  if (!receiver) return 1;
  EVENT notice;
  notice.target_id = ID_KERNEL;
  notice.code = code;
  notice.value = seconds;
  notice.source = this;
  receiver->HandleEvent(notice);
  return 1;
}

// Measured against the kernel's last input and its own `now`, as Poll measures it.
int32_t IDLE_NOTICE::TicksUntilDue(int32_t /*now*/) {
  if (!the_kernel) return TICKS_PER_DAY;
  if (handed && the_kernel->last_input == handed_at) return TICKS_PER_DAY;
  // With a timeout of 100 and 40 idle ticks this gives 61, the tick at which Poll first sees 101 >
  // 100.
  return std::max<int32_t>(timeout + 1 - the_kernel->InputIdleTicks(), 1);
}

}  // namespace qor

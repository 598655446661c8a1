#include "qor/saver/screen_saver.h"

#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "qor/window/window.h"

namespace qor {

SCREEN_SAVER::SCREEN_SAVER(int16_t seconds, WINDOW* saver)
    : EVENT_DEVICE(ID_SCREEN_SAVER),
      idle_since(the_kernel ? the_kernel->now : 0),
      // Widened before multiplying: the product is a 32-bit tick count.
      timeout(int32_t(seconds) * SAVER_TICKS_PER_SECOND),
      saver(saver) {
  type_id = ID_SCREEN_SAVER_TYPE;
  flags = DF_ENABLED | DF_ALWAYS | OF_AUTO_DELETE;
  poll_divider = 0;
  // The window is closed and opened again many times; the kernel must not delete it on closing.
  if (saver) saver->flags &= uint16_t(~OF_AUTO_DELETE);
}

SCREEN_SAVER::~SCREEN_SAVER() {
  // A device removed while its window is up must not leave a deleted window in the stack.
  if (active && the_kernel) the_kernel->CloseWindow(saver);
  if (the_kernel && the_kernel->SaverWindow() == saver) the_kernel->SetSaverWindow(nullptr);
  delete saver;
}

void SCREEN_SAVER::Open() {
  if (!saver) return;
  the_kernel->OpenWindow(saver);
  active = 1;
  the_kernel->SetSaverWindow(saver);
}

void SCREEN_SAVER::Close() {
  the_kernel->CloseWindow(saver);
  active = 0;
  if (the_kernel->SaverWindow() == saver) the_kernel->SetSaverWindow(nullptr);
}

int16_t SCREEN_SAVER::Poll() {
  if (!the_kernel) return 1;
  KERNEL& kernel = *the_kernel;
  const bool waiting = kernel.EventsWaiting() != 0;
  if (!active) {
    if (waiting) {
      idle_since = kernel.now;
    } else if (Elapsed(kernel.now, idle_since) > timeout && saver) {
      kernel.Post(EV_POINTER_SUSPEND, 0, ID_MOUSE);
      Open();
    }
  } else if (waiting) {
    // Closed at once, in this pass: the waiting event is then dispatched to the window under
    // the saver as if the saver had never been there.
    kernel.Post(EV_POINTER_RESUME, 0, ID_MOUSE);
    Close();
    if (!wake_touch_acts) kernel.DropWakingTouch();
  } else {
    EVENT step;
    step.code = EV_SAVER_STEP;
    saver->HandleEvent(step);
    idle_since = kernel.now;
  }
  return 1;
}

// Waiting, it starts once the idle time is above its timeout; showing, it steps its window once
// a pass, and a pass a tick is what the animation is timed by.
int32_t SCREEN_SAVER::TicksUntilDue(int32_t now) {
  return active ? 1 : timeout + 1 - Elapsed(now, idle_since);
}

int16_t SCREEN_SAVER::HandleEvent(EVENT& event) {
  if (!the_kernel) return 1;
  switch (event.code) {
    case EV_SAVER_START:
      if (!active && saver && the_kernel->EventsWaiting() == 0) Open();
      break;
    case EV_SAVER_STOP:
      if (active) Close();
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qor

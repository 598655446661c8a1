#include "qor/input/elodev.h"

#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "qor/platform/touch.h"

namespace qor {

namespace {

// Driver functions.
constexpr uint16_t FN_SETUP = 5;
constexpr uint16_t FN_SETUP_ARG = 14;
constexpr uint16_t FN_SCREEN_RANGE = 15;
constexpr uint16_t FN_SETUP_2 = 1;
constexpr uint16_t FN_SETUP_3 = 3;
constexpr uint16_t FN_READ = 8;
constexpr uint16_t FN_END = 2;

void CallDriver(int16_t interrupt, uint16_t function, uint16_t bx = 0,
                const uint16_t* block = nullptr) {
  TOUCH_REGS regs;
  regs.ax = function;
  regs.bx = bx;
  regs.block = block;
  CallTouchVector(interrupt, regs);
}

}  // namespace

ELODEV::ELODEV(int16_t interrupt_number, int16_t interval)
    : EVENT_DEVICE(ID_ELODEV), interrupt(interrupt_number), report_interval(interval) {
  type_id = ID_ELODEV;
  CallDriver(interrupt, FN_SETUP, FN_SETUP_ARG);
  // Without a display there is no screen range to give; the driver keeps its own.
  if (the_display) {
    const gRECT& s = the_display->screen;
    const uint16_t range[6] = {static_cast<uint16_t>(s.left),
                               static_cast<uint16_t>(s.right - 1),
                               static_cast<uint16_t>(s.top),
                               static_cast<uint16_t>(s.bottom - 1),
                               0,
                               0};
    CallDriver(interrupt, FN_SCREEN_RANGE, 0, range);
  }
  CallDriver(interrupt, FN_SETUP_2);
  CallDriver(interrupt, FN_SETUP_3);
  flags |= DF_ENABLED | DF_ALWAYS;
  last_report = the_kernel ? the_kernel->now : 0;
}

ELODEV::~ELODEV() {
  CallDriver(interrupt, FN_END);
}

// Above 0 the device reports only what the panel says; at 0 or below a change may wait for its
// interval to pass.
int32_t ELODEV::TicksUntilDue(int32_t /*now*/) {
  return report_interval <= 0 ? 1 : TICKS_PER_DAY;
}

int16_t ELODEV::Poll() {
  // The next reading waits in the driver until the loop has dealt with the last one.
  if (the_kernel && !the_kernel->ReadyForInput()) return POLL_NOTHING;
  int16_t x = last_x, y = last_y;
  TOUCH_REGS regs;
  regs.ax = FN_READ;
  if (CallTouchVector(interrupt, regs) && regs.ax == 1) {
    x = static_cast<int16_t>(regs.bx);
    y = static_cast<int16_t>(regs.cx);
    touching = regs.dx == 0 ? 1 : 0;
  }

  const int32_t now = the_kernel ? the_kernel->now : 0;
  bool report;
  if (report_interval > 0) {
    // A finger on the screen is reported on every poll, and so is the lift; an untouched screen
    // posts nothing, so the loop can go idle and the screen saver can start.
    report = touching != 0 || touching != last_touching;
  } else {
    report = touching != last_touching && Elapsed(now, last_report) > report_interval;
  }

  EVENT event;
  if (report) {
    const bool held = x == last_x && y == last_y && last_touching != 0 && touching != 0;
    event.code = held ? EV_POINTER_HOLD : EV_POINTER_BUTTON;
    last_report = now;
  } else if (x != last_x && y != last_y) {
    event.code = EV_POINTER_MOVE;
  } else {
    return POLL_NOTHING;
  }

  last_x = x;
  last_y = y;
  last_touching = touching;
  event.target_id = ID_KERNEL;
  event.source = this;
  event.x = x;
  event.y = y;
  event.value = last_touching == 1 ? 1 : 0;
  event.aux = last_touching;
  if (the_kernel) {
    the_kernel->finger_down = last_touching;
    the_kernel->PostEvent(event);
  }
  return POLL_ACTIVITY;
}

}  // namespace qor

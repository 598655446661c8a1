#include "qor/input/mouse_device.h"

#include <algorithm>

#include "qor/kernel/kernel.h"
#include "qor/kit/kit.h"
#include "qor/platform/host.h"

namespace qor {

MOUSE_DEVICE::MOUSE_DEVICE() : EVENT_DEVICE(ID_MOUSE) {
  flags = DF_ENABLED | DF_ALWAYS | OF_AUTO_DELETE;
}

int32_t MOUSE_DEVICE::TicksUntilDue(int32_t /*now*/) {
  return TICKS_PER_DAY;
}

METAGRAPHICS_MOUSE::METAGRAPHICS_MOUSE(int16_t driver_code) {
  type_id = ID_MOUSE;
  present = KitMouseStart(driver_code) == -1 ? 0 : 1;
  KitMouseTrack(1);
  // The pointer stays hidden until the first poll shows it.
}

METAGRAPHICS_MOUSE::~METAGRAPHICS_MOUSE() {
  ShowPointer(0);
  KitMouseStop();
}

int16_t METAGRAPHICS_MOUSE::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_POINTER_SUSPEND:
      ShowPointer(0);
      suspended = 1;
      return 1;
    case EV_POINTER_RESUME:
      // The next poll shows the pointer again.
      suspended = 0;
      return 1;
    case EV_POINTER_QUERY:
      return 1;
    default:
      return 0;
  }
}

int16_t METAGRAPHICS_MOUSE::Poll() {
  if (!present) return POLL_NOTHING;
  // Drawing hid the pointer or fenced it off: it comes back at the next poll.
  if (pointer_shown == 0 || area_protected == 1) ShowPointer(1);

  int16_t x = 0, y = 0;
  uint16_t mask = 0;
  // Button changes waiting in the kit come first, one a poll and in order: a press and release
  // that came in together (a tap on a touchpad) are both reported. Then the live state.
  if (!KitMouseTakeChange(x, y, mask)) KitMouseRead(x, y, mask);
  const auto buttons = static_cast<int16_t>(mask);
  const bool same_place = x == last_x && y == last_y;
  if (same_place && buttons == 0 && last_buttons == 0) return POLL_NOTHING;

  EVENT event;
  event.target_id = ID_KERNEL;
  event.source = this;
  if (same_place && last_buttons != 0 && buttons != 0) {
    // Also a change from one pressed mask to another without movement.
    event.code = EV_POINTER_HOLD;
  } else if (buttons != last_buttons) {
    event.code = EV_POINTER_BUTTON;
  } else {
    event.code = EV_POINTER_MOVE;
  }
  event.x = x;
  event.y = y;
  event.value = buttons >= 1 && buttons <= 3 ? buttons : 0;
  event.aux = buttons;
  // The new state is kept even when the queue refuses the event, so a lost change is not
  // reported twice.
  last_x = x;
  last_y = y;
  last_buttons = buttons;
  return the_kernel && the_kernel->PostEvent(event) ? POLL_ACTIVITY : POLL_NOTHING;
}

void METAGRAPHICS_MOUSE::ShowPointer(int16_t show) {
  if (area_protected == 1) {
    KitProtectRect(nullptr);
    area_protected = 0;
  }
  if (present && !suspended && pointer_shown != show) {
    KitShowPointer(show == 1 ? 1 : 0);
    pointer_shown = show;
  }
}

void METAGRAPHICS_MOUSE::ProtectRect(const gRECT& rect) {
  if (!present || suspended) return;
  const KIT_BOX box{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                    std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  KitProtectRect(&box);
  area_protected = 1;
}

}  // namespace qor

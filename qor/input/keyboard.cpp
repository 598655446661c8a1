#include "qor/input/keyboard.h"

#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"

namespace qor {

KEYBOARD::KEYBOARD(uint16_t key) : EVENT_DEVICE(ID_KEYBOARD), exit_key(key) {
  type_id = ID_KEYBOARD;
  flags = DF_ENABLED | DF_ALWAYS | OF_AUTO_DELETE;
}

int32_t KEYBOARD::TicksUntilDue(int32_t /*now*/) {
  return TICKS_PER_DAY;
}

int16_t KEYBOARD::Poll() {
  // One key per poll, once the loop has dealt with the input before; keys typed faster wait in
  // the buffer.
  if (!KeyBufferReady() || (the_kernel && !the_kernel->ReadyForInput())) return POLL_NOTHING;
  uint16_t key = 0;
  char32_t character = 0;
  KeyBufferTake(key, character);
  const auto ch = static_cast<uint8_t>(key & 0x00FF);

  EVENT event;
  event.target_id = ID_KERNEL;
  event.source = this;
  event.code = EV_KEY;
  event.value = static_cast<int16_t>(key);
  event.x = static_cast<int16_t>(key & 0xFF00);
  event.y = ch;
  event.aux = ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;
  event.shift = static_cast<int16_t>(KeyShiftState());
  event.character = character;

  // The exit key ends the run even when the queue has no room for its event.
  if (exit_key != 0 && exit_key == key && the_kernel) the_kernel->quit = 1;
  return the_kernel && the_kernel->PostEvent(event) ? POLL_ACTIVITY : POLL_NOTHING;
}

}  // namespace qor

// The kernel's blinking: the text caret (placed, drawn, erased by restoring what it covered) and
// the objects that blink with it, both timed by the kernel's clock.

#include <algorithm>
#include <new>

#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "qor/window/window.h"

namespace qor {

// Ticks from `at` until a blink timer that last fired at `last` fires again: once more than
// `period` ticks have passed.
static int32_t DueIn(int32_t at, int32_t last, int16_t period) {
  return last + period + 1 - at;
}

// The timer fires when it is due, or when the count went back past midnight.
static bool TimerFires(int32_t at, int32_t last, int16_t period) {
  return DueIn(at, last, period) <= 0 || at < last;
}

int32_t KERNEL::TicksUntilBlink(int32_t at) const {
  int32_t due = TICKS_PER_DAY;
  if (caret_on) due = std::min(due, DueIn(at, last_caret_toggle, caret_blink_ticks));
  if (blinkers.Count()) due = std::min(due, DueIn(at, last_blink, blink_ticks));
  return due;
}

void KERNEL::BlinkCaret() {
  if (!caret_on || !TimerFires(now, last_caret_toggle, caret_blink_ticks)) return;
  if (!caret_drawn)
    DrawCaret();
  else
    EraseCaret();
  last_caret_toggle = now;
}

void KERNEL::BlinkObjects() {
  if (!blinkers.Count() || !TimerFires(now, last_blink, blink_ticks)) return;
  blink_phase = blink_phase == 1 ? 0 : 1;
  for (int16_t i = 0; i < blinkers.Count(); ++i) {
    WINDOW_OBJECT* object = blinkers.At(i);
    EVENT blink;
    blink.code = EV_BLINK;
    blink.value = blink_phase;
    object->HandleEvent(blink);
    // A blinker may leave the list from its own handler.
    if (!(i < blinkers.Count() && blinkers.At(i) == object)) {
      if (blinkers.Find(object))
        i = blinkers.Index();
      else
        --i;
    }
  }
  last_blink = now;
}

void KERNEL::AddBlinker(WINDOW_OBJECT* object) {
  if (!object || blinkers.Find(object)) return;
  if (blinkers.Append(object)) object->flags |= WF_BLINKING;
}

void KERNEL::RemoveBlinker(WINDOW_OBJECT* object) {
  if (!object || !blinkers.Find(object)) return;
  EVENT blink;
  blink.code = EV_BLINK;
  blink.value = 0;
  object->HandleEvent(blink);
  if (blinkers.Find(object)) blinkers.Remove();
}

void KERNEL::PlaceCaret(int16_t x, int16_t y, int16_t column) {
  HideCaret();
  const int16_t cw = the_display ? the_display->char_width : int16_t(0);
  const int16_t ch = the_display ? the_display->char_height : int16_t(0);
  const int16_t top_offset = caret_style == 1 ? int16_t(ch - 4) : int16_t(-1);
  const int16_t left = int16_t(x + column * cw);
  caret_rect = {left, int16_t(y + top_offset), int16_t(left + cw), int16_t(y + ch)};
  ShowCaret();
}

void KERNEL::ShowCaret() {
  if (caret_on) return;
  if (the_display) {
    const int32_t size = the_display->ImageSize(caret_rect);
    if (size > 0 && size > caret_save_size) {
      delete[] caret_save;
      caret_save = nullptr;
      caret_save_size = 0;
      // The buffer's size is kept in 16 bits: a larger image is not saved rather than overrun.
      if (size <= UINT16_MAX) {
        caret_save = new (std::nothrow) uint8_t[size_t(size)];
        if (caret_save) caret_save_size = uint16_t(size);
      }
    }
    if (caret_save) the_display->ReadImage(caret_rect, caret_save);
  }
  caret_on = 1;
  caret_drawn = 0;
}

void KERNEL::DrawCaret() {
  if (!caret_on) return;
  if (the_display) {
    the_display->SetPen(PATTERN_SOLID, 0, 0, nullptr);
    the_display->FillRect(caret_rect, nullptr);
  }
  caret_drawn = 1;
}

// Without a saved image the caret still blinks; erasing it then restores nothing.
void KERNEL::EraseCaret() {
  if (!caret_on) return;
  if (caret_save && the_display) the_display->WriteImage(caret_rect, caret_save, RASTER_REPLACE);
  caret_drawn = 0;
}

void KERNEL::HideCaret() {
  if (!caret_on) return;
  EraseCaret();
  caret_on = 0;
  caret_drawn = 0;
}

// At the kernel's end the screen's last frame has been shown: the caret is dropped, not erased.
void KERNEL::ReleaseCaret() {
  delete[] caret_save;
  caret_save = nullptr;
  caret_save_size = 0;
  caret_on = caret_drawn = 0;
}

void KERNEL::MoveCaretBy(int16_t dx, int16_t dy) {
  EraseCaret();
  caret_rect.Move(dx, dy);
}

int16_t KERNEL::SetCaretStyle(int16_t mode) {
  if (!(mode == 0 || (mode == 1 && caret_style == 0) || (mode == 2 && caret_style == 1))) return 0;
  // Switching the style of a hidden caret must not make it appear.
  const int16_t was_on = caret_on;
  HideCaret();
  caret_style = caret_style ? 0 : 1;
  const int16_t ch = the_display ? the_display->char_height : int16_t(0);
  caret_rect.top =
      caret_style == 1 ? int16_t(caret_rect.bottom - 4) : int16_t(caret_rect.bottom - (ch + 1));
  if (was_on) ShowCaret();
  return 1;
}

}  // namespace qor

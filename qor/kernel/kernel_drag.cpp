// The kernel's window drag: the outline that follows the pointer while a window is dragged, and
// the move that ends it. The outline is drawn in exclusive-or, so it is taken off the screen
// around everything else that draws.

#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/window/window.h"

namespace qor {

void KERNEL::StartDrag(const EVENT& event) {
  // Only an open window can be dragged; a drag already under way loses its outline first.
  if (!event.window || IndexOf(event.window) < 0) return;
  if (dragging) CancelDrag(drag_window);
  dragging = 1;
  drag_window = event.window;
  drag_x = event.x;
  drag_y = event.y;
  drag_rect = event.window->rect;
  ShowOutline();
}

void KERNEL::DragStep(EVENT& event) {
  if (event.value == 1) {
    HideOutline();
    drag_rect.Move(int16_t(event.x - drag_x), int16_t(event.y - drag_y));
    if (drag_rect.left < 0)
      drag_rect.Move(int16_t(-drag_rect.left), 0);
    else if (the_display && drag_rect.right > the_display->screen.right)
      drag_rect.Move(int16_t(the_display->screen.right - drag_rect.right), 0);
    if (drag_rect.top < 0)
      drag_rect.Move(0, int16_t(-drag_rect.top));
    else if (the_display && drag_rect.bottom > the_display->screen.bottom)
      drag_rect.Move(0, int16_t(the_display->screen.bottom - drag_rect.bottom));
    ShowOutline();
    drag_x = event.x;
    drag_y = event.y;
    return;
  }
  if (event.value != 0) return;
  HideOutline();
  WINDOW* w = drag_window;
  dragging = 0;
  drag_window = nullptr;
  if (drag_rect == w->rect) return;
  drag_x = int16_t(drag_rect.left - w->rect.left);
  drag_y = int16_t(drag_rect.top - w->rect.top);
  MoveWindow(w, drag_x, drag_y);
}

// A window that leaves the stack while it is dragged takes the drag with it.
void KERNEL::CancelDrag(WINDOW* window) {
  if (!dragging || drag_window != window) return;
  HideOutline();
  dragging = 0;
  drag_window = nullptr;
}

// The outline is drawn in exclusive-or: drawn twice over the same pixels it is gone.
void KERNEL::ShowOutline() {
  if (!dragging || drag_outline_drawn || outline_lifts || !the_display) return;
  the_display->DrawFocusFrame(drag_rect, 1);
  drag_outline_drawn = 1;
}

void KERNEL::HideOutline() {
  if (!drag_outline_drawn) return;
  drag_outline_drawn = 0;
  if (the_display) the_display->DrawFocusFrame(drag_rect, 1);
}

void KERNEL::LiftOutline() {
  ++outline_lifts;
  HideOutline();
}

void KERNEL::RestoreOutline() {
  if (outline_lifts > 0) --outline_lifts;
  ShowOutline();
}

}  // namespace qor

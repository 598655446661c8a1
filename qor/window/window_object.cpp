#include "qor/window/window_object.h"

#include "qor/kernel/kernel.h"
#include "qor/window/group.h"

namespace qor {

WINDOW_OBJECT::WINDOW_OBJECT() {
  flags = WF_DEFAULT;
  type_id = ID_WINDOW_OBJECT;
}

WINDOW_OBJECT::WINDOW_OBJECT(const gRECT& r) : WINDOW_OBJECT() {
  rect = r;
}

int16_t WINDOW_OBJECT::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
      if (!window) window = event.window;
      // Every attach translates again: an already absolute rectangle moves by the origin.
      if (parent) rect.Translate(parent->client);
      if (!scheme) scheme = the_kernel->GetScheme(0);
      break;
    case EV_SET_RECT:
      rect = event.rect;
      break;
    case EV_DRAW:
    case EV_REDRAW:
      Draw();
      break;
    case EV_SCHEME_CHANGED:
      scheme = the_kernel->GetScheme(scheme ? scheme->id : 0);
      break;
    case EV_MOVE_BY:
    case EV_PARENT_MOVED:
      // Attached, the rectangle is absolute: a negative right is an edge left of the screen,
      // not a width, and moves with the rest.
      rect.Move(event.x, event.y);
      break;
    default:
      break;
  }
  return 1;
}

int16_t WINDOW_OBJECT::HitTest(int16_t x, int16_t y) const {
  return rect.Contains(x, y);
}

}  // namespace qor

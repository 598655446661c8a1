#include "qor/controls/selector.h"

#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/window/group.h"

namespace qor {

namespace {

// The face is always absolute, so all four edges move (gRECT::Offset keeps size-form edges).
gRECT Moved(const gRECT& r, int16_t dx, int16_t dy) {
  return {int16_t(r.left + dx), int16_t(r.top + dy), int16_t(r.right + dx), int16_t(r.bottom + dy)};
}

}  // namespace

SELECTOR::SELECTOR(const gRECT& rect, uint16_t scheme_id, uint16_t style, uint16_t command,
                   int16_t argument)
    : WINDOW_OBJECT(rect), command(command), argument(argument) {
  scheme = the_kernel ? the_kernel->GetScheme(scheme_id) : nullptr;
  flags = style;
  type_id = ID_SELECTOR;
}

void SELECTOR::Emit(int16_t aux) {
  EVENT event;
  event.target_id = ID_KERNEL;
  event.source = this;
  event.code = command;
  event.value = argument;
  event.rect = rect;
  event.aux = aux;
  if (flags & SEL_POST) {
    // A full queue loses the event; nothing is reported.
    if (the_kernel) the_kernel->PostEvent(event);
  } else if ((flags & SEL_TO_PARENT) && parent) {
    parent->HandleEvent(event);
  }
}

int16_t SELECTOR::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_DRAW:
    case EV_REDRAW:
      Draw();
      return PR_HANDLED;
    case EV_POINTER_BUTTON: {
      const int16_t v = event.value;
      const bool enabled = (v == 1 && (flags & SEL_BUTTON1)) || (v == 2 && (flags & SEL_BUTTON2)) ||
                           (v == 3 && (flags & SEL_BUTTON3));
      if (!pressed && enabled) {
        pressed = 1;
        SetPressed(1);
        Emit(v);
        return PR_GRAB;
      }
      if (pressed && v == 0) {
        // The release is delivered wherever the finger is: the press grabbed the pointer.
        Emit(0);
        pressed = 0;
        SetPressed(0);
        return PR_TRACK;
      }
      return pressed ? PR_GRAB : PR_HANDLED;
    }
    case EV_DEACTIVATE:
      // Another window came on top while the finger was down: pop up without a release event.
      if (pressed) {
        pressed = 0;
        SetPressed(0);
        return PR_TRACK;
      }
      return PR_HANDLED;
    case EV_POINTER_MOVE:
    case EV_POINTER_HOLD:
      return pressed ? PR_GRAB : PR_HANDLED;
    default:
      return WINDOW_OBJECT::HandleEvent(event);
  }
}

BUTTON::BUTTON(const gRECT& rect, uint16_t scheme_id, uint16_t style, uint16_t command,
               int16_t argument)
    : SELECTOR(rect, scheme_id, style, command, argument),
      bevel_width(the_kernel ? the_kernel->bevel_width : 2) {}

bool BUTTON::SinksWhenPressed() const {
  return (flags & WF_BORDER_RAISED) && (flags & WF_OPAQUE);
}

int16_t BUTTON::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
    case EV_SET_RECT: {
      // -1 as the right or bottom edge asks for the kernel's default control size.
      gRECT& r = event.code == EV_ATTACH ? rect : event.rect;
      if (the_kernel) {
        if (r.right == -1) r.right = int16_t(-the_kernel->control_width);
        if (r.bottom == -1) r.bottom = int16_t(-the_kernel->control_height);
      }
      SELECTOR::HandleEvent(event);
      face = rect;
      if (flags & WF_BORDER_RAISED) face = face.Inset(int16_t(bevel_width + 1));
      if (flags & WF_BORDER_LINE) face = face.Inset(1);
      // A new rectangle while the face is sunk keeps it sunk, so that the release brings it
      // back to the place just computed.
      if (pressed && SinksWhenPressed()) face = Moved(face, 1, 1);
      return 1;
    }
    case EV_MOVE_BY:
    case EV_PARENT_MOVED:
      face = Moved(face, event.x, event.y);
      return SELECTOR::HandleEvent(event);
    default:
      return SELECTOR::HandleEvent(event);
  }
}

gRECT BUTTON::OpaqueArea() const {
  if (!(flags & WF_OPAQUE)) return {0, 0, 0, 0};
  return (flags & WF_BORDER_LINE) ? rect.Inset(1) : rect;
}

void BUTTON::Draw() {
  const gRECT r = (flags & WF_BORDER_LINE) ? rect.Inset(1) : rect;
  if (flags & WF_OPAQUE) the_display->FillRect(r, scheme);
  DrawFrame();
}

void BUTTON::DrawFrame() {
  gRECT r = rect;
  if (flags & WF_BORDER_LINE) {
    r = r.Inset(1);
    the_display->SetLineStyle(LINE_SOLID, -1, -1);
    // Black, with the four corner pixels left out.
    the_display->FrameRect(rect, 0, 1);
  }
  if (flags & WF_BORDER_RAISED) the_display->DrawBevel(r, scheme, bevel_width, pressed);
}

// A sinking face moves a pixel and the button is repainted through the windows that show it.
// Scrolling the face's pixels instead would carry only what the button itself knows to move
// (its caption and icon, not what a derived button draws on the face), would scroll in nothing
// from beyond the screen's edge, and would put patterns out of step with the screen.
// Only what lies inside the outline changes (the face and the bevel), and the button paints all
// of it itself, so nothing under it is painted first; a caption reaching past the rectangle is
// repainted where it was and where it goes.
void BUTTON::SetPressed(int16_t) {
  if (SinksWhenPressed()) {
    const int16_t d = pressed ? 1 : -1;
    const gRECT before = DrawnArea();
    face = Moved(face, d, d);
    const gRECT after = DrawnArea();
    gRECT area = OpaqueArea();
    // A derived button that paints less than its face shows what lies under it: all of it then.
    if (area.Width() <= 0 || area.Height() <= 0) area = rect;
    if (!before.Inside(rect) || !after.Inside(rect)) area = gRECT::Span(before, after);
    if (flags & WF_VISIBLE) Repaint(area);
  } else if (flags & WF_VISIBLE) {
    // Exclusive-or: the release draws the same frame again and so removes it.
    the_display->DrawFocusFrame(rect, 1);
  }
}

void BUTTON::Repaint(const gRECT& area) {
  if (!the_kernel || !the_display) return;
  if (window && the_kernel->windows.Find(window)) {
    the_kernel->RedrawArea(&area, nullptr, 1, DEPTH_ALL);
  } else {
    the_display->PushClip(area);
    Draw();
    the_display->PopClip();
  }
}

void BUTTON::ShiftFace(int16_t d) {
  if (d == 0) return;
  // Only what lies inside the bevel moves: scrolling the bevel as well would carry its inner
  // ring into the face, where DrawFrame no longer reaches it after the release.
  const gRECT outer = (flags & WF_BORDER_LINE) ? rect.Inset(1) : rect;
  const gRECT r = (flags & WF_BORDER_RAISED) ? outer.Inset(bevel_width) : outer;
  the_display->ScrollRect(r, d, d, scheme);
}

}  // namespace qor

#include "qor/window/group.h"

#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/window/dump.h"

namespace qor {

constexpr uint16_t WF_ANY_BORDER = WF_BORDER_LINE | WF_BORDER_RAISED | WF_BORDER_SUNKEN;

GROUP::GROUP() {
  flags |= WF_OPAQUE;
  type_id = ID_GROUP;
}

GROUP::GROUP(const gRECT& r) : GROUP() {
  rect = r;
}

GROUP::~GROUP() {
  focus = capture = nullptr;
  // Each child leaves the list before it is deleted, so its destructor never finds itself here.
  while (children.First()) {
    WINDOW_OBJECT* child = children.Current();
    children.Remove();
    if (child->flags & OF_AUTO_DELETE)
      delete child;
    else
      child->parent = nullptr;
  }
}

// Children are walked by position, not with First/Next across the calls: a child's handler may
// walk its parent's list too (radio groups look at their siblings), which moves the shared cursor.
// Each child gets its own copy of the event, so one child's changes never reach the next.
void GROUP::Broadcast(EVENT& event) {
  for (int16_t i = 0; i < children.Count(); ++i) {
    WINDOW_OBJECT* child = children.At(i);
    EVENT copy = event;
    if (child->HandleEvent(copy) == PR_FOCUS && !focus) focus = child;
  }
}

WINDOW_OBJECT* GROUP::FindById(uint16_t object_id) {
  for (int16_t i = 0; i < children.Count(); ++i) {
    WINDOW_OBJECT* child = children.At(i);
    if (child->id == object_id) return child;
    if (child->type_id == ID_GROUP) {
      if (auto* group = dynamic_cast<GROUP*>(child)) {
        if (WINDOW_OBJECT* found = group->FindById(object_id)) return found;
      }
    }
  }
  return nullptr;
}

int16_t GROUP::AddChild(WINDOW_OBJECT* child) {
  if (!child || !children.Append(child)) return 0;
  child->parent = this;
  child->window = window;
  EVENT attach;
  attach.code = EV_ATTACH;
  attach.window = window;
  child->HandleEvent(attach);
  if (the_display) child->Draw();
  return 1;
}

int16_t GROUP::RemoveChild(WINDOW_OBJECT* child) {
  if (!child || !children.Find(child)) return 0;
  if (child == focus) {
    EVENT unfocus;
    unfocus.code = EV_UNFOCUS;
    focus = nullptr;
    child->HandleEvent(unfocus);
  }
  if (child == capture) {
    EVENT leave;
    leave.code = EV_POINTER_LEAVE;
    capture = nullptr;
    pointer_state = PR_TRACK;
    child->HandleEvent(leave);
  }
  // The handlers above may have walked the list; find the child again before unlinking it.
  if (children.Find(child)) children.Remove();
  const gRECT area = child->rect;
  EVENT detach;
  detach.code = EV_DETACH;
  detach.rect = area;
  child->HandleEvent(detach);
  if (child->flags & OF_AUTO_DELETE)
    delete child;
  else
    child->parent = nullptr;
  if (the_display) the_display->FillRect(area, scheme);
  return 1;
}

GROUP& GROUP::Add(WINDOW_OBJECT* child) {
  if (child && children.Append(child)) {
    child->parent = this;
    child->window = window;
  }
  return *this;
}

void GROUP::DrawBorder() {
  if (!border_width || !the_display) return;
  if (flags & WF_BORDER_RAISED) {
    the_display->DrawBevel(rect, scheme, border_width, 0);
  } else if (flags & WF_BORDER_SUNKEN) {
    the_display->DrawBevel(rect, scheme, border_width, 1);
  } else if (flags & WF_BORDER_LINE) {
    the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
    the_display->FrameRect(rect, scheme ? int16_t(scheme->light) : int16_t(15), 0);
  }
}

void GROUP::Draw() {
  if (!the_display) return;
  if (flags & WF_OPAQUE) the_display->FillRect(clip, scheme);
  DrawBorder();
  for (int16_t i = 0; i < children.Count(); ++i) {
    WINDOW_OBJECT* child = children.At(i);
    if (child->flags & WF_VISIBLE) child->Draw();
  }
}

int16_t GROUP::OpaqueChildOver(const gRECT& area) {
  for (int16_t i = int16_t(children.Count() - 1); i >= 0; --i) {
    const WINDOW_OBJECT* child = children.At(i);
    // The rectangle first: most children are nowhere near the area.
    if ((child->flags & WF_VISIBLE) && area.Inside(child->rect) && area.Inside(child->OpaqueArea()))
      return i;
  }
  return -1;
}

bool GROUP::ReachesBorder(const gRECT& area, int16_t width) const {
  return width > 0 && !area.Inside(rect.Inset(width));
}

void GROUP::RedrawInside(EVENT& event) {
  if (!the_display) return;
  RedrawFrom(event, OpaqueChildOver(event.rect));
}

void GROUP::RedrawFrom(EVENT& event, int16_t first) {
  if (!the_display) return;
  if (first < 0) {
    if (ReachesBorder(event.rect, border_width)) DrawBorder();
    if (flags & WF_OPAQUE) the_display->FillRect(gRECT::Intersect(clip, event.rect), scheme);
  }
  for (int16_t i = first < 0 ? int16_t(0) : first; i < children.Count(); ++i) {
    WINDOW_OBJECT* child = children.At(i);
    if ((child->flags & WF_VISIBLE) && child->DrawnArea().Overlaps(event.rect)) {
      EVENT copy = event;
      child->HandleEvent(copy);
    }
  }
}

int16_t GROUP::RoutePointer(EVENT& event) {
  const int16_t x = event.x, y = event.y;
  if (capture && (pointer_state == PR_GRAB || capture->HitTest(x, y))) {
    WINDOW_OBJECT* child = capture;
    const int16_t r = child->HandleEvent(event);
    // The child may have been removed while it handled the event; then it is no longer ours.
    if (capture != child) return r;
    pointer_state = r;
    if (r == PR_FOCUS) {
      if (focus != child) {
        EVENT unfocus, gain;
        unfocus.code = EV_UNFOCUS;
        gain.code = EV_FOCUS;
        WINDOW_OBJECT* old = focus;
        focus = child;
        if (old) old->HandleEvent(unfocus);
        child->HandleEvent(gain);
      }
      return PR_FOCUS;
    }
    if (!(pointer_state == PR_TRACK && !child->HitTest(x, y))) return r;
  }
  ReleaseCapture();
  WINDOW_OBJECT* child = SensitiveChildAt(x, y);
  if (!child) return PR_IGNORED;
  EVENT enter;
  enter.code = EV_POINTER_ENTER;
  enter.x = x;
  enter.y = y;
  child->HandleEvent(enter);
  const int16_t r = child->HandleEvent(event);
  if (r != PR_IGNORED) {
    capture = child;
    // The capture child's answer is what decides where the next pointer event goes.
    pointer_state = r;
    if (r == PR_FOCUS) focus = child;
  }
  return r;
}

WINDOW_OBJECT* GROUP::SensitiveChildAt(int16_t x, int16_t y) {
  for (int16_t i = 0; i < children.Count(); ++i) {
    WINDOW_OBJECT* child = children.At(i);
    if ((child->flags & WF_SENSITIVE) && child->HitTest(x, y)) return child;
  }
  return nullptr;
}

void GROUP::ReleaseCapture() {
  if (!capture) return;
  WINDOW_OBJECT* child = capture;
  capture = nullptr;
  EVENT leave;
  leave.code = EV_POINTER_LEAVE;
  child->HandleEvent(leave);
}

int16_t GROUP::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_SET_RECT:
    case EV_ATTACH:
      return OnPlace(event);
    case EV_MOVE_BY:
    case EV_PARENT_MOVED:
      return OnMove(event);
    case EV_DEACTIVATE:
      return OnDeactivate(event);
    case EV_SCHEME_CHANGED:
    case EV_ACTIVATE:
    case EV_DETACH:
    case EV_VISIBILITY_CHANGE:
      return PassToAll(event);
    case EV_DRAW:
      Draw();
      return 1;
    case EV_REDRAW:
      RedrawInside(event);
      return 1;
    case EV_POINTER_LEAVE:
      return OnPointerLeave(event);
    case EV_POINTER_BUTTON:
    case EV_POINTER_MOVE:
    case EV_POINTER_HOLD:
      return RoutePointer(event);
    case EV_KEY:
      return focus ? focus->HandleEvent(event) : int16_t(1);
    default:
      return WINDOW_OBJECT::HandleEvent(event);
  }
}

int16_t GROUP::OnPlace(EVENT& event) {
  if (event.code == EV_SET_RECT) {
    border_width = 0;
    event.x = int16_t(event.rect.left - rect.left);
    event.y = int16_t(event.rect.top - rect.top);
  }
  WINDOW_OBJECT::HandleEvent(event);
  if (!border_width && (flags & WF_ANY_BORDER)) border_width = 1;
  client = rect.Inset(border_width);
  clip = client;
  if (event.code == EV_SET_RECT) {
    event.code = EV_PARENT_MOVED;
    event.source = this;
  }
  Broadcast(event);
  return 1;
}

int16_t GROUP::OnMove(EVENT& event) {
  clip.Move(event.x, event.y);
  client.Move(event.x, event.y);
  return PassToAll(event);
}

int16_t GROUP::OnDeactivate(EVENT& event) {
  PassToAll(event);
  // A pressed child pops up without a release when its window loses the top, and the release
  // then goes elsewhere. The grab must not outlive it: the next press anywhere in this group
  // would otherwise go to that child again.
  if (pointer_state == PR_GRAB) pointer_state = PR_TRACK;
  return 1;
}

int16_t GROUP::PassToAll(EVENT& event) {
  WINDOW_OBJECT::HandleEvent(event);
  Broadcast(event);
  return 1;
}

int16_t GROUP::OnPointerLeave(EVENT& event) {
  if (capture) {
    WINDOW_OBJECT* child = capture;
    capture = nullptr;
    pointer_state = child->HandleEvent(event);
  }
  return 1;
}

void GROUP::DumpChildren(std::string& out, int16_t depth) {
  for (int16_t i = 0; i < children.Count(); ++i) DumpObject(out, children.At(i), depth);
}

}  // namespace qor

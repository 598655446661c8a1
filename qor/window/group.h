#pragma once
// GROUP: a window object that holds other window objects. It positions them inside its client
// area, relays structural events to them, draws them, and routes pointer and key input to one of
// them: the child holding the pointer capture, the first sensitive child under the point, or the
// focus child for keys.

#include <cstdint>
#include <string>

#include "qor/core/dllist.h"
#include "qor/window/window_object.h"

namespace qor {

class GROUP : public WINDOW_OBJECT {
 public:
  GROUP();
  explicit GROUP(const gRECT& rect);
  // Deletes the auto-delete children and unlinks the others.
  ~GROUP() override;

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  virtual void Broadcast(EVENT& event);
  virtual WINDOW_OBJECT* FindById(uint16_t object_id);
  virtual int16_t AddChild(WINDOW_OBJECT* child);
  virtual int16_t RemoveChild(WINDOW_OBJECT* child);

  // Building time: appends without attaching or drawing; the child is attached with its window.
  GROUP& Add(WINDOW_OBJECT* child);

  const char* ClassName() const override { return "GROUP"; }
  void DumpChildren(std::string& out, int16_t depth) override;

  WINDOW_OBJECT* focus = nullptr;
  WINDOW_OBJECT* capture = nullptr;
  int16_t pointer_state = 0;
  K_DLLIST<WINDOW_OBJECT*> children;
  gRECT clip{0, 0, 0, 0};
  gRECT client{0, 0, 0, 0};
  int16_t border_width = 0;

 protected:
  // The group's own border from its WF_BORDER_ flags, when it has a border width.
  void DrawBorder();
  // EV_REDRAW: border, opaque fill inside the area, children overlapping it. What lies under the
  // topmost child that paints the whole area is left out, and so is a border the area misses.
  void RedrawInside(EVENT& event);
  // The same, with the index OpaqueChildOver gave for the area already known.
  void RedrawFrom(EVENT& event, int16_t first);
  // The index of the last visible child whose opaque area holds all of `area`; -1 for none.
  int16_t OpaqueChildOver(const gRECT& area);
  // Whether `area` reaches the band of `width` pixels inside the rectangle's edges, where a
  // border or frame is drawn.
  bool ReachesBorder(const gRECT& area, int16_t width) const;
  int16_t RoutePointer(EVENT& event);
  // HandleEvent's cases. EV_SET_RECT and EV_ATTACH: the group's rectangle, client area and clip,
  // passed on to the children (a new rectangle as EV_PARENT_MOVED).
  int16_t OnPlace(EVENT& event);
  // EV_MOVE_BY and EV_PARENT_MOVED: the client area and clip move along.
  int16_t OnMove(EVENT& event);
  int16_t OnDeactivate(EVENT& event);
  // Handled as any window object, then passed to every child.
  int16_t PassToAll(EVENT& event);
  // The capture child is told the pointer left, and no longer holds it.
  int16_t OnPointerLeave(EVENT& event);
  // The first sensitive child under the point, the one a pointer search would ask; null for none.
  WINDOW_OBJECT* SensitiveChildAt(int16_t x, int16_t y);
  // The capture child loses the pointer: it is told with EV_POINTER_LEAVE.
  void ReleaseCapture();
};

}  // namespace qor

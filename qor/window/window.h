#pragma once
// WINDOW: a group that lives in the kernel's window stack. Besides its children it carries a
// canvas that paints its background and a frame that draws its border, and the list of its
// screen rectangles that no other window covers (kept by the kernel; drawing operations that
// take a window stay inside it).
//
// CANVAS: the simplest window object; it fills an area with its scheme.

#include <cstdint>
#include <string>

#include "qor/core/dllist.h"
#include "qor/window/group.h"

namespace qor {

class WINDOW : public GROUP {
 public:
  WINDOW();
  explicit WINDOW(const gRECT& rect);
  // Deletes an auto-delete canvas and frame; the group then deals with the children.
  ~WINDOW() override;

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  void Broadcast(EVENT& event) override;

  // Building time: the child belongs to this window; no event, no drawing.
  WINDOW& Add(WINDOW_OBJECT* child);
  WINDOW& SetCanvas(WINDOW_OBJECT* object);
  WINDOW& SetFrame(WINDOW_OBJECT* object);

  const char* ClassName() const override { return "WINDOW"; }
  void DumpChildren(std::string& out, int16_t depth) override;

  WINDOW_OBJECT* canvas = nullptr;
  WINDOW_OBJECT* frame = nullptr;
  K_DLLIST<gRECT> regions;
};

class CANVAS : public WINDOW_OBJECT {
 public:
  explicit CANVAS(uint16_t scheme_id);

  // Fills the parent's clip area.
  void Draw() override;
  virtual void Fill(const gRECT& area);

  const char* ClassName() const override { return "CANVAS"; }
};

}  // namespace qor

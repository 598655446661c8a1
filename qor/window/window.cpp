#include "qor/window/window.h"

#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/window/dump.h"

namespace qor {

WINDOW::WINDOW() {
  type_id = ID_GROUP;  // so that FindById descends into windows
  window = this;
}

WINDOW::WINDOW(const gRECT& r) : WINDOW() {
  rect = r;
}

WINDOW::~WINDOW() {
  if (canvas && (canvas->flags & OF_AUTO_DELETE)) delete canvas;
  if (frame && (frame->flags & OF_AUTO_DELETE)) delete frame;
  canvas = frame = nullptr;
  regions.Clear();
}

// A background painter that is not a CANVAS is asked to redraw itself over the area instead;
// the kernel has the display clipped to that area when it asks.
static void FillWith(WINDOW_OBJECT* painter, const gRECT& area) {
  if (!painter) return;
  if (auto* canvas = dynamic_cast<CANVAS*>(painter)) {
    canvas->Fill(area);
    return;
  }
  EVENT redraw;
  redraw.code = EV_REDRAW;
  redraw.rect = area;
  painter->HandleEvent(redraw);
}

int16_t WINDOW::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
      event.window = this;
      if (frame && !border_width) border_width = the_kernel->frame_width;
      return GROUP::HandleEvent(event);
    case EV_REDRAW:
      // Nothing is painted under a child that paints the whole area, and the frame, which
      // draws in the border band only, is left out when the area lies inside it.
      if (!the_display) return 1;
      {
        const int16_t first = OpaqueChildOver(event.rect);
        if (first < 0) FillWith(canvas, event.rect);
        RedrawFrom(event, first);
      }
      if (frame && (!border_width || ReachesBorder(event.rect, border_width))) frame->Draw();
      return 1;
    case EV_ACTIVATE:
      if (focus) {
        EVENT gain;
        gain.code = EV_FOCUS;
        focus->HandleEvent(gain);
      }
      return GROUP::HandleEvent(event);
    default:
      return GROUP::HandleEvent(event);
  }
}

void WINDOW::Draw() {
  if (!the_display) return;
  if (canvas) canvas->Draw();
  if (frame) frame->Draw();
  GROUP::Draw();
}

void WINDOW::Broadcast(EVENT& event) {
  if (canvas) {
    EVENT copy = event;
    canvas->HandleEvent(copy);
  }
  if (frame) {
    EVENT copy = event;
    frame->HandleEvent(copy);
  }
  GROUP::Broadcast(event);
}

WINDOW& WINDOW::Add(WINDOW_OBJECT* child) {
  GROUP::Add(child);
  return *this;
}

WINDOW& WINDOW::SetCanvas(WINDOW_OBJECT* object) {
  if (canvas && canvas != object && (canvas->flags & OF_AUTO_DELETE)) delete canvas;
  canvas = object;
  if (canvas) {
    canvas->parent = this;
    canvas->window = this;
  }
  return *this;
}

WINDOW& WINDOW::SetFrame(WINDOW_OBJECT* object) {
  if (frame && frame != object && (frame->flags & OF_AUTO_DELETE)) delete frame;
  frame = object;
  if (frame) {
    frame->parent = this;
    frame->window = this;
  }
  return *this;
}

void WINDOW::DumpChildren(std::string& out, int16_t depth) {
  if (canvas) DumpObject(out, canvas, depth);
  if (frame) DumpObject(out, frame, depth);
  GROUP::DumpChildren(out, depth);
}

CANVAS::CANVAS(uint16_t scheme_id) {
  scheme = the_kernel->GetScheme(scheme_id);
  type_id = ID_CANVAS;
}

void CANVAS::Draw() {
  if (the_display && parent) the_display->FillRect(parent->clip, scheme);
}

void CANVAS::Fill(const gRECT& area) {
  if (the_display) the_display->FillRect(area, scheme);
}

}  // namespace qor

#include "qor/controls/decorations.h"

#include <new>

#include "qor/controls/owned_text.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/window/group.h"
#include "qor/window/window.h"

namespace qor {

THREE_D_BORDER::THREE_D_BORDER(uint16_t scheme_id) {
  scheme = the_kernel ? the_kernel->GetScheme(scheme_id) : nullptr;
}

int16_t THREE_D_BORDER::HandleEvent(EVENT& event) {
  if (event.code == EV_ATTACH || event.code == EV_PARENT_MOVED) {
    // The frame covers the whole window, whatever the event says.
    if (parent) rect = parent->rect;
    return 1;
  }
  return WINDOW_OBJECT::HandleEvent(event);
}

void THREE_D_BORDER::Draw() {
  the_display->DrawGroove(rect, scheme, parent ? parent->border_width : int16_t(5));
}

TITLE_BAR::TITLE_BAR(uint16_t scheme_id, const char* text, int16_t font, uint16_t flags)
    : font(font) {
  scheme = the_kernel ? the_kernel->GetScheme(scheme_id) : nullptr;
  this->flags = flags;
  type_id = ID_TITLE_BAR;
  this->text = KeepText(text, flags & TB_OWN_TEXT);
}

TITLE_BAR::~TITLE_BAR() {
  ReleaseText(text, flags & TB_OWN_TEXT);
}

int16_t TITLE_BAR::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
    case EV_PARENT_MOVED:
      // Across the top of the window's area inside its frame; the other children start below.
      if (parent) {
        rect = parent->clip;
        rect.bottom = int16_t(rect.top + the_kernel->control_height);
        parent->client.top = rect.bottom;
      }
      Layout();
      return 1;
    case EV_DRAW:
    case EV_REDRAW:
      Draw();
      return 1;
    case EV_POINTER_BUTTON:
      // A press becomes a drag of the whole window from the pointer's position; the kernel
      // follows the pointer from there. A release over the bar does nothing.
      if (event.value == 1 && !(flags & TB_FIXED)) {
        event.code = EV_DRAG_WINDOW;
        event.target_id = ID_KERNEL;  // already so for a pointer event; the drag is the kernel's
        event.window = window;
        the_kernel->PostEvent(event);
      }
      return 1;
    default:
      return WINDOW_OBJECT::HandleEvent(event);
  }
}

void TITLE_BAR::Layout() {
  the_display->SetFont(font);
  text_y = int16_t((rect.Height() - the_display->TextHeight(text)) / 2);
  const int16_t w = the_display->TextWidth(text, -1);
  if (flags & TB_ALIGN_LEFT)
    text_x = text_y;
  else if (flags & TB_ALIGN_RIGHT)
    text_x = int16_t(rect.Width() - w - text_y);
  else
    text_x = int16_t((rect.Width() - w) / 2);
}

void TITLE_BAR::Draw() {
  the_display->FillRect(rect, scheme);
  if (flags & WF_BORDER_RAISED)
    the_display->DrawBevel(rect, scheme, 1, 0);
  else
    the_display->DrawLine(rect.left, int16_t(rect.bottom - 1), int16_t(rect.right - 1),
                          int16_t(rect.bottom - 1), int16_t(scheme->dark));
  if (text) {
    the_display->SetColor(int16_t(scheme->text));
    the_display->DrawText(int16_t(rect.left + text_x), int16_t(rect.top + text_y), text, font, -1);
  }
}

HELP_BAR::HELP_BAR(uint16_t scheme_id, const char* text, int16_t font, uint16_t flags)
    : text(text), font(font) {
  scheme = the_kernel ? the_kernel->GetScheme(scheme_id) : nullptr;
  this->flags = flags;
  type_id = ID_HELP_BAR;
}

int16_t HELP_BAR::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
    case EV_PARENT_MOVED:
      // Across the bottom of the window's area inside its frame; the other children end above.
      if (parent) {
        rect = parent->clip;
        rect.top = int16_t(rect.bottom - the_kernel->control_height);
        parent->client.bottom = rect.top;
      }
      text_margin = int16_t((rect.Height() - the_display->FontHeight(font)) / 2);
      return 1;
    case EV_DRAW:
    case EV_REDRAW:
      Draw();
      return 1;
    default:
      return WINDOW_OBJECT::HandleEvent(event);
  }
}

void HELP_BAR::Draw() {
  the_display->FillRect(rect, scheme);
  the_display->DrawBevel(rect, scheme, 1, 0);
  if (text) {
    the_display->DrawBevel(rect.Inset(5), scheme, 1, 1);
    the_display->SetColor(int16_t(scheme->text));
    the_display->DrawText(int16_t(rect.left + text_margin), int16_t(rect.top + text_margin), text,
                          font, -1);
  }
}

void HELP_BAR::SetText(const char* new_text) {
  const bool had_well = text != nullptr;
  text = new_text;
  the_display->FillRectIn(window, rect.Inset(6), scheme);
  if (!text) return;  // an empty well rather than a null text handed to the display
  if (!had_well) {
    // A bar made without text has no well yet: draw its sunken ring once, inside the window's
    // visible parts like the rest.
    const gRECT w = rect.Inset(5);
    const int16_t r = int16_t(w.right - 1), b = int16_t(w.bottom - 1);
    the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
    the_display->DrawLineIn(window, w.left, w.top, r, w.top, int16_t(scheme->dark));
    the_display->DrawLineIn(window, w.left, w.top, w.left, b, int16_t(scheme->dark));
    the_display->DrawLineIn(window, r, w.top, r, b, int16_t(scheme->light));
    the_display->DrawLineIn(window, w.left, b, r, b, int16_t(scheme->light));
  }
  the_display->SetColor(int16_t(scheme->text));
  the_display->DrawTextIn(window, int16_t(rect.left + text_margin), int16_t(rect.top + text_margin),
                          text, font, -1);
}

void DressWindow(WINDOW& window, const char* title, int16_t font, uint16_t scheme_id,
                 uint16_t title_flags) {
  if (the_kernel) window.scheme = the_kernel->GetScheme(scheme_id);
  window.SetFrame(new (std::nothrow) THREE_D_BORDER(SCHEME_FRAME));
  if (auto* bar = new (std::nothrow)
          TITLE_BAR(SCHEME_TITLE, title, font, uint16_t(STYLE_RAISED | title_flags)))
    window.Add(bar);
}

}  // namespace qor

#include "qor/controls/label.h"

#include "qor/controls/owned_text.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/window/group.h"
#include "qor/window/window.h"

namespace qor {

// The text's colour, the same whether the caption is drawn whole or over itself by a blink:
// phase 1 of a blinking label is the scheme's dark colour; a list item that is selected shows
// the reverse look, the fill colour over the list's highlight bar.
static int16_t CaptionColour(const LABEL& label) {
  const SCHEME* s = label.scheme;
  if (label.highlight != 1) return int16_t(s->text);
  return int16_t((label.flags & WF_BLINKING) ? s->dark : s->fill);
}

constexpr uint16_t LF_ANY_FRAME = WF_BORDER_LINE | WF_BORDER_RAISED | WF_BORDER_SUNKEN;

LABEL::LABEL(int16_t x, int16_t y, uint16_t scheme_id, const char* source, int16_t font_number,
             int16_t chars, uint16_t style)
    : WINDOW_OBJECT(gRECT{x, y, x, y}) {
  flags = style;
  type_id = ID_LABEL;
  if (the_kernel) scheme = the_kernel->GetScheme(scheme_id);
  width_chars = chars;
  margin_x = margin_y = int16_t(LABEL_MARGIN + ((style & LF_LEFT) ? 1 : 0));
  anchor_x = x;
  font = font_number;
  StoreText(source);
}

LABEL::LABEL(const gRECT& r, uint16_t scheme_id, const char* source, int16_t font_number,
             uint16_t style)
    : WINDOW_OBJECT(r) {
  flags = style;
  type_id = ID_LABEL;
  if (the_kernel) scheme = the_kernel->GetScheme(scheme_id);
  in_rect = 1;
  font = font_number;
  StoreText(source);
}

LABEL::~LABEL() {
  FreeText();
}

void LABEL::FreeText() {
  ReleaseText(text, flags & OF_OWN_TEXT);
  text = nullptr;
}

void LABEL::StoreText(const char* source) {
  ReplaceText(text, source, flags & OF_OWN_TEXT);
}

void LABEL::Layout() {
  if (!the_display) return;
  the_display->SetFont(font);
  int16_t w = width_chars != 0 ? int16_t(the_display->char_width * width_chars)
                               : the_display->TextWidth(text, -1);
  const int16_t h = the_display->TextHeight(text);
  if (!in_rect) {
    rect.bottom = int16_t(rect.top + h + 2 * margin_y);
    w = int16_t(w + 2 * margin_x);
    if (flags & LF_LEFT) {
      // The left edge stays where it is.
    } else if (flags & LF_RIGHT) {
      rect.left = int16_t(anchor_x - w);
    } else {
      rect.left = int16_t(anchor_x - w / 2);
    }
    rect.right = int16_t(rect.left + w);
  } else {
    const int16_t width = rect.Width();
    margin_y = int16_t((rect.Height() - h) / 2);
    // A left- or right-justified text keeps the same distance from its side as from the top.
    if (flags & LF_LEFT)
      margin_x = margin_y;
    else if (flags & LF_RIGHT)
      margin_x = int16_t(width - (margin_y + w));
    else
      margin_x = int16_t((width - w) / 2);
  }
  inner = (flags & LF_ANY_FRAME) ? rect.Inset(1) : rect;
}

int16_t LABEL::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
      WINDOW_OBJECT::HandleEvent(event);
      if (parent) anchor_x = int16_t(anchor_x + parent->client.left);
      Layout();
      if ((flags & WF_BLINKING) && the_kernel) the_kernel->AddBlinker(this);
      return 1;
    case EV_SET_RECT:
      WINDOW_OBJECT::HandleEvent(event);
      Layout();
      return 1;
    case EV_DRAW:
    case EV_REDRAW:
      Draw();
      return 1;
    case EV_MOVE_BY:
    case EV_PARENT_MOVED:
      anchor_x = int16_t(anchor_x + event.x);
      inner.Move(event.x, event.y);
      return WINDOW_OBJECT::HandleEvent(event);
    case EV_FOCUS:
    case EV_ITEM_SELECTED:
      // The list redraws the item itself.
      highlight = 1;
      return PR_HANDLED;
    case EV_UNFOCUS:
      highlight = 0;
      return PR_HANDLED;
    case EV_DETACH:
      if ((flags & WF_BLINKING) && the_kernel) the_kernel->RemoveBlinker(this);
      return 1;
    case EV_BLINK:
      highlight = event.value;
      // The text is drawn over itself in the new colour, without its background. A hidden label
      // stays hidden.
      if (text && scheme && the_display && (flags & WF_VISIBLE)) {
        the_display->SetColor(CaptionColour(*this));
        the_display->DrawTextIn(window, int16_t(rect.left + margin_x), int16_t(rect.top + margin_y),
                                text, font, -1);
      }
      return 1;
    default:
      return WINDOW_OBJECT::HandleEvent(event);
  }
}

void LABEL::Draw() {
  // Once drawn, the label is on the screen even while it has nothing to show, so that a text it
  // is given later appears at once.
  drawn = 1;
  if (!the_display || !scheme) return;
  if (!in_rect && (!text || !*text)) return;
  if (flags & WF_BORDER_LINE) {
    the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
    the_display->FrameRect(rect, int16_t(scheme->light), 0);
  } else if (flags & WF_BORDER_SUNKEN) {
    the_display->DrawBevel(rect, scheme, 1, 1);
  } else if (flags & WF_BORDER_RAISED) {
    the_display->DrawBevel(rect, scheme, 1, 0);
  }
  DrawCaption();
}

void LABEL::DrawCaption() {
  if (!the_display || !scheme) return;
  if (flags & WF_OPAQUE) the_display->FillRect(inner, scheme);
  if (!text) return;
  the_display->SetColor(CaptionColour(*this));
  the_display->DrawText(int16_t(rect.left + margin_x), int16_t(rect.top + margin_y), text, font,
                        -1);
}

void LABEL::SetText(const char* source, SCHEME* new_scheme) {
  // A label whose size may change, or whose old text would show through, has its old area
  // repainted by its parent first.
  const bool erase = drawn == 1 && parent && width_chars == 0 && (!in_rect || !(flags & WF_OPAQUE));
  if (erase) EraseBehind();
  if (new_scheme) scheme = new_scheme;
  if (source)
    StoreText(source);
  else
    FreeText();
  Layout();
  if (drawn == 1) {
    if (erase)
      Draw();
    else
      DrawCaption();
  }
}

void LABEL::EraseBehind() {
  if (!parent || !the_display) return;
  const uint16_t saved = flags;
  flags &= uint16_t(~WF_VISIBLE);
  the_display->PushClip(rect);
  EVENT redraw;
  redraw.code = EV_REDRAW;
  redraw.rect = rect;
  redraw.window = window;
  parent->HandleEvent(redraw);
  the_display->PopClip();
  flags = saved;
}

}  // namespace qor

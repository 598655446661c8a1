#include "qor/controls/combo_button.h"

#include <cstring>

#include "qor/controls/owned_text.h"
#include "qor/core/clamp.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/utf8.h"

namespace qor {

namespace {

// Moves the pixels of `box` by (d, d) inside the union of the box and its moved copy, so that
// nothing of the contents is pushed out of the scrolled area and lost: a press and its release
// give back exactly the pixels that were there.
void ShiftBox(int16_t left, int16_t top, int16_t width, int16_t height, int16_t d,
              const SCHEME* scheme) {
  if (width <= 0 || height <= 0) return;
  gRECT box{left, top, int16_t(left + width), int16_t(top + height)};
  if (d > 0) {
    box.right = int16_t(box.right + d);
    box.bottom = int16_t(box.bottom + d);
  } else {
    box.left = int16_t(box.left + d);
    box.top = int16_t(box.top + d);
  }
  the_display->ScrollRect(box, d, d, scheme);
}

}  // namespace

COMBO_BUTTON::COMBO_BUTTON(const gRECT& rect, uint16_t scheme_id, const char* text, int16_t font,
                           uint16_t style, uint16_t command, int16_t argument)
    : COMBO_BUTTON(rect, scheme_id, text, font, nullptr, style, command, argument) {}

COMBO_BUTTON::COMBO_BUTTON(const gRECT& rect, uint16_t scheme_id, const ICON* icon, uint16_t style,
                           uint16_t command, int16_t argument)
    : COMBO_BUTTON(rect, scheme_id, nullptr, 0, icon, style, command, argument) {}

COMBO_BUTTON::COMBO_BUTTON(const gRECT& rect, uint16_t scheme_id, const char* text, int16_t font,
                           const ICON* icon, uint16_t style, uint16_t command, int16_t argument)
    : BUTTON(rect, scheme_id, style, command, argument), icon(icon), font(font) {
  type_id = ID_COMBO_BUTTON;
  this->text = KeepText(text, style & OF_OWN_TEXT);
}

void COMBO_BUTTON::SetText(const char* new_text) {
  const gRECT before = DrawnArea();
  ReplaceText(text, new_text, flags & OF_OWN_TEXT);
  SplitText();
  // Before its first attach the button is laid out when it gets its rectangle.
  if (!window || !the_display || !the_kernel) return;
  Layout();
  // Through the window stack: the button may lie under another window, and a caption that
  // reached past the rectangle must go.
  const gRECT area = gRECT::Span(before, DrawnArea());
  for (int16_t i = 0; i < the_kernel->windows.Count(); ++i)
    if (the_kernel->windows.At(i) == window) the_kernel->RedrawArea(&area, nullptr, 1, DEPTH_ALL);
}

COMBO_BUTTON::~COMBO_BUTTON() {
  // A blinking button is normally detached first; should it not be, the kernel must still not
  // keep a reference to it.
  if (the_kernel && the_kernel->blinkers.Find(this)) the_kernel->blinkers.Remove();
  ReleaseText(text, flags & OF_OWN_TEXT);
  if (flags & OF_OWN_ICON) delete[] const_cast<ICON*>(icon);
}

void COMBO_BUTTON::SplitText() {
  line_count = 0;
  for (LINE& line : lines) line = LINE{};
  if (!text) return;
  const char* start = text;
  for (;;) {
    LINE& line = lines[line_count];
    line.text = start;
    const char* cr = std::strchr(start, '\r');
    // The display counts characters, not bytes.
    const size_t bytes = cr ? size_t(cr - start) : std::strlen(start);
    line.length = Clamp16(long(Utf8Count(start, bytes)));
    ++line_count;
    // Anything after the fifth line is not shown.
    if (!cr || line_count == COMBO_MAX_LINES) break;
    start = cr + 1;
  }
}

void COMBO_BUTTON::Layout() {
  int16_t h = 0, w_max = 0, pitch = 0, total = 0;
  if (line_count > 0) {
    the_display->SetFont(font);
    h = the_display->TextHeight(text);
    for (int16_t k = 0; k < line_count; ++k) {
      LINE& line = lines[k];
      line.width = the_display->TextWidth(line.text, line.length);
      line.height = h;
      if (line.width > w_max) w_max = line.width;
    }
    int16_t gap = int16_t(h / 3);
    if (gap < 3) gap = int16_t(gap + 1);
    pitch = int16_t(h + gap);
    total = Clamp16(long(h) + long(line_count - 1) * pitch);
  }

  int16_t iw = 0, ih = 0;
  GetIconSize(iw, ih);
  const bool has_icon = icon != nullptr;
  const int H = face.Height(), W = face.Width();
  const int parts = (has_icon ? 1 : 0) + (line_count > 0 ? 1 : 0) + 1;

  // Plain int arithmetic truncates toward zero like the 16-bit divisions it stands for, and an
  // oversized content simply gives negative offsets.
  if (flags & SEL_ICON_BESIDE) {
    icon_y = Clamp16((H - ih) / 2);
    const int g = (W - (iw + w_max)) / parts;
    icon_x = Clamp16(g);
    for (int16_t k = 0; k < line_count; ++k) {
      lines[k].y = Clamp16((H - total) / 2 + pitch * k);
      lines[k].x = Clamp16(icon_x + iw + (has_icon ? g : 0) + (w_max - lines[k].width) / 2);
    }
  } else {
    icon_x = Clamp16((W - iw) / 2);
    const int g = (H - (ih + total)) / parts;
    icon_y = Clamp16(g);
    for (int16_t k = 0; k < line_count; ++k) {
      lines[k].y = Clamp16(icon_y + ih + (has_icon ? g : 0) + pitch * k);
      lines[k].x = Clamp16((W - w_max) / 2 + (w_max - lines[k].width) / 2);
    }
  }
}

int16_t COMBO_BUTTON::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
    case EV_SET_RECT:
      SplitText();
      BUTTON::HandleEvent(event);
      Layout();
      // Registering twice has no effect.
      if ((flags & WF_BLINKING) && the_kernel) the_kernel->AddBlinker(this);
      return 1;
    case EV_DETACH:
      // The kernel answers with a last EV_BLINK of phase 0, so the text ends in its colour.
      if ((flags & WF_BLINKING) && the_kernel) the_kernel->RemoveBlinker(this);
      return 1;
    case EV_BLINK:
      // Only the text is drawn over itself; background and icon stay.
      blink_phase = event.value;
      DrawCaption();
      return 1;
    default:
      return BUTTON::HandleEvent(event);
  }
}

void COMBO_BUTTON::Draw() {
  BUTTON::Draw();
  DrawCaption();
  DrawIcon();
}

void COMBO_BUTTON::ShiftFace(int16_t d) {
  if (d == 0) return;
  // Overlapping boxes must not smear: the box moving first is the one moving away.
  for (int16_t i = 0; i < line_count; ++i) {
    const LINE& line = lines[d > 0 ? line_count - 1 - i : i];
    ShiftBox(int16_t(face.left + line.x), int16_t(face.top + line.y), line.width, line.height, d,
             scheme);
  }
  int16_t iw = 0, ih = 0;
  GetIconSize(iw, ih);
  ShiftBox(int16_t(face.left + icon_x), int16_t(face.top + icon_y), iw, ih, d, scheme);
}

void COMBO_BUTTON::DrawCaption() {
  if (line_count <= 0) return;
  the_display->SetColor(blink_phase == 1 ? scheme->dark : scheme->text);
  for (int16_t k = 0; k < line_count; ++k) {
    const LINE& line = lines[k];
    the_display->DrawTextIn(window, int16_t(face.left + line.x), int16_t(face.top + line.y),
                            line.text, font, line.length);
  }
}

gRECT COMBO_BUTTON::DrawnArea() const {
  gRECT area = rect;
  for (int16_t k = 0; k < line_count; ++k) {
    const LINE& line = lines[k];
    const int16_t left = int16_t(face.left + line.x), top = int16_t(face.top + line.y);
    area = gRECT::Span(area,
                       {left, top, int16_t(left + line.width + 1), int16_t(top + line.height + 1)});
  }
  return area;
}

void COMBO_BUTTON::GetIconSize(int16_t& width, int16_t& height) {
  width = icon ? icon[0] : 0;
  height = icon ? icon[1] : 0;
}

void COMBO_BUTTON::DrawIcon() {
  if (!icon) return;
  // An icon larger than the face stays inside the button: a repaint of the button alone could
  // not take back pixels it left beside it.
  if (!the_display->PushClipIntersect(rect)) return;
  the_display->DrawIcon(int16_t(face.left + icon_x), int16_t(face.top + icon_y), icon);
  the_display->PopClip();
}

}  // namespace qor

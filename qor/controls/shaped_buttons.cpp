#include "qor/controls/shaped_buttons.h"

#include <algorithm>
#include <cmath>

#include "qor/kernel/kernel.h"

namespace qor {

namespace {

// Coordinates are 16-bit; the intermediate products of the outline rules are widened on purpose
// and truncated back.
gPOINT P(int x, int y) {
  return {int16_t(x), int16_t(y)};
}

int16_t Direction(int16_t d) {
  return (d == DIR_LEFT || d == DIR_UP || d == DIR_DOWN) ? d : DIR_RIGHT;
}

// Truncation toward zero into 16 bits; what lies outside (a needle-thin triangle) is held at the
// limits instead of being undefined.
int16_t Trunc16(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 32767.0) return INT16_MAX;
  if (v <= -32768.0) return INT16_MIN;
  return int16_t(v);
}

bool Sinks(uint16_t flags) {
  return (flags & WF_BORDER_RAISED) && (flags & WF_OPAQUE);
}

void MovePoints(gPOINT* points, int16_t n, int16_t dx, int16_t dy) {
  for (int16_t i = 0; i < n; ++i) points[i] = P(points[i].x + dx, points[i].y + dy);
}

// The polygon shapes share their drawing. `light_edges` has bit k set when edge k, from point
// k - 1 to point k, is in the light colour while the button is up.

void PolygonFrame(COMBO_BUTTON& b, const gPOINT* outline, const gPOINT* inner, int16_t n,
                  uint16_t light_edges) {
  if (b.flags & WF_BORDER_RAISED) {
    int16_t light = int16_t(b.scheme->light), dark = int16_t(b.scheme->dark);
    if (b.pressed) std::swap(light, dark);
    for (int16_t k = 0; k < n; ++k) {
      const int16_t j = k == 0 ? int16_t(n - 1) : int16_t(k - 1);
      // Neighbouring quadrilaterals share their edges, so the band has no gaps.
      const gPOINT quad[4] = {outline[k], inner[k], inner[j], outline[j]};
      the_display->SetPen(PATTERN_SOLID, (light_edges >> k) & 1 ? light : dark, 0, nullptr);
      the_display->FillPolygon(quad, 4, nullptr);
    }
  }
  if (b.flags & WF_BORDER_LINE) {
    the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
    the_display->FramePolygon(outline, n, 0);
  }
}

// A dotted white outline in exclusive-or: the release draws it again and so removes it.
void DottedOutline(const gPOINT* outline, int16_t n) {
  the_display->SetLineStyle(LINE_DOTTED, LINE_THIN, -1);
  the_display->SetRasterOp(RASTER_XOR);
  the_display->FramePolygon(outline, n, 15);
  the_display->SetRasterOp(RASTER_REPLACE);
  the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
}

void PolygonDraw(COMBO_BUTTON& b, const gPOINT* outline, int16_t n) {
  // Without WF_OPAQUE neither the shape nor its band is drawn: only text and icon.
  if (b.flags & WF_OPAQUE) {
    the_display->FillPolygon(outline, n, b.scheme);
    b.DrawFrame();
  }
  b.DrawCaption();
  b.DrawIcon();
  // Drawn again while pressed, the outline is there for the release to take away.
  if (b.pressed && !Sinks(b.flags)) DottedOutline(outline, n);
}

// A sinking shape moves its face a pixel and swaps its bevel's colours. Its face is not scrolled
// as a rectangular button's is: the caption's boxes reach past the slanted or curved edges, and a
// scroll would carry what lies outside the shape into it and fill the strip it leaves with the
// button's colour. The button's rectangle is repainted instead, through the windows that show it.
// The caption's lines may reach past the button's rectangle; the area repainted covers them where
// they were and where they go.
void Sink(COMBO_BUTTON& b) {
  const int16_t d = b.pressed ? 1 : -1;
  // Where the caption was and where it goes.
  const gRECT before = b.DrawnArea();
  b.face.Move(d, d);
  if (b.flags & WF_VISIBLE) b.Repaint(gRECT::Span(before, b.DrawnArea()));
}

void PolygonSetPressed(COMBO_BUTTON& b, int16_t p, const gPOINT* outline, int16_t n) {
  if (Sinks(b.flags))
    Sink(b);
  else if (b.flags & WF_VISIBLE)
    DottedOutline(outline, n);
}

// A new rectangle gives a new outline; a move only carries both outlines along.
template <typename SHAPE>
int16_t PolygonEvent(COMBO_BUTTON& b, EVENT& event, gPOINT* outline, gPOINT* inner, int16_t n,
                     SHAPE shape) {
  switch (event.code) {
    case EV_ATTACH:
    case EV_SET_RECT:
      b.COMBO_BUTTON::HandleEvent(event);
      shape();
      return 1;
    case EV_MOVE_BY:
    case EV_PARENT_MOVED:
      b.COMBO_BUTTON::HandleEvent(event);
      MovePoints(outline, n, event.x, event.y);
      MovePoints(inner, n, event.x, event.y);
      return 1;
    default:
      return b.COMBO_BUTTON::HandleEvent(event);
  }
}

// The text moves into the wide part of an arrow or triangle; the icon keeps its place on the face.
void MoveLines(COMBO_BUTTON& b, int dx, int dy) {
  for (int16_t k = 0; k < b.line_count; ++k) {
    b.lines[k].x = int16_t(b.lines[k].x + dx);
    b.lines[k].y = int16_t(b.lines[k].y + dy);
  }
}

}  // namespace

// ---- ARROW_BUTTON ----

ARROW_BUTTON::ARROW_BUTTON(const gRECT& rect, uint16_t scheme_id, int16_t dir, const char* text,
                           int16_t font, uint16_t style, uint16_t command, int16_t argument)
    : COMBO_BUTTON(rect, scheme_id, text, font, style, command, argument), direction(dir) {}

void ARROW_BUTTON::Shape() {
  const int L = rect.left, T = rect.top, R = rect.right - 1, B = rect.bottom - 1;
  const int W = rect.Width(), H = rect.Height(), f = bevel_width;
  const int16_t dir = Direction(direction);
  const int E = (dir == DIR_LEFT || dir == DIR_RIGHT) ? H : W;
  const int h = E / 2, q = h / 2;
  const int r = f * 13 / 10, o = f * 51 / 100, t = q + o;
  gPOINT* p = outline;
  gPOINT* i = inner_outline;
  int line_dx = 0, line_dy = 0;
  switch (dir) {
    case DIR_LEFT:
      p[0] = P(R, T), p[1] = P(L + q, T), p[2] = P(L, T + h), p[3] = P(L + q, B), p[4] = P(R, B);
      i[0] = P(R - f, T + f), i[1] = P(L + t, T + f), i[2] = P(L + r, T + h),
      i[3] = P(L + t, B - f), i[4] = P(R - f, B - f);
      face.left = int16_t(face.left + t / 2);
      face.top = int16_t(face.top + q);
      face.bottom = int16_t(face.bottom - q);
      line_dy = -q;
      line_dx = -((t / 2) / 2);
      break;
    case DIR_UP:
      p[0] = P(R, T + q), p[1] = P(L + h, T), p[2] = P(L, T + q), p[3] = P(L, B), p[4] = P(R, B);
      i[0] = P(R - f, T + t), i[1] = P(L + h, T + r), i[2] = P(L + f, T + t),
      i[3] = P(L + f, B - f), i[4] = P(R - f, B - f);
      face.top = int16_t(face.top + q);
      line_dy = -(q / 2);
      break;
    case DIR_DOWN:
      p[0] = P(R, T), p[1] = P(L, T), p[2] = P(L, B - q), p[3] = P(L + h, B), p[4] = P(R, B - q);
      i[0] = P(R - f, T + f), i[1] = P(L + f, T + f), i[2] = P(L + f, B - t),
      i[3] = P(L + h, B - r), i[4] = P(R - f, B - t);
      face.bottom = int16_t(face.bottom - q);
      line_dy = -(q / 2);
      break;
    default:
      p[0] = P(R, T + h), p[1] = P(R - q, T), p[2] = P(L, T), p[3] = P(L, B), p[4] = P(R - q, B);
      i[0] = P(R - r, T + h), i[1] = P(R - t, T + f), i[2] = P(L + f, T + f),
      i[3] = P(L + f, B - f), i[4] = P(R - t, B - f);
      face.right = int16_t(face.right - t / 2);
      face.top = int16_t(face.top + q);
      face.bottom = int16_t(face.bottom - q);
      line_dy = -q;
      line_dx = -((t / 2) / 2);
      break;
  }
  MoveLines(*this, line_dx, line_dy);
}

int16_t ARROW_BUTTON::HandleEvent(EVENT& event) {
  return PolygonEvent(*this, event, outline, inner_outline, POINTS, [this] { Shape(); });
}

void ARROW_BUTTON::Draw() {
  PolygonDraw(*this, outline, POINTS);
}

void ARROW_BUTTON::DrawFrame() {
  // Edges 1 to m light: the upper and left sides of the arrow as it points.
  const int16_t dir = Direction(direction);
  const int16_t m = (dir == DIR_RIGHT || dir == DIR_UP) ? 3 : 2;
  const uint16_t light = uint16_t(((1u << (m + 1)) - 1) & ~1u);
  PolygonFrame(*this, outline, inner_outline, POINTS, light);
}

void ARROW_BUTTON::SetPressed(int16_t p) {
  PolygonSetPressed(*this, p, outline, POINTS);
}

// ---- STOP_BUTTON ----

STOP_BUTTON::STOP_BUTTON(const gRECT& rect, uint16_t scheme_id, const char* text, int16_t font,
                         uint16_t style, uint16_t command, int16_t argument)
    : COMBO_BUTTON(rect, scheme_id, text, font, style, command, argument) {}

void STOP_BUTTON::Shape() {
  const int L = rect.left, T = rect.top, R = rect.right - 1, B = rect.bottom - 1;
  const int W = rect.Width(), H = rect.Height(), f = bevel_width;
  // Each corner is cut at 2/7 of the size.
  cut_x = int16_t(W * 10 / 35);
  cut_y = int16_t(H * 10 / 35);
  inner_cut_x = int16_t((W + 2 * f) * 10 / 35);
  inner_cut_y = int16_t((H + 2 * f) * 10 / 35);
  const int cx = cut_x, cy = cut_y, ix = inner_cut_x, iy = inner_cut_y;
  gPOINT* p = outline;
  gPOINT* i = inner_outline;
  p[0] = P(R, T + cy), p[1] = P(R - cx, T), p[2] = P(L + cx, T), p[3] = P(L, T + cy);
  p[4] = P(L, B - cy), p[5] = P(L + cx, B), p[6] = P(R - cx, B), p[7] = P(R, B - cy);
  i[0] = P(R - f, T + iy), i[1] = P(R - ix, T + f), i[2] = P(L + ix, T + f),
  i[3] = P(L + f, T + iy);
  i[4] = P(L + f, B - iy), i[5] = P(L + ix, B - f), i[6] = P(R - ix, B - f),
  i[7] = P(R - f, B - iy);
}

int16_t STOP_BUTTON::HandleEvent(EVENT& event) {
  return PolygonEvent(*this, event, outline, inner_outline, POINTS, [this] { Shape(); });
}

void STOP_BUTTON::Draw() {
  PolygonDraw(*this, outline, POINTS);
}

// Edges 1 to 4 (upper right, top, upper left, left) light.
void STOP_BUTTON::DrawFrame() {
  PolygonFrame(*this, outline, inner_outline, POINTS, 0x1E);
}

void STOP_BUTTON::SetPressed(int16_t p) {
  PolygonSetPressed(*this, p, outline, POINTS);
}

// ---- ROUND_BUTTON ----

ROUND_BUTTON::ROUND_BUTTON(const gRECT& rect, uint16_t scheme_id, const char* text, int16_t font,
                           uint16_t style, uint16_t command, int16_t argument)
    : COMBO_BUTTON(rect, scheme_id, text, font, style, command, argument),
      ring_width(the_kernel ? the_kernel->bevel_width : 2) {}

void ROUND_BUTTON::Shape() {
  centre = P(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
  radius_x = int16_t(centre.x - rect.left);
  radius_y = int16_t(centre.y - rect.top);
}

int16_t ROUND_BUTTON::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
    case EV_SET_RECT:
    case EV_MOVE_BY:
    case EV_PARENT_MOVED:
      COMBO_BUTTON::HandleEvent(event);
      Shape();
      return 1;
    default:
      return COMBO_BUTTON::HandleEvent(event);
  }
}

void ROUND_BUTTON::Draw() {
  if (flags & WF_OPAQUE) {
    the_display->FillEllipse(centre, radius_x, radius_y, scheme);
    DrawFrame();
  }
  DrawCaption();
  DrawIcon();
}

// Rings from the outside in; the light arc runs from the upper right over the top to the lower
// left (to the lower right while pressed), and the outer rings get the longer light arcs.
void ROUND_BUTTON::DrawFrame() {
  if (flags & WF_BORDER_RAISED) {
    the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
    const int16_t n = int16_t(ring_width + ((flags & WF_BORDER_LINE) ? 1 : 0));
    for (int16_t s = n; s >= 1; --s) {
      const int16_t k = int16_t((80 / n) * (n - s));
      int16_t start, end;
      if (!pressed) {
        start = int16_t(45 - k);
        if (start < 0) start = int16_t(start + 360);
        end = int16_t(225 + k);
      } else {
        start = int16_t(225 - k);
        end = int16_t(45 + k);
      }
      const int16_t rx = int16_t(radius_x - s), ry = int16_t(radius_y - s);
      const int16_t light = int16_t(scheme->light), dark = int16_t(scheme->dark);
      const int16_t a = int16_t(start * 10), b = int16_t(end * 10);
      if (n - s > 2 && s > 2 && (s & 1)) {
        the_display->SetLineStyle(LINE_SOLID, LINE_THICK, -1);
        the_display->FrameArc(centre, a, b, rx, ry, light);
        the_display->FrameArc(centre, b, a, rx, ry, dark);
        the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
      }
      the_display->FrameArc(centre, a, b, rx, ry, light);
      the_display->FrameArc(centre, b, a, rx, ry, dark);
    }
  }
  if (flags & WF_BORDER_LINE) {
    the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
    the_display->FrameEllipse(centre, radius_x, radius_y, 0);
  }
}

void ROUND_BUTTON::SetPressed(int16_t p) {
  if (Sinks(flags)) {
    Sink(*this);
  } else if (flags & WF_VISIBLE) {
    the_display->SetLineStyle(LINE_DOTTED, LINE_THIN, -1);
    the_display->SetRasterOp(RASTER_XOR);
    the_display->FrameEllipse(centre, radius_x, radius_y, 15);
    the_display->SetRasterOp(RASTER_REPLACE);
    the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
  }
}

// ---- TRIANGLE_BUTTON ----

TRIANGLE_BUTTON::TRIANGLE_BUTTON(const gRECT& rect, uint16_t scheme_id, int16_t dir,
                                 const char* text, int16_t font, uint16_t style, uint16_t command,
                                 int16_t argument)
    : COMBO_BUTTON(rect, scheme_id, text, font, style, command, argument), direction(dir) {}

void TRIANGLE_BUTTON::Shape() {
  const int L = rect.left, T = rect.top, R = rect.right - 1, B = rect.bottom - 1;
  const int W = rect.Width(), H = rect.Height(), f = bevel_width;
  const int16_t dir = Direction(direction);
  const bool across = dir == DIR_LEFT || dir == DIR_RIGHT;
  const int E = across ? H : W, D = across ? W : H;
  const int h = E / 2;
  // Half the apex angle. The inner base corners use 1.5707, not pi/2: the shapes are sized by it.
  const double a = D == 0 ? 0.0 : std::atan(double(h) / double(D));
  apex_angle = Trunc16(a * 114.0);
  // A flat triangle has no inner tip to place.
  const int o = std::sin(a) == 0.0 ? 0 : Trunc16(f / std::sin(a));
  const int t = Trunc16(f / std::tan((1.5707 - a) / 2.0));
  gPOINT* p = outline;
  gPOINT* i = inner_outline;
  int line_dx = 0, line_dy = 0;
  switch (dir) {
    case DIR_LEFT:
      p[0] = P(R, T), p[1] = P(L, T + h), p[2] = P(R, B);
      i[0] = P(R - f, T + t), i[1] = P(L + o, T + h), i[2] = P(R - f, B - t);
      line_dx = h / 4;
      break;
    case DIR_UP:
      p[0] = P(R, B), p[1] = P(L + h, T), p[2] = P(L, B);
      i[0] = P(R - t, B - f), i[1] = P(L + h, T + o), i[2] = P(L + t, B - f);
      line_dy = h / 2;
      break;
    case DIR_DOWN:
      p[0] = P(R, T), p[1] = P(L, T), p[2] = P(L + h, B);
      i[0] = P(R - t, T + f), i[1] = P(L + t, T + f), i[2] = P(L + h, B - o);
      line_dy = -(h / 2);
      break;
    default:
      p[0] = P(R, T + h), p[1] = P(L, T), p[2] = P(L, B);
      i[0] = P(R - o, T + h), i[1] = P(L + f, T + t), i[2] = P(L + f, B - t);
      line_dx = -(h / 4);
      break;
  }
  MoveLines(*this, line_dx, line_dy);
}

int16_t TRIANGLE_BUTTON::HandleEvent(EVENT& event) {
  return PolygonEvent(*this, event, outline, inner_outline, POINTS, [this] { Shape(); });
}

void TRIANGLE_BUTTON::Draw() {
  PolygonDraw(*this, outline, POINTS);
}

void TRIANGLE_BUTTON::DrawFrame() {
  // The edge facing up or left is light. A wide triangle pointing up also lights its right flank,
  // which faces mostly upward; a narrow one pointing down its left flank, which faces mostly left.
  const int16_t dir = Direction(direction);
  uint16_t light = (dir == DIR_RIGHT || dir == DIR_UP) ? 0x4 : 0x2;
  if (dir == DIR_UP && apex_angle > 90) light |= 0x2;
  if (dir == DIR_DOWN && apex_angle < 90) light |= 0x4;
  PolygonFrame(*this, outline, inner_outline, POINTS, light);
}

void TRIANGLE_BUTTON::SetPressed(int16_t p) {
  PolygonSetPressed(*this, p, outline, POINTS);
}

}  // namespace qor

#include "qor/kit/kit_shapes.h"

#include <cmath>
#include <cstdlib>

#include "qor/kit/kit_internal.h"

namespace qor {

using namespace kit_internal;

namespace {

// The indexes i in [0, last] of a line's points whose coordinate start + step * i (step 1 or -1)
// lies in [lo, hi]: i0 to i1, none when i0 > i1.
void IndexesInside(int start, int step, int lo, int hi, int last, int& i0, int& i1) {
  i0 = 0;
  i1 = last;
  if (step > 0) {
    i0 = std::max(i0, lo - start);
    i1 = std::min(i1, hi - start);
  } else {
    i0 = std::max(i0, start - hi);
    i1 = std::min(i1, start - lo);
  }
}

// Calls plot(x, y, i) for the points of a line, i counting from the first point; `last` is the
// index of the final point to visit (the line's length, or one less to leave the end out). A
// point's minor coordinate is the exact one rounded to nearest, halves towards the start, which
// is what Bresenham's error term gives. Points outside `keep` along the major axis are skipped
// without being visited.
template <class F>
void LinePoints(int x1, int y1, int x2, int y2, int last, const AREA& keep, F&& plot) {
  int dx = x2 - x1, dy = y2 - y1;
  int adx = std::abs(dx), ady = std::abs(dy);
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  bool x_major = adx >= ady;
  int major = x_major ? adx : ady, minor = x_major ? ady : adx;
  int start = x_major ? x1 : y1, step = x_major ? sx : sy;
  int lo = x_major ? keep.left : keep.top, hi = (x_major ? keep.right : keep.bottom) - 1;
  // Indexes whose major coordinate lies in [lo, hi].
  int i0, i1;
  IndexesInside(start, step, lo, hi, last, i0, i1);
  if (i0 > i1) return;
  // offset(i) = (2 * i * minor + major - 1) / (2 * major): divided once for the first point
  // (64-bit: i * minor reaches 2^32 for lines across the whole 16-bit range), then carried
  // along; 2 * minor never exceeds 2 * major, so a step adds at most one.
  int offset = 0, rest = 0;
  const int whole = std::max(2 * major, 1), gain = 2 * minor;  // a lone point has major 0
  if (major) {
    int64_t first = 2 * int64_t(i0) * minor + major - 1;
    offset = int(first / whole);
    rest = int(first % whole);
  }
  for (int i = i0; i <= i1; ++i) {
    if (x_major)
      plot(x1 + sx * i, y1 + sy * offset, i);
    else
      plot(x1 + sx * offset, y1 + sy * i, i);
    rest += gain;
    if (rest >= whole) {
      rest -= whole;
      ++offset;
    }
  }
}

// Draws the points of an outline with the pen: dash, pen size and clip applied. Points may come
// twice when `may_repeat` is set; they are then gathered in the mask under xor.
class OUTLINE {
 public:
  // (left, top)-(right, bottom): inclusive bounds of every point the outline will visit.
  OUTLINE(KIT_GLOBALS& g, int left, int top, int right, int bottom, bool may_repeat)
      : paint(FillPaint(g)),
        dash(DASHES[g.state.dash]),
        pen_w(g.state.pen_width),
        pen_h(g.state.pen_height),
        scratch(g.mask) {
    clip = Clip(g.state);
    box = clip.And({left, top, right + pen_w, bottom + pen_h});
    // Points whose pen square can reach the box.
    reach = {box.left - pen_w + 1, box.top - pen_h + 1, box.right, box.bottom};
    masked = !box.Empty() && (pen_w > 1 || pen_h > 1 || (may_repeat && paint.op == KIT_OP_XOR));
    if (masked) scratch.Reset(box);
  }
  ~OUTLINE() {
    if (masked) scratch.Flush(paint);
    MarkDirty(box);
  }
  bool Empty() const { return box.Empty(); }
  const AREA& Reach() const { return reach; }
  void Point(int x, int y, uint32_t index) {
    if (!(dash & (0x80 >> (index & 7)))) return;
    if (masked)
      scratch.SetBox(x, y, x + pen_w, y + pen_h);
    else if (box.Has(x, y))
      Pixel(paint, x, y);
  }
  void Line(int x1, int y1, int x2, int y2, bool include_end, uint32_t& index) {
    int length = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    int last = include_end ? length : length - 1;
    if (last < 0) return;
    uint32_t base = index;
    if (!masked && pen_w == 1 && pen_h == 1 && (x1 == x2 || y1 == y2)) {
      Run(x1, y1, x2, y2, last, base);
    } else {
      LinePoints(x1, y1, x2, y2, last, reach, [&](int x, int y, int i) {
        if (y >= reach.top && y < reach.bottom && x >= reach.left && x < reach.right)
          Point(x, y, base + uint32_t(i));
      });
    }
    index = base + uint32_t(last + 1);
  }

 private:
  // Colour and whether it is written, by the position along the axis modulo 8: the pattern
  // row (or column) a run across (or down) at `at` lies in, under the raster operation.
  void RunColors(bool across, int at, uint8_t colors[8], bool writes[8]) const {
    for (int k = 0; k < 8; ++k) {
      const bool on = across ? (paint.rows[at & 7] & (0x80 >> k)) != 0
                             : (paint.rows[k] & (0x80 >> (at & 7))) != 0;
      colors[k] = on ? paint.pen : paint.back;
      writes[k] = paint.op != KIT_OP_TRANSPARENT || on;
    }
  }

  // A horizontal or vertical line with a one-pixel pen, points 0 to `last` (bevels, frames,
  // focus and zoom outlines are made of these): clipped once along its axis and written as a
  // run, one span when it is solid and horizontal. It draws exactly what Point would.
  void Run(int x1, int y1, int x2, int y2, int last, uint32_t base) {
    const bool across = y1 == y2;
    const int at = across ? y1 : x1;  // the coordinate that stays
    if (across ? (at < box.top || at >= box.bottom) : (at < box.left || at >= box.right)) return;
    const int start = across ? x1 : y1, step = (across ? x2 : y2) < start ? -1 : 1;
    const int lo = across ? box.left : box.top, hi = (across ? box.right : box.bottom) - 1;
    // Indexes whose coordinate along the axis lies in [lo, hi].
    int i0, i1;
    IndexesInside(start, step, lo, hi, last, i0, i1);
    if (i0 > i1) return;
    if (across && dash == 0xFF) {
      const int a = start + step * i0, b = start + step * i1;
      Span(paint, at, std::min(a, b), std::max(a, b) + 1);
      return;
    }
    uint8_t colors[8];
    bool writes[8];
    RunColors(across, at, colors, writes);
    const bool xor_op = paint.op == KIT_OP_XOR;
    const ptrdiff_t stride = across ? 1 : kit_surface->Width();
    uint8_t* origin = across ? kit_surface->Row(int16_t(at)) : kit_surface->Row(0) + at;
    const bool one_color =
        std::all_of(colors, colors + 8, [&](uint8_t c) { return c == colors[0]; }) &&
        std::all_of(writes, writes + 8, [](bool w) { return w; });
    if (dash == 0xFF && one_color) {
      // One colour on every pixel (a solid vertical line): no per-pixel choice.
      const uint8_t color = colors[0];
      uint8_t* pixel = origin + std::min(start + step * i0, start + step * i1) * stride;
      for (int n = i1 - i0 + 1; n > 0; --n, pixel += stride) {
        if (xor_op)
          *pixel ^= color;
        else
          *pixel = color;
      }
      return;
    }
    for (int i = i0; i <= i1; ++i) {
      const int c = start + step * i;
      if (!(dash & (0x80 >> ((base + uint32_t(i)) & 7))) || !writes[c & 7]) continue;
      uint8_t* pixel = origin + c * stride;
      if (xor_op)
        *pixel ^= colors[c & 7];
      else
        *pixel = colors[c & 7];
    }
  }

  PAINT paint;
  uint8_t dash;
  int pen_w, pen_h;
  AREA clip, box, reach;
  MASK& scratch;
  bool masked = false;
};

// ---- Ellipses --------------------------------------------------------------------------------

// An ellipse inscribed in an inclusive box. A box of even pixel width has two centre columns
// (left_x and right_x), likewise for height, so that the ellipse touches all four sides.
struct OVAL {
  int left, top, right, bottom;
  int rx, ry;
  int left_x, right_x, top_y, bottom_y;
  explicit OVAL(const KIT_BOX& b) {
    left = std::min(b.left, b.right);
    right = std::max(b.left, b.right);
    top = std::min(b.top, b.bottom);
    bottom = std::max(b.top, b.bottom);
    rx = (right - left) / 2;
    ry = (bottom - top) / 2;
    left_x = left + rx;
    right_x = right - rx;
    top_y = top + ry;
    bottom_y = bottom - ry;
  }
};

// Midpoint rasterisation of one quadrant, from (0, ry) to (rx, 0), calling f(px, py). 64-bit
// decision terms (radii reach 32767, so squares times radii reach 2^45); the start of region 2
// multiplies two squares and uses 128 bits.
template <class F>
void QuadrantPoints(int64_t rx, int64_t ry, F&& f) {
  if (ry == 0) {
    for (int64_t x = 0; x <= rx; ++x) f(int(x), 0);
    return;
  }
  if (rx == 0) {
    for (int64_t y = ry; y >= 0; --y) f(0, int(y));
    return;
  }
  int64_t a2 = rx * rx, b2 = ry * ry;
  int64_t x = 0, y = ry;
  int64_t dx = 0, dy = 2 * a2 * y;
  int64_t d1 = 4 * b2 - 4 * a2 * ry + a2;
  while (dx < dy) {
    f(int(x), int(y));
    ++x;
    dx += 2 * b2;
    if (d1 < 0) {
      d1 += 4 * (dx + b2);
    } else {
      --y;
      dy -= 2 * a2;
      d1 += 4 * (dx - dy + b2);
    }
  }
  __int128 d2 = __int128(b2) * (2 * x + 1) * (2 * x + 1) + __int128(4) * a2 * (y - 1) * (y - 1) -
                __int128(4) * a2 * b2;
  int64_t last_x = -1;
  while (y >= 0) {
    int64_t px = std::min(x, rx);
    f(int(px), int(y));
    if (y == 0) last_x = px;
    --y;
    dy -= 2 * a2;
    if (d2 > 0) {
      d2 += 4 * (a2 - dy);
    } else {
      ++x;
      dx += 2 * b2;
      d2 += 4 * (dx - dy + a2);
    }
  }
  // A very flat ellipse can leave its last row short of the box's side.
  for (int64_t px = last_x + 1; px <= rx; ++px) f(int(px), 0);
}

// Widest quadrant column for each row offset 0..ry: the half-span of the filled ellipse.
void QuadrantSpans(const OVAL& o, std::vector<int>& widest) {
  widest.assign(size_t(o.ry) + 1, -1);
  QuadrantPoints(o.rx, o.ry, [&](int px, int py) { widest[py] = std::max(widest[py], px); });
}

// The row offset of surface row y from the nearer centre row, or -1 outside the box.
int RowOffset(const OVAL& o, int y) {
  if (y < o.top || y > o.bottom) return -1;
  if (y <= o.top_y) return o.top_y - y;
  if (y >= o.bottom_y) return y - o.bottom_y;
  return 0;
}

// Angles: a point's direction is taken on the ellipse's own parameter (so that 450 always
// lies on the box's diagonal towards the upper right), in doubled coordinates about the true
// centre.
struct SECTOR {
  bool full = false, narrow = true;
  double sx = 1, sy = 0, ex = 1, ey = 0;  // start and end directions
  double scale_x = 1, scale_y = 1;
  double cx2 = 0, cy2 = 0;  // doubled centre
  SECTOR(const OVAL& o, int start, int sweep) {
    if (sweep < 0) {
      start += sweep;
      sweep = -sweep;
    }
    full = sweep >= 3600;
    narrow = sweep <= 1800;
    start = ((start % 3600) + 3600) % 3600;
    constexpr double PI = 3.14159265358979323846;
    double a = start * PI / 1800, b = (start + sweep) * PI / 1800;
    sx = std::cos(a);
    sy = std::sin(a);
    ex = std::cos(b);
    ey = std::sin(b);
    int w = o.right - o.left, h = o.bottom - o.top;
    if (w > 0 && h > 0) {
      scale_x = h;
      scale_y = w;
    }
    cx2 = o.left + o.right;
    cy2 = o.top + o.bottom;
  }
  // Direction of pixel (x, y) on the ellipse's parameter.
  void Direction(int x, int y, double& u, double& v) const {
    u = (2.0 * x - cx2) * scale_x;
    v = -(2.0 * y - cy2) * scale_y;
  }
  bool Contains(int x, int y) const {
    if (full) return true;
    double u, v;
    Direction(x, y, u, v);
    double length = std::hypot(u, v);
    if (length == 0) return true;  // the centre belongs to every sector
    u /= length;
    v /= length;
    constexpr double EPS = 1e-9;  // directions on a boundary belong to the sector
    double after_start = sx * v - sy * u, before_end = u * ey - v * ex;
    if (narrow)
      return after_start >= -EPS && before_end >= -EPS && u * (sx + ex) + v * (sy + ey) >= -EPS;
    return !(after_start < -EPS && before_end < -EPS);
  }
};

// Calls f(x, y, index) for each outline pixel of the ellipse once, the four mirror images of a
// quadrant point sharing its index.
template <class F>
void OvalPoints(const OVAL& o, F&& f) {
  uint32_t index = 0;
  QuadrantPoints(o.rx, o.ry, [&](int px, int py) {
    bool one_x = px == 0 && o.left_x == o.right_x;
    bool one_y = py == 0 && o.top_y == o.bottom_y;
    f(o.right_x + px, o.top_y - py, index);
    if (!one_x) f(o.left_x - px, o.top_y - py, index);
    if (!one_y) {
      f(o.right_x + px, o.bottom_y + py, index);
      if (!one_x) f(o.left_x - px, o.bottom_y + py, index);
    }
    ++index;
  });
}

// A point of the ellipse at an angle, for the radii of a sector.
void PointAt(const OVAL& o, int angle, int& x, int& y) {
  constexpr double PI = 3.14159265358979323846;
  double a = angle * PI / 1800;
  x = int(std::lround((o.left + o.right) / 2.0 + (o.right - o.left) / 2.0 * std::cos(a)));
  y = int(std::lround((o.top + o.bottom) / 2.0 - (o.bottom - o.top) / 2.0 * std::sin(a)));
}

}  // namespace

// ---- Lines and shapes ------------------------------------------------------------------------

void KitMoveTo(int16_t x, int16_t y) {
  KitGlobals().state.pen = {x, y};
}

void KitLineTo(int16_t x, int16_t y) {
  KIT_GLOBALS& g = KitGlobals();
  KIT_STATE& state = g.state;
  int x1 = state.pen.x, y1 = state.pen.y;
  state.pen = {x, y};
  if (!kit_surface) return;
  if ((x1 == x || y1 == y) && state.dash == KIT_DASH_SOLID && state.pen_width == 1 &&
      state.pen_height == 1) {
    // A solid one-pixel line along an axis (bevels, frames, outlines) is a one-pixel-wide
    // area: the same pixels under every pattern and raster operation, without the walk.
    const AREA a = Clip(state).And({std::min<int>(x1, x), std::min<int>(y1, y),
                                    std::max<int>(x1, x) + 1, std::max<int>(y1, y) + 1});
    if (a.Empty()) return;
    FillArea(FillPaint(g), a);
    MarkDirty(a);
    return;
  }
  OUTLINE out(g, std::min<int>(x1, x), std::min<int>(y1, y), std::max<int>(x1, x),
              std::max<int>(y1, y), false);
  if (out.Empty()) return;
  uint32_t index = 0;
  out.Line(x1, y1, x, y, true, index);
}

int16_t KitSetPixel(int16_t x, int16_t y) {
  const KIT_STATE& state = KitGlobals().state;
  if (!Clip(state).Has(x, y)) return 0;
  Pixel(PixelPaint(state), x, y);
  MarkDirty({x, y, x + 1, y + 1});
  return 1;
}

uint8_t KitGetPixel(int16_t x, int16_t y) {
  return kit_surface ? kit_surface->PixelAt(x, y) : 0;
}

void KitFrameRect(const KIT_BOX& corners) {
  if (!kit_surface) return;
  int l = std::min(corners.left, corners.right), r = std::max(corners.left, corners.right);
  int t = std::min(corners.top, corners.bottom), b = std::max(corners.top, corners.bottom);
  KIT_GLOBALS& g = KitGlobals();
  const KIT_STATE& state = g.state;
  OUTLINE out(g, l, t, r, b, false);
  if (out.Empty()) return;
  uint32_t index = 0;
  if (l == r || t == b) {
    out.Line(l, t, r, b, true, index);
    return;
  }
  if (state.dash == KIT_DASH_SOLID && state.pen_width == 1 && state.pen_height == 1) {
    // A solid one-pixel outline is two rows and two columns, each pixel once, as the round
    // below draws it.
    const PAINT p = FillPaint(g);
    const AREA clip = Clip(state);
    FillArea(p, clip.And({l, t, r + 1, t + 1}));
    FillArea(p, clip.And({l, b, r + 1, b + 1}));
    FillArea(p, clip.And({l, t + 1, l + 1, b}));
    FillArea(p, clip.And({r, t + 1, r + 1, b}));
    return;
  }
  // Once round, clockwise from the top left corner: every pixel exactly once.
  out.Line(l, t, r, t, false, index);
  out.Line(r, t, r, b, false, index);
  out.Line(r, b, l, b, false, index);
  out.Line(l, b, l, t, false, index);
}

void KitBevel(const KIT_BOX& box, int16_t width, int16_t first, int16_t second) {
  const int L = box.left, T = box.top, R = box.right, B = box.bottom;
  if (!kit_surface || width <= 0) return;
  KIT_GLOBALS& g = KitGlobals();
  const KIT_STATE& state = g.state;
  if (state.dash != KIT_DASH_SOLID || state.pen_width != 1 || state.pen_height != 1) {
    for (int i = 0; i < width; ++i) {
      KitPenColor(first);
      KitMoveTo(int16_t(L + i), int16_t(T + i));
      KitLineTo(int16_t(R - i - 1), int16_t(T + i));
      KitMoveTo(int16_t(L + i), int16_t(T + i));
      KitLineTo(int16_t(L + i), int16_t(B - i - 1));
      KitPenColor(second);
      KitMoveTo(int16_t(R - i - 1), int16_t(T + i));
      KitLineTo(int16_t(R - i - 1), int16_t(B - i - 1));
      KitMoveTo(int16_t(L + i), int16_t(B - i - 1));
      KitLineTo(int16_t(R - i - 1), int16_t(B - i - 1));
    }
    return;
  }
  // The same lines as one-pixel-wide areas in the same order (the corners they share are
  // written twice, as the lines write them), clipped and marked once.
  const AREA clip = Clip(state);
  PAINT a = FillPaint(g), b = a;
  a.pen = uint8_t(first & KIT_MAX_COLOR);
  b.pen = uint8_t(second & KIT_MAX_COLOR);
  // The area of the line from (x1, y1) to (x2, y2), whichever way it runs.
  const auto line = [&](const PAINT& p, int x1, int y1, int x2, int y2) {
    FillArea(p, clip.And({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1,
                          std::max(y1, y2) + 1}));
  };
  for (int i = 0; i < width; ++i) {
    const int l = L + i, t = T + i, r = R - i - 1, b2 = B - i - 1;
    line(a, l, t, r, t);
    line(a, l, t, l, b2);
    line(b, r, t, r, b2);
    line(b, l, b2, r, b2);
    // Rings past the middle of a small box run backwards, out of the rings before them.
    MarkDirty(clip.And({std::min(l, r), std::min(t, b2), std::max(l, r) + 1, std::max(t, b2) + 1}));
  }
  KitPenColor(second);
  KitMoveTo(int16_t(R - width), int16_t(B - width));
}

void KitPaintRect(const KIT_BOX& box) {
  KIT_GLOBALS& g = KitGlobals();
  AREA a = Clip(g.state).And({box.left, box.top, box.right, box.bottom});
  if (a.Empty()) return;
  FillArea(FillPaint(g), a);
  MarkDirty(a);
}

void KitFrameOval(const KIT_BOX& corners) {
  if (!kit_surface) return;
  OVAL o(corners);
  OUTLINE out(KitGlobals(), o.left, o.top, o.right, o.bottom, false);
  if (out.Empty()) return;
  const AREA& reach = out.Reach();
  OvalPoints(o, [&](int x, int y, uint32_t i) {
    if (reach.Has(x, y)) out.Point(x, y, i);
  });
}

void KitPaintOval(const KIT_BOX& corners) {
  if (!kit_surface) return;
  OVAL o(corners);
  KIT_GLOBALS& g = KitGlobals();
  AREA a = Clip(g.state).And({o.left, o.top, o.right + 1, o.bottom + 1});
  if (a.Empty()) return;
  std::vector<int>& widest = g.oval_spans;
  QuadrantSpans(o, widest);
  PAINT p = FillPaint(g);
  for (int y = a.top; y < a.bottom; ++y) {
    int py = RowOffset(o, y);
    if (py < 0 || widest[py] < 0) continue;
    Span(p, y, std::max(a.left, o.left_x - widest[py]),
         std::min(a.right, o.right_x + widest[py] + 1));
  }
  MarkDirty(a);
}

void KitFrameArc(const KIT_BOX& corners, int16_t start, int16_t sweep) {
  if (!kit_surface) return;
  OVAL o(corners);
  SECTOR s(o, start, sweep);
  OUTLINE out(KitGlobals(), o.left, o.top, o.right, o.bottom, false);
  if (out.Empty()) return;
  const AREA& reach = out.Reach();
  OvalPoints(o, [&](int x, int y, uint32_t i) {
    if (reach.Has(x, y) && s.Contains(x, y)) out.Point(x, y, i);
  });
}

void KitPaintArc(const KIT_BOX& corners, int16_t start, int16_t sweep) {
  if (!kit_surface) return;
  OVAL o(corners);
  SECTOR s(o, start, sweep);
  KIT_GLOBALS& g = KitGlobals();
  AREA a = Clip(g.state).And({o.left, o.top, o.right + 1, o.bottom + 1});
  if (a.Empty()) return;
  MASK& scratch = g.mask;
  scratch.Reset(a);
  std::vector<int>& widest = g.oval_spans;
  QuadrantSpans(o, widest);
  for (int y = a.top; y < a.bottom; ++y) {
    int py = RowOffset(o, y);
    if (py < 0 || widest[py] < 0) continue;
    int x0 = std::max(a.left, o.left_x - widest[py]);
    int x1 = std::min(a.right, o.right_x + widest[py] + 1);
    for (int x = x0; x < x1; ++x)
      if (s.Contains(x, y)) scratch.Set(x, y);
  }
  OvalPoints(o, [&](int x, int y, uint32_t) {
    if (a.Has(x, y) && s.Contains(x, y)) scratch.Set(x, y);
  });
  if (!s.full) {
    int from = sweep < 0 ? start + sweep : start, to = from + std::abs(int(sweep));
    for (int angle : {from, to}) {
      int ex, ey;
      PointAt(o, angle, ex, ey);
      LinePoints(o.left_x, o.top_y, ex, ey,
                 std::max(std::abs(ex - o.left_x), std::abs(ey - o.top_y)), a,
                 [&](int x, int y, int) { scratch.Set(x, y); });
    }
  }
  scratch.Flush(FillPaint(g));
  MarkDirty(a);
}

namespace {

// The smallest box holding every point, edges included; `count` is at least 1.
void PolygonBounds(const KIT_POINT* points, int16_t count, int& l, int& t, int& r, int& b) {
  l = r = points[0].x;
  t = b = points[0].y;
  for (int i = 1; i < count; ++i) {
    l = std::min<int>(l, points[i].x);
    r = std::max<int>(r, points[i].x);
    t = std::min<int>(t, points[i].y);
    b = std::max<int>(b, points[i].y);
  }
}

}  // namespace

void KitFramePoly(const KIT_POINT* points, int16_t count) {
  if (!kit_surface || !points || count <= 0) return;
  int l, t, r, b;
  PolygonBounds(points, count, l, t, r, b);
  OUTLINE out(KitGlobals(), l, t, r, b, true);
  if (out.Empty()) return;
  uint32_t index = 0;
  if (count == 1) {
    out.Line(points[0].x, points[0].y, points[0].x, points[0].y, true, index);
    return;
  }
  // Each edge leaves its end out: the next edge starts there, so every corner is drawn once.
  for (int i = 0; i < count; ++i) {
    const KIT_POINT& p = points[i];
    const KIT_POINT& q = points[(i + 1) % count];
    if (p.x == q.x && p.y == q.y) continue;
    out.Line(p.x, p.y, q.x, q.y, false, index);
  }
}

void KitPaintPoly(const KIT_POINT* points, int16_t count) {
  if (!kit_surface || !points || count <= 0) return;
  int l, t, r, b;
  PolygonBounds(points, count, l, t, r, b);
  KIT_GLOBALS& g = KitGlobals();
  AREA a = Clip(g.state).And({l, t, r + 1, b + 1});
  if (a.Empty()) return;
  MASK& scratch = g.mask;
  scratch.Reset(a);
  // Inside: pixel centres between pairs of edge crossings of the row's centre line.
  std::vector<double>& crossings = g.crossings;
  for (int y = a.top; y < a.bottom; ++y) {
    crossings.clear();
    double yc = y + 0.5;
    for (int i = 0; i < count; ++i) {
      const KIT_POINT& p = points[i];
      const KIT_POINT& q = points[(i + 1) % count];
      if (p.y == q.y) continue;
      double y0 = p.y, y1 = q.y;
      if ((yc >= y0 && yc < y1) || (yc >= y1 && yc < y0))
        crossings.push_back(p.x + (yc - y0) * (q.x - p.x) / (y1 - y0));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      double x0 = std::ceil(crossings[k] - 0.5), x1 = std::ceil(crossings[k + 1] - 0.5);
      x0 = std::max<double>(x0, a.left);
      x1 = std::min<double>(x1, a.right);
      if (x0 < x1) scratch.SetBox(int(x0), y, int(x1), y + 1);
    }
  }
  // The outline's own pixels, so that shapes sharing an edge meet without a gap.
  for (int i = 0; i < count; ++i) {
    const KIT_POINT& p = points[i];
    const KIT_POINT& q = points[(i + 1) % count];
    LinePoints(p.x, p.y, q.x, q.y, std::max(std::abs(q.x - p.x), std::abs(q.y - p.y)), a,
               [&](int x, int y, int) { scratch.Set(x, y); });
  }
  scratch.Flush(FillPaint(g));
  MarkDirty(a);
}

}  // namespace qor

#include "qor/kit/kit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "qor/kit/font.h"
#include "qor/kit/utf8.h"

namespace qor {

namespace {

// Patterns 0 to 31, eight rows each, most significant bit leftmost. 0 and 1 are plain; the
// low textures are the ones the library's schemes name (3 window backgrounds, 4 text areas,
// 24 the desktop); the rest give the pattern chooser a useful range.
constexpr uint8_t DEFAULT_PATTERNS[KIT_PATTERN_COUNT][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 0 background
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 1 solid
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // 2 half tone
    {0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF, 0x77},  // 3 fine grain
    {0xFF, 0xF7, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF},  // 4 paper
    {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00},  // 5 horizontal lines
    {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA},  // 6 vertical lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // 7 rising diagonals
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // 8 falling diagonals
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // 9 grid
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // 10 diagonal grid
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // 11 quarter tone
    {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF},  // 12 three-quarter tone
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // 13 sparse dots
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},  // 14 bricks
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // 15 wide horizontal lines
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},  // 16 wide vertical lines
    {0x0F, 0x1E, 0x3C, 0x78, 0xF0, 0xE1, 0xC3, 0x87},  // 17 wide rising diagonals
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // 18 wide falling diagonals
    {0x10, 0x28, 0x44, 0x82, 0x44, 0x28, 0x10, 0x00},  // 19 diamonds
    {0x80, 0x41, 0x22, 0x1C, 0x08, 0x14, 0x22, 0xC1},  // 20 scales
    {0xF8, 0x74, 0x22, 0x47, 0x8F, 0x17, 0x22, 0x71},  // 21 weave
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},  // 22 wide grid
    {0x00, 0x18, 0x3C, 0x7E, 0x7E, 0x3C, 0x18, 0x00},  // 23 large dots
    {0xEE, 0xDD, 0xFF, 0xFF, 0x77, 0xBB, 0xFF, 0xFF},  // 24 desktop: herringbone
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},  // 25 fine rising diagonals
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},  // 26 fine falling diagonals
    {0xFF, 0x81, 0xBD, 0xA5, 0xA5, 0xBD, 0x81, 0xFF},  // 27 squares
    {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00},  // 28 light dots
    {0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF},  // 29 dense dots
    {0xC3, 0x66, 0x3C, 0x18, 0xC3, 0x66, 0x3C, 0x18},  // 30 chevrons
    {0x18, 0x18, 0xFF, 0x18, 0x18, 0x00, 0x00, 0x00},  // 31 crosses
};

// Dash styles: which of every eight pixels along a line are drawn (most significant bit first).
constexpr uint8_t DASHES[KIT_DASH_COUNT] = {0xFF, 0xFC, 0xF0, 0xE4, 0xAA, 0x88, 0xCC, 0xEA};

constexpr uint8_t SOLID_ROWS[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

KIT_STATE state;
uint8_t patterns[KIT_PATTERN_COUNT][8];
KIT_FONT font;
uint32_t font_size = 0;
KIT_FONT fallbacks[KIT_MAX_FALLBACKS];
const uint8_t* fallback_images[KIT_MAX_FALLBACKS] = {};
int16_t fallback_count = 0;
bool patterns_ready = false;
bool mouse_started = false;

void EnsurePatterns() {
  if (patterns_ready) return;
  std::memcpy(patterns, DEFAULT_PATTERNS, sizeof patterns);
  patterns_ready = true;
}

// An area in surface pixels, right/bottom exclusive, in int so that no sum overflows.
struct AREA {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  bool Has(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  AREA And(const AREA& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
};

// The clip rectangle within the surface; empty when there is no surface.
AREA Clip() {
  if (!kit_surface) return {};
  AREA surface{0, 0, kit_surface->Width(), kit_surface->Height()};
  return surface.And({state.clip.left, state.clip.top, state.clip.right, state.clip.bottom});
}

void MarkDirty(const AREA& a) {
  if (kit_surface && !a.Empty()) kit_surface->MarkDirty(a.left, a.top, a.right, a.bottom);
}

// How pixels are written: two colours chosen per pixel by a pattern, under a raster operation.
struct PAINT {
  uint8_t pen, back;
  const uint8_t* rows;
  int16_t op;
};

PAINT FillPaint() {
  EnsurePatterns();
  return {state.pen_color, state.back_color, patterns[state.pen_pattern], state.raster_op};
}

// Single pixels are drawn in the plain pen colour, whatever the pattern.
PAINT PixelPaint() {
  return {state.pen_color, state.back_color, SOLID_ROWS, state.raster_op};
}

// Writes row y from x0 to x1 (exclusive); the caller has clipped both.
void Span(const PAINT& p, int y, int x0, int x1) {
  if (x1 <= x0) return;
  uint8_t* row = kit_surface->Row(int16_t(y));
  uint8_t bits = p.rows[y & 7];
  size_t n = size_t(x1 - x0);
  if (bits == 0xFF || bits == 0x00) {
    uint8_t c = bits ? p.pen : p.back;
    if (p.op == KIT_OP_XOR) {
      for (int x = x0; x < x1; ++x) row[x] ^= c;
    } else if (p.op == KIT_OP_REPLACE || bits) {
      std::memset(row + x0, c, n);
    }
    return;
  }
  uint8_t colors[8];
  for (int i = 0; i < 8; ++i) colors[i] = (bits & (0x80 >> i)) ? p.pen : p.back;
  switch (p.op) {
    case KIT_OP_XOR:
      for (int x = x0; x < x1; ++x) row[x] ^= colors[x & 7];
      break;
    case KIT_OP_TRANSPARENT:
      for (int x = x0; x < x1; ++x)
        if (bits & (0x80 >> (x & 7))) row[x] = p.pen;
      break;
    default:
      for (int x = x0; x < x1; ++x) row[x] = colors[x & 7];
      break;
  }
}

// Whether the paint writes every pixel in the pen colour: a solid pattern, not under xor.
bool SolidPaint(const PAINT& p) {
  uint64_t rows;
  std::memcpy(&rows, p.rows, sizeof rows);
  return rows == ~uint64_t{0} && p.op != KIT_OP_XOR;
}

// One column x from row y0 to y1 (exclusive), clipped by the caller: the frames' and bevels'
// upright edges, written down the column without a call per row.
void Column(const PAINT& p, int x, int y0, int y1) {
  if (y1 <= y0) return;
  const ptrdiff_t stride = kit_surface->Width();
  uint8_t* at = kit_surface->Row(int16_t(y0)) + x;
  if (SolidPaint(p)) {
    // The colour in a local: a byte store could alias the paint, which would be read again.
    const uint8_t pen = p.pen;
    int n = y1 - y0;
    for (; n >= 4; n -= 4, at += 4 * stride) {
      at[0] = pen;
      at[stride] = pen;
      at[2 * stride] = pen;
      at[3 * stride] = pen;
    }
    for (; n > 0; --n, at += stride) *at = pen;
    return;
  }
  const uint8_t bit = uint8_t(0x80 >> (x & 7));
  for (int y = y0; y < y1; ++y, at += stride) {
    const bool on = (p.rows[y & 7] & bit) != 0;
    const uint8_t c = on ? p.pen : p.back;
    if (p.op == KIT_OP_XOR)
      *at ^= c;
    else if (p.op == KIT_OP_REPLACE || on)
      *at = c;
  }
}

// Fills an area already clipped to the surface with a paint.
void FillArea(const PAINT& p, const AREA& a) {
  if (a.Empty()) return;
  const size_t n = size_t(a.right - a.left);
  if (n == 1) {
    Column(p, a.left, a.top, a.bottom);
    return;
  }
  if (SolidPaint(p)) {
    if (a.left == 0 && a.right == kit_surface->Width()) {
      // Whole rows lie end to end: one run of bytes.
      std::memset(kit_surface->Row(int16_t(a.top)), p.pen, n * size_t(a.bottom - a.top));
      return;
    }
    const ptrdiff_t stride = kit_surface->Width();
    const uint8_t pen = p.pen;
    uint8_t* row = kit_surface->Row(int16_t(a.top)) + a.left;
    for (int y = a.top; y < a.bottom; ++y, row += stride) std::memset(row, pen, n);
    return;
  }
  bool plain = true;
  for (int i = 0; i < 8; ++i) plain = plain && (p.rows[i] == 0xFF || p.rows[i] == 0x00);
  if (plain || p.op != KIT_OP_REPLACE || a.bottom - a.top < 8) {
    for (int y = a.top; y < a.bottom; ++y) Span(p, y, a.left, a.right);
    return;
  }
  // One row image per pattern row, then a copy per surface row.
  static std::vector<uint8_t> lines;
  lines.resize(8 * n);
  for (int r = 0; r < 8; ++r) {
    uint8_t* line = &lines[size_t(r) * n];
    for (size_t i = 0; i < 8 && i < n; ++i) {
      int x = a.left + int(i);
      line[i] = (p.rows[r] & (0x80 >> (x & 7))) ? p.pen : p.back;
    }
    for (size_t done = 8; done < n; done *= 2)
      std::memcpy(line + done, line, std::min(done, n - done));
  }
  for (int y = a.top; y < a.bottom; ++y)
    std::memcpy(kit_surface->Row(int16_t(y)) + a.left, &lines[size_t(y & 7) * n], n);
}

void Pixel(const PAINT& p, int x, int y) {
  uint8_t* at = kit_surface->Row(int16_t(y)) + x;
  bool on = p.rows[y & 7] & (0x80 >> (x & 7));
  uint8_t c = on ? p.pen : p.back;
  if (p.op == KIT_OP_XOR)
    *at ^= c;
  else if (p.op == KIT_OP_REPLACE || on)
    *at = c;
}

// A scratch coverage map over an area: shapes whose pixels may be reached more than once (thick
// pens, polygons, sectors) are marked here first and written once, so that xor stays its own
// inverse.
class MASK {
 public:
  void Reset(const AREA& a) {
    area = a;
    width = a.Empty() ? 0 : a.right - a.left;
    bits.assign(a.Empty() ? 0 : size_t(width) * size_t(a.bottom - a.top), 0);
  }
  const AREA& Area() const { return area; }
  void Set(int x, int y) {
    if (area.Has(x, y)) bits[size_t(y - area.top) * width + size_t(x - area.left)] = 1;
  }
  void SetBox(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, area.left);
    x1 = std::min(x1, area.right);
    y0 = std::max(y0, area.top);
    y1 = std::min(y1, area.bottom);
    if (x1 <= x0) return;
    for (int y = y0; y < y1; ++y)
      std::memset(&bits[size_t(y - area.top) * width + size_t(x0 - area.left)], 1, size_t(x1 - x0));
  }
  void Flush(const PAINT& p) {
    if (area.Empty()) return;
    for (int y = area.top; y < area.bottom; ++y) {
      const uint8_t* row = &bits[size_t(y - area.top) * width];
      int x = 0;
      while (x < width) {
        const void* hit = std::memchr(row + x, 1, size_t(width - x));
        if (!hit) break;
        int start = int(static_cast<const uint8_t*>(hit) - row);
        x = start;
        while (x < width && row[x]) ++x;
        Span(p, y, area.left + start, area.left + x);
      }
    }
  }

 private:
  AREA area;
  int width = 0;
  std::vector<uint8_t> bits;
};

MASK scratch;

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
  OUTLINE(int left, int top, int right, int bottom, bool may_repeat)
      : paint(FillPaint()),
        dash(DASHES[state.dash]),
        pen_w(state.pen_width),
        pen_h(state.pen_height) {
    clip = Clip();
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
    // Colour and whether it is written, by the position along the axis modulo 8: the pattern
    // row (or column) the line lies in, under the raster operation.
    uint8_t colors[8];
    bool writes[8];
    for (int k = 0; k < 8; ++k) {
      const bool on = across ? (paint.rows[at & 7] & (0x80 >> k)) != 0
                             : (paint.rows[k] & (0x80 >> (at & 7))) != 0;
      colors[k] = on ? paint.pen : paint.back;
      writes[k] = paint.op != KIT_OP_TRANSPARENT || on;
    }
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

// ---- Text ------------------------------------------------------------------------------------

bool Proportional() {
  return (state.face & KIT_FACE_PROPORTIONAL) != 0;
}

// The glyph of a code point: the font's own, else the first fallback's that has one (moved so
// that the baselines meet), else the font's default character. `advance` is the one to draw with.
KIT_GLYPH FindGlyph(char32_t code, bool prop) {
  KIT_GLYPH g;
  if (font.Find(code, g)) {
    if (!prop) g.advance = font.NominalWidth();
    return g;
  }
  for (int16_t i = 0; i < fallback_count; ++i) {
    if (!fallbacks[i].Find(code, g)) continue;
    g.y_offset = int16_t(font.Ascent() - fallbacks[i].Ascent());
    if (!prop) g.advance = fallbacks[i].NominalWidth();
    return g;
  }
  g = font.Glyph(code);
  if (!prop) g.advance = font.NominalWidth();
  return g;
}

int StringWidth(const char* text, size_t n) {
  int w = 0;
  bool prop = Proportional();
  char32_t code;
  for (size_t i = 0; i < n;) {
    i += Utf8Decode(text + i, n - i, code);
    w += FindGlyph(code, prop).advance;
  }
  return w;
}

// Draws the characters of text[0, n) with the cell of the first at (x, y).
void DrawGlyphs(const char* text, size_t n, int x, int y) {
  AREA clip = Clip();
  int height = font.Height();
  bool prop = Proportional();
  PAINT back{state.back_color, state.back_color, SOLID_ROWS, KIT_OP_REPLACE};
  uint8_t pen = state.pen_color;
  int16_t op = state.raster_op;
  int lo = x, hi = x;
  int row0 = std::max(y, clip.top), row1 = std::min(y + height, clip.bottom);
  char32_t code;
  for (size_t i = 0; i < n;) {
    i += Utf8Decode(text + i, n - i, code);
    KIT_GLYPH g = FindGlyph(code, prop);
    int advance = g.advance;
    if (op == KIT_OP_REPLACE) {
      for (int r = row0; r < row1; ++r)
        Span(back, r, std::max(x, clip.left), std::min(x + advance, clip.right));
    }
    int gx = x + g.x_offset;
    lo = std::min(lo, gx);
    hi = std::max({hi, x + advance, gx + g.width});
    int c0 = std::max(0, clip.left - gx), c1 = std::min<int>(g.width, clip.right - gx);
    // A fallback's rows may start lower or higher than the cell's; only the cell's rows show.
    const int top = y + g.y_offset;
    const int g0 = std::max(row0, top), g1 = std::min(row1, top + g.rows);
    if (g.bits && c0 < c1) {
      for (int r = g0; r < g1; ++r) {
        const uint8_t* bits = g.bits + size_t(r - top) * g.stride;
        uint8_t* dst = kit_surface->Row(int16_t(r));
        for (int c = c0; c < c1; ++c) {
          uint8_t byte = bits[c >> 3];
          if (!byte) {
            c |= 7;  // eight clear pixels at once
            continue;
          }
          if (!(byte & (0x80 >> (c & 7)))) continue;
          if (op == KIT_OP_XOR)
            dst[gx + c] ^= pen;
          else
            dst[gx + c] = pen;
        }
      }
    }
    x += advance;
  }
  MarkDirty(clip.And({lo, y, hi, y + height}));
}

// One row of KitDrawPixels: each byte's colour written (or xor-ed) unless it is KIT_SKIP_PIXEL.
// Eight bytes are taken at a time: icons are mostly opaque runs with a few holes.
void PixelRow(uint8_t* dst, const uint8_t* src, size_t n, bool xor_op) {
  static_assert(KIT_SKIP_PIXEL == 0xFF && KIT_MAX_COLOR == 0x0F, "the word masks below");
  constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL, HIGH = 0x8080808080808080ULL;
  constexpr uint64_t COLOR = 0x0F0F0F0F0F0F0F0FULL;
  size_t i = 0;
#if defined(__SSE2__)
  if (!xor_op && n >= 16) {
    // Sixteen at a time, the last block overlapping the one before: writing a pixel twice in
    // its own colour changes nothing under replace.
    const __m128i skip = _mm_set1_epi8(char(KIT_SKIP_PIXEL));
    const __m128i color = _mm_set1_epi8(char(KIT_MAX_COLOR));
    for (;;) {
      if (i + 16 > n) i = n - 16;
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      const __m128i hole = _mm_cmpeq_epi8(s, skip);
      if (_mm_movemask_epi8(hole) != 0xFFFF) {
        __m128i* at = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(hole, d),
                                          _mm_andnot_si128(hole, _mm_and_si128(s, color))));
      }
      if (i + 16 == n) return;
      i += 16;
    }
  }
#endif
  for (; i + 8 <= n; i += 8) {
    uint64_t s, d;
    std::memcpy(&s, src + i, 8);
    // The top bit of each byte of `shown` is set where the source byte is not 0xFF, that is
    // where ~s has a byte other than zero (exact: no carry crosses a byte).
    const uint64_t t = ~s;
    const uint64_t shown = (((t & LOW7) + LOW7) | t) & HIGH;
    if (!shown) continue;
    const uint64_t keep = (shown >> 7) * 0xFF;  // 0xFF in every shown byte
    const uint64_t c = s & COLOR & keep;
    std::memcpy(&d, dst + i, 8);
    d = xor_op ? d ^ c : (d & ~keep) | c;
    std::memcpy(dst + i, &d, 8);
  }
  for (; i < n; ++i) {
    if (src[i] == KIT_SKIP_PIXEL) continue;
    const uint8_t c = src[i] & KIT_MAX_COLOR;
    if (xor_op)
      dst[i] ^= c;
    else
      dst[i] = c;
  }
}

// Image header: offset of the stored part inside the box, then its size, four 16-bit words.
constexpr int IMAGE_HEADER = 8;

void PutWord(uint8_t* p, int v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
int GetWord(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}

// The part of a box that lies on the surface: what an image stores.
AREA ImageArea(const KIT_BOX& box) {
  if (!kit_surface) return {};
  AREA a = AREA{box.left, box.top, box.right, box.bottom}.And(
      {0, 0, kit_surface->Width(), kit_surface->Height()});
  return a.Empty() ? AREA{} : a;
}

}  // namespace

// ---- Start, limits, waits -------------------------------------------------------------------

void KitResetState() {
  state = KIT_STATE{};
  patterns_ready = false;
  EnsurePatterns();
  font.UseBuiltIn();
  font_size = 0;
  fallback_count = 0;
}

const KIT_STATE& KitState() {
  return state;
}

void KitSetDisplay(int16_t page) {
  // Our surface has one page and no text mode: entering graphics shows it whole again.
  if (page == KIT_GRAPHICS_PAGE0 && kit_surface) kit_surface->MarkAllDirty();
}

KIT_BOX KitScreenLimits() {
  if (!kit_surface) return {};
  return {0, 0, kit_surface->Width(), kit_surface->Height()};
}

int16_t KitMaxColor() {
  return KIT_MAX_COLOR;
}

void KitAspect(int16_t& x, int16_t& y) {
  // Square pixels at every size the surface offers.
  x = 100;
  y = 100;
}

void KitPresent() {
  if (kit_host) kit_host->Present();
}

namespace {
int64_t waited_ms = 0;
}  // namespace

void KitWait(int ms) {
  if (!kit_host || ms <= 0) return;
  waited_ms += ms;
  kit_host->Wait(ms);
}

int64_t KitWaitedMs() {
  return waited_ms;
}

// ---- State -----------------------------------------------------------------------------------

void KitPenColor(int16_t color) {
  state.pen_color = uint8_t(color & KIT_MAX_COLOR);
}
void KitBackColor(int16_t color) {
  state.back_color = uint8_t(color & KIT_MAX_COLOR);
}

void KitPenPattern(int16_t pattern) {
  if (pattern >= 0 && pattern < KIT_PATTERN_COUNT) state.pen_pattern = pattern;
}

void KitBackPattern(int16_t pattern) {
  if (pattern >= 0 && pattern < KIT_PATTERN_COUNT) state.back_pattern = pattern;
}

void KitDefinePattern(int16_t pattern, const uint8_t* rows) {
  if (!rows || pattern < KIT_FIRST_USER_PATTERN || pattern >= KIT_PATTERN_COUNT) return;
  EnsurePatterns();
  std::memcpy(patterns[pattern], rows, 8);
}

const uint8_t* KitPatternRows(int16_t pattern) {
  EnsurePatterns();
  if (pattern < 0 || pattern >= KIT_PATTERN_COUNT) pattern = KIT_PATTERN_SOLID;
  return patterns[pattern];
}

int16_t KitRasterOp(int16_t op) {
  int16_t previous = state.raster_op;
  if (op == KIT_OP_REPLACE || op == KIT_OP_XOR || op == KIT_OP_TRANSPARENT) state.raster_op = op;
  return previous;
}

void KitPenDash(int16_t dash) {
  if (dash >= 0 && dash < KIT_DASH_COUNT) state.dash = dash;
}

void KitPenSize(int16_t width, int16_t height) {
  state.pen_width = std::clamp<int16_t>(width, 1, KIT_MAX_PEN);
  state.pen_height = std::clamp<int16_t>(height, 1, KIT_MAX_PEN);
}

void KitClipRect(const KIT_BOX& box) {
  state.clip = box;
}

// ---- Lines and shapes ------------------------------------------------------------------------

void KitMoveTo(int16_t x, int16_t y) {
  state.pen = {x, y};
}

void KitLineTo(int16_t x, int16_t y) {
  int x1 = state.pen.x, y1 = state.pen.y;
  state.pen = {x, y};
  if (!kit_surface) return;
  if ((x1 == x || y1 == y) && state.dash == KIT_DASH_SOLID && state.pen_width == 1 &&
      state.pen_height == 1) {
    // A solid one-pixel line along an axis (bevels, frames, outlines) is a one-pixel-wide
    // area: the same pixels under every pattern and raster operation, without the walk.
    const AREA a = Clip().And({std::min<int>(x1, x), std::min<int>(y1, y), std::max<int>(x1, x) + 1,
                               std::max<int>(y1, y) + 1});
    if (a.Empty()) return;
    FillArea(FillPaint(), a);
    MarkDirty(a);
    return;
  }
  OUTLINE out(std::min<int>(x1, x), std::min<int>(y1, y), std::max<int>(x1, x),
              std::max<int>(y1, y), false);
  if (out.Empty()) return;
  uint32_t index = 0;
  out.Line(x1, y1, x, y, true, index);
}

int16_t KitSetPixel(int16_t x, int16_t y) {
  AREA clip = Clip();
  if (!clip.Has(x, y)) return 0;
  Pixel(PixelPaint(), x, y);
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
  OUTLINE out(l, t, r, b, false);
  if (out.Empty()) return;
  uint32_t index = 0;
  if (l == r || t == b) {
    out.Line(l, t, r, b, true, index);
    return;
  }
  if (state.dash == KIT_DASH_SOLID && state.pen_width == 1 && state.pen_height == 1) {
    // A solid one-pixel outline is two rows and two columns, each pixel once, as the round
    // below draws it.
    const PAINT p = FillPaint();
    const AREA clip = Clip();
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
  const AREA clip = Clip();
  PAINT a = FillPaint(), b = a;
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
  AREA a = Clip().And({box.left, box.top, box.right, box.bottom});
  if (a.Empty()) return;
  FillArea(FillPaint(), a);
  MarkDirty(a);
}

void KitFrameOval(const KIT_BOX& corners) {
  if (!kit_surface) return;
  OVAL o(corners);
  OUTLINE out(o.left, o.top, o.right, o.bottom, false);
  if (out.Empty()) return;
  const AREA& reach = out.Reach();
  OvalPoints(o, [&](int x, int y, uint32_t i) {
    if (reach.Has(x, y)) out.Point(x, y, i);
  });
}

void KitPaintOval(const KIT_BOX& corners) {
  if (!kit_surface) return;
  OVAL o(corners);
  AREA a = Clip().And({o.left, o.top, o.right + 1, o.bottom + 1});
  if (a.Empty()) return;
  static std::vector<int> widest;
  QuadrantSpans(o, widest);
  PAINT p = FillPaint();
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
  OUTLINE out(o.left, o.top, o.right, o.bottom, false);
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
  AREA a = Clip().And({o.left, o.top, o.right + 1, o.bottom + 1});
  if (a.Empty()) return;
  scratch.Reset(a);
  static std::vector<int> widest;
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
  scratch.Flush(FillPaint());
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
  OUTLINE out(l, t, r, b, true);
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
  AREA a = Clip().And({l, t, r + 1, b + 1});
  if (a.Empty()) return;
  scratch.Reset(a);
  // Inside: pixel centres between pairs of edge crossings of the row's centre line.
  static std::vector<double> crossings;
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
  scratch.Flush(FillPaint());
  MarkDirty(a);
}

// ---- Text ------------------------------------------------------------------------------------

int16_t KitSetFont(const uint8_t* image, uint32_t size) {
  if (image && font.Image() == image && font_size == size) return 1;
  font_size = 0;
  fallback_count = 0;
  if (!image) {
    font.UseBuiltIn();
    return 1;
  }
  if (!font.Open(image, size)) {
    font.UseBuiltIn();
    return 0;
  }
  font_size = size;
  return 1;
}

int16_t KitSetFallbackFonts(const uint8_t* const* images, const uint32_t* sizes, int16_t count) {
  count = std::clamp<int16_t>(count, 0, KIT_MAX_FALLBACKS);
  if (count == fallback_count && std::equal(images, images + count, fallback_images))
    return count;
  fallback_count = 0;
  for (int16_t i = 0; i < count; ++i) {
    if (!images[i] || !fallbacks[fallback_count].Open(images[i], sizes[i])) continue;
    fallback_images[fallback_count++] = images[i];
  }
  return fallback_count;
}

void KitTextFace(int16_t face) {
  state.face = face;
}

void KitTextAlign(int16_t horizontal, int16_t vertical) {
  state.align_x = horizontal;
  state.align_y = vertical;
}

int16_t KitFontHeight() {
  return font.Height();
}
int16_t KitFontWidth() {
  return font.NominalWidth();
}

void KitDrawChar(char32_t code) {
  char text[UTF8_MAX_BYTES + 1] = {};
  Utf8Encode(code, text);
  KitDrawString(text, 1);
}

void KitDrawString(const char* text, int32_t length) {
  size_t n = Utf8Bytes(text, length);
  if (n == 0) return;
  int width = StringWidth(text, n);
  int x = state.pen.x, y = state.pen.y;
  if (state.align_x == KIT_ALIGN_CENTER)
    x -= width / 2;
  else if (state.align_x == KIT_ALIGN_RIGHT)
    x -= width;
  if (state.align_y == KIT_ALIGN_BASELINE)
    y -= font.Ascent();
  else if (state.align_y == KIT_ALIGN_BOTTOM)
    y -= font.Height();
  else if (state.align_y == KIT_ALIGN_MIDDLE)
    y -= font.Height() / 2;
  state.pen.x = int16_t(state.pen.x + width);
  if (kit_surface) DrawGlyphs(text, n, x, y);
}

int16_t KitCharWidth(char32_t code) {
  return FindGlyph(code, Proportional()).advance;
}

int16_t KitStringWidth(const char* text, int32_t length) {
  return int16_t(std::min(StringWidth(text, Utf8Bytes(text, length)), int(INT16_MAX)));
}

// ---- Images, scrolling, copies ---------------------------------------------------------------

int32_t KitImageSize(const KIT_BOX& box) {
  AREA a = ImageArea(box);
  return IMAGE_HEADER + int32_t(a.right - a.left) * (a.bottom - a.top);
}

void KitReadImage(const KIT_BOX& box, uint8_t* buffer) {
  if (!buffer) return;
  AREA a = ImageArea(box);
  int w = a.right - a.left, h = a.bottom - a.top;
  PutWord(buffer, a.Empty() ? 0 : a.left - box.left);
  PutWord(buffer + 2, a.Empty() ? 0 : a.top - box.top);
  PutWord(buffer + 4, w);
  PutWord(buffer + 6, h);
  for (int y = 0; y < h; ++y)
    std::memcpy(buffer + IMAGE_HEADER + size_t(y) * w,
                kit_surface->Row(int16_t(a.top + y)) + a.left, size_t(w));
}

void KitWriteImage(const KIT_BOX& box, const uint8_t* buffer) {
  if (!buffer || !kit_surface) return;
  int left = box.left + int16_t(GetWord(buffer)), top = box.top + int16_t(GetWord(buffer + 2));
  int w = GetWord(buffer + 4), h = GetWord(buffer + 6);
  AREA a =
      Clip().And({box.left, box.top, box.right, box.bottom}).And({left, top, left + w, top + h});
  if (a.Empty()) return;
  int op = state.raster_op;
  for (int y = a.top; y < a.bottom; ++y) {
    const uint8_t* src = buffer + IMAGE_HEADER + size_t(y - top) * w + (a.left - left);
    uint8_t* dst = kit_surface->Row(int16_t(y)) + a.left;
    size_t n = size_t(a.right - a.left);
    if (op == KIT_OP_XOR) {
      for (size_t i = 0; i < n; ++i) dst[i] ^= src[i];
    } else if (op == KIT_OP_TRANSPARENT) {
      // Colour 0 is the image's background here.
      for (size_t i = 0; i < n; ++i)
        if (src[i]) dst[i] = src[i];
    } else {
      std::memcpy(dst, src, n);
    }
  }
  MarkDirty(a);
}

void KitDrawPixels(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* pixels) {
  if (!pixels || width <= 0 || height <= 0) return;
  AREA a = Clip().And({x, y, x + width, y + height});
  if (a.Empty()) return;
  // Pixels are drawn in their own colour whatever the pattern, so transparent writes them as
  // replace does.
  const bool xor_op = state.raster_op == KIT_OP_XOR;
  const size_t n = size_t(a.right - a.left);
  for (int row = a.top; row < a.bottom; ++row)
    PixelRow(kit_surface->Row(int16_t(row)) + a.left,
             pixels + size_t(row - y) * size_t(width) + size_t(a.left - x), n, xor_op);
  MarkDirty(a);
}

void KitScrollRect(const KIT_BOX& box, int16_t dx, int16_t dy) {
  AREA a = Clip().And({box.left, box.top, box.right, box.bottom});
  if (a.Empty()) return;
  EnsurePatterns();
  PAINT fill{state.pen_color, state.back_color, patterns[state.back_pattern], KIT_OP_REPLACE};
  int h = a.bottom - a.top;
  // Columns of a row that receive moved pixels.
  int keep0 = std::max(a.left, a.left + dx), keep1 = std::min(a.right, a.right + dx);
  for (int k = 0; k < h; ++k) {
    // Rows moving down are done from the bottom so that no source is overwritten first.
    int y = dy > 0 ? a.bottom - 1 - k : a.top + k;
    int sy = y - dy;
    if (sy < a.top || sy >= a.bottom || keep0 >= keep1) {
      Span(fill, y, a.left, a.right);
      continue;
    }
    uint8_t* row = kit_surface->Row(int16_t(y));
    std::memmove(row + keep0, kit_surface->Row(int16_t(sy)) + keep0 - dx, size_t(keep1 - keep0));
    Span(fill, y, a.left, keep0);
    Span(fill, y, keep1, a.right);
  }
  MarkDirty(a);
}

void KitCopyRect(const KIT_BOX& from, const KIT_BOX& to) {
  if (!kit_surface) return;
  int w = from.right - from.left, h = from.bottom - from.top;
  if (w <= 0 || h <= 0) return;
  AREA a = Clip().And({to.left, to.top, to.left + w, to.top + h});
  if (a.Empty()) return;
  int sx = from.left - to.left, sy = from.top - to.top;
  // Through a copy: the two areas may overlap in any direction.
  static std::vector<uint8_t> copy;
  int cw = a.right - a.left, ch = a.bottom - a.top;
  copy.assign(size_t(cw) * ch, 0);
  AREA surface{0, 0, kit_surface->Width(), kit_surface->Height()};
  // A destination whose source lies off the surface (a window that stuck out past an edge)
  // gets 0 there; with no source at all, nothing is read.
  AREA src = surface.And({a.left + sx, a.top + sy, a.right + sx, a.bottom + sy});
  for (int y = src.top; !src.Empty() && y < src.bottom; ++y)
    std::memcpy(&copy[size_t(y - sy - a.top) * cw + (src.left - sx - a.left)],
                kit_surface->Row(int16_t(y)) + src.left, size_t(src.right - src.left));
  for (int y = a.top; y < a.bottom; ++y)
    std::memcpy(kit_surface->Row(int16_t(y)) + a.left, &copy[size_t(y - a.top) * cw], size_t(cw));
  MarkDirty(a);
}

// ---- Mouse -----------------------------------------------------------------------------------

int16_t KitMouseStart(int16_t driver) {
  mouse_started = driver >= 1;
  kit_mouse.first_change = kit_mouse.change_count = 0;
  return mouse_started ? 0 : -1;
}

void KitMouseStop() {
  mouse_started = false;
  kit_mouse.shown = 0;
  kit_mouse.protect_active = false;
}

void KitMouseTrack(int16_t on) {
  if (!on) kit_mouse.shown = 0;
}

void KitMouseRead(int16_t& x, int16_t& y, uint16_t& buttons) {
  x = kit_mouse.x;
  y = kit_mouse.y;
  buttons = kit_mouse.buttons;
}

void KitMouseButtonsChanged() {
  KIT_MOUSE_STATE& m = kit_mouse;
  if (m.change_count >= KIT_MOUSE_STATE::CHANGES) return;
  m.changes[(m.first_change + m.change_count) % KIT_MOUSE_STATE::CHANGES] = {m.x, m.y, m.buttons};
  ++m.change_count;
}

bool KitMouseTakeChange(int16_t& x, int16_t& y, uint16_t& buttons) {
  KIT_MOUSE_STATE& m = kit_mouse;
  if (m.change_count <= 0) return false;
  const KIT_MOUSE_STATE::CHANGE& c = m.changes[m.first_change];
  x = c.x;
  y = c.y;
  buttons = c.buttons;
  m.first_change = (m.first_change + 1) % KIT_MOUSE_STATE::CHANGES;
  --m.change_count;
  return true;
}

void KitShowPointer(int16_t show) {
  kit_mouse.shown = show == 1 ? 1 : 0;
}

void KitProtectRect(const KIT_BOX* box) {
  if (!box) {
    kit_mouse.protect_active = false;
    return;
  }
  // Corners in any order; the corner pixels themselves are inside.
  kit_mouse.protect = {std::min(box->left, box->right), std::min(box->top, box->bottom),
                       int16_t(std::min(std::max(box->left, box->right) + 1, INT16_MAX)),
                       int16_t(std::min(std::max(box->top, box->bottom) + 1, INT16_MAX))};
  kit_mouse.protect_active = true;
}

}  // namespace qor

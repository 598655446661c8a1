#pragma once
// What the kit's own files share and programs do not use: the kit's state in one struct, and the
// pixel writers every primitive draws with.
//
// Everything in the kit that changes at run time lives in KIT_GLOBALS, reached through
// KitGlobals(), and KitReset puts it back as a fresh process has it. The surface, the host and
// the mouse state (qor/kit/surface.h) are the backends' and stay outside.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "qor/kit/font.h"
#include "qor/kit/kit.h"
#include "qor/kit/surface.h"

namespace qor::kit_internal {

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

// How pixels are written: two colours chosen per pixel by a pattern, under a raster operation.
struct PAINT {
  uint8_t pen, back;
  const uint8_t* rows;
  int16_t op;
};

// Dash styles: which of every eight pixels along a line are drawn (most significant bit first).
inline constexpr uint8_t DASHES[KIT_DASH_COUNT] = {0xFF, 0xFC, 0xF0, 0xE4, 0xAA, 0x88, 0xCC, 0xEA};

inline constexpr uint8_t SOLID_ROWS[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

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
  // Writes every marked pixel with the paint, a span per run.
  void Flush(const PAINT& p);

 private:
  AREA area;
  int width = 0;
  std::vector<uint8_t> bits;
};

// The kit's whole run-time state. A value-initialised one is what a fresh process starts with.
struct KIT_GLOBALS {
  KIT_STATE state;
  uint8_t patterns[KIT_PATTERN_COUNT][8] = {};
  bool patterns_ready = false;  // the patterns are filled in from the defaults on first use
  KIT_FONT font;                // the built-in font until one is selected
  uint32_t font_size = 0;
  KIT_FONT fallbacks[KIT_MAX_FALLBACKS];
  const uint8_t* fallback_images[KIT_MAX_FALLBACKS] = {};
  int16_t fallback_count = 0;
  bool mouse_started = false;
  int64_t waited_ms = 0;  // what KitWait has let pass
  // Scratch kept between calls so that drawing does not allocate each time: the coverage map,
  // the pattern rows of a fill, an ellipse's half-spans, a polygon row's crossings, a copy.
  MASK mask;
  std::vector<uint8_t> pattern_lines;
  std::vector<int> oval_spans;
  std::vector<double> crossings;
  std::vector<uint8_t> copy;
};

KIT_GLOBALS& KitGlobals();

// Fills in the default patterns on first use.
void EnsurePatterns(KIT_GLOBALS& g);

// The clip rectangle within the surface; empty when there is no surface.
inline AREA Clip(const KIT_STATE& s) {
  if (!kit_surface) return {};
  AREA surface{0, 0, kit_surface->Width(), kit_surface->Height()};
  return surface.And({s.clip.left, s.clip.top, s.clip.right, s.clip.bottom});
}

inline void MarkDirty(const AREA& a) {
  if (kit_surface && !a.Empty()) kit_surface->MarkDirty(a.left, a.top, a.right, a.bottom);
}

// Areas are drawn with the pen pattern.
inline PAINT FillPaint(KIT_GLOBALS& g) {
  EnsurePatterns(g);
  const KIT_STATE& s = g.state;
  return {s.pen_color, s.back_color, g.patterns[s.pen_pattern], s.raster_op};
}

// Single pixels are drawn in the plain pen colour, whatever the pattern.
inline PAINT PixelPaint(const KIT_STATE& s) {
  return {s.pen_color, s.back_color, SOLID_ROWS, s.raster_op};
}

// Whether the paint writes every pixel in the pen colour: a solid pattern, not under xor.
inline bool SolidPaint(const PAINT& p) {
  uint64_t rows;
  std::memcpy(&rows, p.rows, sizeof rows);
  return rows == ~uint64_t{0} && p.op != KIT_OP_XOR;
}

inline void Pixel(const PAINT& p, int x, int y) {
  uint8_t* at = kit_surface->Row(int16_t(y)) + x;
  bool on = p.rows[y & 7] & (0x80 >> (x & 7));
  uint8_t c = on ? p.pen : p.back;
  if (p.op == KIT_OP_XOR)
    *at ^= c;
  else if (p.op == KIT_OP_REPLACE || on)
    *at = c;
}

// Writes row y from x0 to x1 (exclusive); the caller has clipped both.
void Span(const PAINT& p, int y, int x0, int x1);
// One column x from row y0 to y1 (exclusive), clipped by the caller.
void Column(const PAINT& p, int x, int y0, int y1);
// Fills an area already clipped to the surface with a paint.
void FillArea(const PAINT& p, const AREA& a);

}  // namespace qor::kit_internal

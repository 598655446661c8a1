#pragma once
// gRECT: the rectangle record every window object keeps its position in.

#include <cstdint>
#include <ostream>

namespace qor {

struct gRECT {
  int16_t left, top, right, bottom;

  gRECT& Set(int16_t l, int16_t t, int16_t r, int16_t b);
  static gRECT FromCorners(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
  // Negative right or bottom is the size form and stays untouched until translation.
  gRECT Offset(int16_t dx, int16_t dy);
  gRECT OffsetX(int16_t dx);
  gRECT OffsetY(int16_t dy);
  // All four edges, whatever their sign: an attached object's rectangle is absolute, and one
  // that sticks out past the screen's top or left edge has negative right or bottom.
  gRECT Move(int16_t dx, int16_t dy);
  gRECT Inflate(int16_t n) const;
  gRECT Inset(int16_t n) const;
  bool operator==(const gRECT& o) const = default;
  gRECT Translate(int16_t x, int16_t y);
  gRECT Translate(const gRECT& origin) { return Translate(origin.left, origin.top); }
  int16_t Overlaps(const gRECT& other) const;
  int16_t Contains(int16_t x, int16_t y) const;
  int16_t Contains(const gRECT& point) const { return Contains(point.left, point.top); }
  int16_t Inside(const gRECT& other) const;
  int16_t Width() const { return int16_t(right - left); }
  int16_t Height() const { return int16_t(bottom - top); }
  gRECT Centre(const gRECT& container, int16_t w, int16_t h);
  static int16_t Subtract(const gRECT& a, const gRECT& b, gRECT out[4]);
  static gRECT Intersect(const gRECT& a, const gRECT& b);
  // The smallest rectangle that holds both.
  static gRECT Span(const gRECT& a, const gRECT& b);
};

std::ostream& operator<<(std::ostream& os, const gRECT& r);

}  // namespace qor

/*
 * Implements gRECT's geometry: shifting, growing and shrinking, hit tests, and the set operations
 * Subtract, Intersect and Span that split and combine areas. Offset and Translate read a negative
 * right or bottom as a size rather than an edge, while Move shifts all four edges regardless of
 * sign.
 */
#include "qor/core/rect.h"

#include <algorithm>

namespace qor {

gRECT& gRECT::Set(int16_t l, int16_t t, int16_t r, int16_t b) {
  left = l;
  top = t;
  right = r;
  bottom = b;
  return *this;
}

gRECT gRECT::FromCorners(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

gRECT gRECT::OffsetX(int16_t dx) {
  left = int16_t(left + dx);
  if (right >= 0) right = int16_t(right + dx);
  return *this;
}

gRECT gRECT::OffsetY(int16_t dy) {
  top = int16_t(top + dy);
  if (bottom >= 0) bottom = int16_t(bottom + dy);
  return *this;
}

gRECT gRECT::Offset(int16_t dx, int16_t dy) {
  OffsetX(dx);
  return OffsetY(dy);
}

gRECT gRECT::Move(int16_t dx, int16_t dy) {
  left = int16_t(left + dx);
  right = int16_t(right + dx);
  top = int16_t(top + dy);
  bottom = int16_t(bottom + dy);
  return *this;
}

gRECT gRECT::Inflate(int16_t n) const {
  return {int16_t(left - n), int16_t(top - n), int16_t(right + n), int16_t(bottom + n)};
}

gRECT gRECT::Inset(int16_t n) const {
  return {int16_t(left + n), int16_t(top + n), int16_t(right - n), int16_t(bottom - n)};
}

gRECT gRECT::Translate(int16_t x, int16_t y) {
  left = int16_t(left + x);
  top = int16_t(top + y);
  // A negative right is a width: left 5 and right -30 translated by x 5 become left 10 and right
  // 10 - (-30) = 40.
  right = right < 0 ? int16_t(left - right) : int16_t(right + x);
  bottom = bottom < 0 ? int16_t(top - bottom) : int16_t(bottom + y);
  return *this;
}

// One axis of Overlaps: spans that only touch do not overlap.
static bool SpansOverlap(int16_t a0, int16_t a1, int16_t b0, int16_t b1) {
  // True when a's start lies in b, a's end lies in b, or a covers b; a = [0, 10] and b = [10, 20]
  // fail all three.
  return (b0 <= a0 && a0 < b1) || (b0 < a1 && a1 <= b1) || (a0 <= b0 && a1 >= b1);
}

int16_t gRECT::Overlaps(const gRECT& b) const {
  return SpansOverlap(left, right, b.left, b.right) && SpansOverlap(top, bottom, b.top, b.bottom);
}

int16_t gRECT::Contains(int16_t x, int16_t y) const {
  return left <= x && x <= right && top <= y && y <= bottom;
}

int16_t gRECT::Inside(const gRECT& o) const {
  return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
}

gRECT gRECT::Centre(const gRECT& c, int16_t w, int16_t h) {
  // The free space is split evenly: a container 100 wide and w 40 put left at the container's left
  // + 30.
  left = int16_t(c.left + int16_t(c.Width() - w) / 2);
  top = int16_t(c.top + int16_t(c.Height() - h) / 2);
  right = int16_t(left + w);
  bottom = int16_t(top + h);
  return *this;
}

// Peels off up to four strips (left, top, right, bottom), trimming `r` after each so they never
// overlap; `out` needs room for four. a {0,0,100,100} minus b {20,20,50,50} yields {0,0,20,100},
// {20,0,100,20}, {50,20,100,100} and {20,50,50,100}. If b covers a, the result is 0.
int16_t gRECT::Subtract(const gRECT& a, const gRECT& b, gRECT out[4]) {
  if (!a.Overlaps(b)) {
    out[0] = a;
    return 1;
  }
  int16_t n = 0;
  gRECT r = a;
  if (b.left > r.left) {
    out[n++] = {r.left, r.top, b.left, r.bottom};
    r.left = b.left;
  }
  if (b.top > r.top) {
    out[n++] = {r.left, r.top, r.right, b.top};
    r.top = b.top;
  }
  if (b.right < r.right) {
    out[n++] = {b.right, r.top, r.right, r.bottom};
    r.right = b.right;
  }
  if (b.bottom < r.bottom) out[n++] = {r.left, b.bottom, r.right, r.bottom};
  return n;
}

gRECT gRECT::Span(const gRECT& a, const gRECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

gRECT gRECT::Intersect(const gRECT& a, const gRECT& b) {
  gRECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
  // An axis with no overlap collapses to 0..0, so Width or Height comes out 0.
  if (r.left > r.right) r.left = r.right = 0;
  if (r.top > r.bottom) r.top = r.bottom = 0;
  return r;
}

std::ostream& operator<<(std::ostream& os, const gRECT& r) {
  return os << '{' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '}';
}

}  // namespace qor

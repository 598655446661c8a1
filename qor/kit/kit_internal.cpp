/*
 * Writes a paint's pixels into the surface. Span covers part of one row, Column part of one
 * column, and FillArea picks the cheapest writer for a clipped area. MASK::Flush turns a coverage
 * map into spans. Pattern bits follow surface coordinates, row y & 7 and bit 0x80 >> (x & 7), so
 * fills that meet line up.
 */
#include "qor/kit/kit_internal.h"

namespace qor::kit_internal {

void Span(const PAINT& p, int y, int x0, int x1) {
  if (x1 <= x0) return;
  uint8_t* row = kit_surface->Row(int16_t(y));
  uint8_t bits = p.rows[y & 7];
  size_t n = size_t(x1 - x0);
  // An all-ones or all-zero row gives one colour for the whole span. A zero row under any
  // operation other than xor or replace writes nothing.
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
  // The colour for pixel x is colors[x & 7]; for example x = 10 uses bit 0x20 of the row.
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

// The frames' and bevels' upright edges, written down the column without a call per row.
void Column(const PAINT& p, int x, int y0, int y1) {
  if (y1 <= y0) return;
  const ptrdiff_t stride = kit_surface->Width();
  uint8_t* at = kit_surface->Row(int16_t(y0)) + x;
  // A solid paint means the same byte for every row, so the pattern is skipped and four rows are
  // written per step.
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

namespace {

void FillSolid(const PAINT& p, const AREA& a) {
  const size_t n = size_t(a.right - a.left);
  // Relies on a row's stride being the surface width, as Column assumes, so full-width rows are
  // contiguous.
  if (a.left == 0 && a.right == kit_surface->Width()) {
    // Whole rows lie end to end: one run of bytes.
    std::memset(kit_surface->Row(int16_t(a.top)), p.pen, n * size_t(a.bottom - a.top));
    return;
  }
  const ptrdiff_t stride = kit_surface->Width();
  const uint8_t pen = p.pen;
  uint8_t* row = kit_surface->Row(int16_t(a.top)) + a.left;
  for (int y = a.top; y < a.bottom; ++y, row += stride) std::memset(row, pen, n);
}

// A patterned area under replace: one row image per pattern row, then a copy per surface row.
void FillPatterned(const PAINT& p, const AREA& a) {
  const size_t n = size_t(a.right - a.left);
  std::vector<uint8_t>& lines = KitGlobals().pattern_lines;
  // Eight row images of n bytes each, kept in shared scratch so later fills reuse the memory.
  lines.resize(8 * n);
  for (int r = 0; r < 8; ++r) {
    uint8_t* line = &lines[size_t(r) * n];
    // Only the first eight pixels are computed; `i < n` stops short for areas narrower than eight.
    for (size_t i = 0; i < 8 && i < n; ++i) {
      int x = a.left + int(i);
      line[i] = (p.rows[r] & (0x80 >> (x & 7))) ? p.pen : p.back;
    }
    // Doubling copies keep the x & 7 phase because every offset is a multiple of eight. For n =
    // 20, eight bytes are copied to 8, then four to 16.
    for (size_t done = 8; done < n; done *= 2)
      std::memcpy(line + done, line, std::min(done, n - done));
  }
  for (int y = a.top; y < a.bottom; ++y)
    std::memcpy(kit_surface->Row(int16_t(y)) + a.left, &lines[size_t(y & 7) * n], n);
}

}  // namespace

void FillArea(const PAINT& p, const AREA& a) {
  if (a.Empty()) return;
  // A one-pixel-wide area goes to Column, which walks down the stride.
  if (a.right - a.left == 1) {
    Column(p, a.left, a.top, a.bottom);
    return;
  }
  if (SolidPaint(p)) {
    FillSolid(p, a);
    return;
  }
  bool plain = true;
  for (int i = 0; i < 8; ++i) plain = plain && (p.rows[i] == 0xFF || p.rows[i] == 0x00);
  // Row images only pay off for a mixed pattern under replace with at least eight rows. Every
  // other case gets one span per row.
  if (plain || p.op != KIT_OP_REPLACE || a.bottom - a.top < 8) {
    for (int y = a.top; y < a.bottom; ++y) Span(p, y, a.left, a.right);
    return;
  }
  FillPatterned(p, a);
}

void MASK::Flush(const PAINT& p) {
  if (area.Empty()) return;
  for (int y = area.top; y < area.bottom; ++y) {
    const uint8_t* row = &bits[size_t(y - area.top) * width];
    int x = 0;
    while (x < width) {
      // Marked bytes are exactly 1, as MASK::Set and SetBox store them, so memchr finds the start
      // of the next run.
      const void* hit = std::memchr(row + x, 1, size_t(width - x));
      if (!hit) break;
      int start = int(static_cast<const uint8_t*>(hit) - row);
      x = start;
      while (x < width && row[x]) ++x;
      Span(p, y, area.left + start, area.left + x);
    }
  }
}

}  // namespace qor::kit_internal

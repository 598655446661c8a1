#include "qor/kit/kit_images.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "qor/kit/kit_internal.h"

namespace qor {

using namespace kit_internal;

namespace {

#if defined(__SSE2__)
// PixelRow under replace for rows of at least 16 pixels, sixteen at a time, the last block
// overlapping the one before: writing a pixel twice in its own colour changes nothing.
void PixelRowWide(uint8_t* dst, const uint8_t* src, size_t n) {
  const __m128i skip = _mm_set1_epi8(char(KIT_SKIP_PIXEL));
  const __m128i color = _mm_set1_epi8(char(KIT_MAX_COLOR));
  for (size_t i = 0;; i += 16) {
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
  }
}
#endif

// One row of KitDrawPixels: each byte's colour written (or xor-ed) unless it is KIT_SKIP_PIXEL.
// Eight bytes are taken at a time: icons are mostly opaque runs with a few holes.
void PixelRow(uint8_t* dst, const uint8_t* src, size_t n, bool xor_op) {
  static_assert(KIT_SKIP_PIXEL == 0xFF && KIT_MAX_COLOR == 0x0F, "the word masks below");
  constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL, HIGH = 0x8080808080808080ULL;
  constexpr uint64_t COLOR = 0x0F0F0F0F0F0F0F0FULL;
#if defined(__SSE2__)
  if (!xor_op && n >= 16) {
    PixelRowWide(dst, src, n);
    return;
  }
#endif
  size_t i = 0;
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
  const KIT_STATE& state = KitGlobals().state;
  AREA a = Clip(state)
               .And({box.left, box.top, box.right, box.bottom})
               .And({left, top, left + w, top + h});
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
  const KIT_STATE& state = KitGlobals().state;
  AREA a = Clip(state).And({x, y, x + width, y + height});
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
  KIT_GLOBALS& g = KitGlobals();
  const KIT_STATE& state = g.state;
  AREA a = Clip(state).And({box.left, box.top, box.right, box.bottom});
  if (a.Empty()) return;
  EnsurePatterns(g);
  PAINT fill{state.pen_color, state.back_color, g.patterns[state.back_pattern], KIT_OP_REPLACE};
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
  KIT_GLOBALS& g = KitGlobals();
  AREA a = Clip(g.state).And({to.left, to.top, to.left + w, to.top + h});
  if (a.Empty()) return;
  int sx = from.left - to.left, sy = from.top - to.top;
  // Through a copy: the two areas may overlap in any direction.
  std::vector<uint8_t>& copy = g.copy;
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

}  // namespace qor

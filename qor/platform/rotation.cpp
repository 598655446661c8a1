#include "qor/platform/rotation.h"

#include <algorithm>
#include <cstddef>

#include "qor/platform/host_state.h"
#include "qor/platform/palette_convert.h"
#include "qor/platform/sdl_backend.h"

namespace qor {

namespace {

// The panel pixel of logical pixel (x, y).
inline void ToPanel(int16_t rotation, int w, int h, int x, int y, int& px, int& py) {
  switch (rotation) {
    case 90:
      px = h - 1 - y, py = x;
      break;
    case 180:
      px = w - 1 - x, py = h - 1 - y;
      break;
    case 270:
      px = y, py = w - 1 - x;
      break;
    default:
      px = x, py = y;
      break;
  }
}

// Calls put(panel_x, panel_y, index) for every pixel of a part of the surface, one at a time.
template <typename PUT>
void TurnPixels(const KIT_SURFACE& surface, int left, int top, int right, int bottom,
                int16_t rotation, PUT put) {
  const int w = surface.Width(), h = surface.Height();
  for (int y = top; y < bottom; ++y) {
    const uint8_t* row = surface.Row(int16_t(y));
    for (int x = left; x < right; ++x) {
      int px, py;
      ToPanel(rotation, w, h, x, y, px, py);
      put(px, py, row[x]);
    }
  }
}

#if defined(QOR_HAVE_SSSE3_PATH)
// Transposes a 16 x 16 block of bytes held as 16 rows: r[k] becomes the block's column k.
__attribute__((target("ssse3"))) inline void Transpose16(__m128i r[16]) {
  __m128i a[16], b[16];
  for (int i = 0; i < 8; ++i) {
    a[2 * i] = _mm_unpacklo_epi8(r[2 * i], r[2 * i + 1]);
    a[2 * i + 1] = _mm_unpackhi_epi8(r[2 * i], r[2 * i + 1]);
  }
  for (int g = 0; g < 16; g += 4) {
    b[g] = _mm_unpacklo_epi16(a[g], a[g + 2]);
    b[g + 1] = _mm_unpackhi_epi16(a[g], a[g + 2]);
    b[g + 2] = _mm_unpacklo_epi16(a[g + 1], a[g + 3]);
    b[g + 3] = _mm_unpackhi_epi16(a[g + 1], a[g + 3]);
  }
  for (int g = 0; g < 16; g += 8) {
    for (int k = 0; k < 4; ++k) {
      a[g + 2 * k] = _mm_unpacklo_epi32(b[g + k], b[g + k + 4]);
      a[g + 2 * k + 1] = _mm_unpackhi_epi32(b[g + k], b[g + k + 4]);
    }
  }
  for (int k = 0; k < 8; ++k) {
    r[2 * k] = _mm_unpacklo_epi64(a[k], a[k + 8]);
    r[2 * k + 1] = _mm_unpackhi_epi64(a[k], a[k + 8]);
  }
}

// A quarter turn of the part's whole 16 x 16 blocks: each block is transposed in registers and
// its 16 panel-row pieces handed to store(panel_x, panel_y, indexes). Returns the right and
// bottom edges of what it turned; the caller turns the strips left over pixel by pixel.
template <typename STORE>
__attribute__((target("ssse3"))) void TurnBlocks(const KIT_SURFACE& surface, int left, int top,
                                                 int right, int bottom, int16_t rotation,
                                                 STORE store, int& done_right, int& done_bottom) {
  const int w = surface.Width(), h = surface.Height();
  done_right = left + ((right - left) & ~15);
  done_bottom = top + ((bottom - top) & ~15);
  const bool up = rotation == 90;  // a panel row runs up the surface: rows are taken bottom first
  // Block columns outside, so that each block fills the panel's rows right after the one before.
  for (int bx = left; bx < done_right; bx += 16) {
    for (int by = top; by < done_bottom; by += 16) {
      __m128i r[16];
      for (int i = 0; i < 16; ++i) {
        const int y = up ? by + 15 - i : by + i;
        r[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(surface.Row(int16_t(y)) + bx));
      }
      Transpose16(r);
      const int px = up ? h - 1 - (by + 15) : by;
      for (int k = 0; k < 16; ++k) store(px, up ? bx + k : w - 1 - (bx + k), r[k]);
    }
  }
}
#endif

// The part of the box (clipped to the surface) a quarter turn leaves for TurnPixels: the strips
// right of and below the whole blocks.
template <typename PUT>
void TurnStrips(const KIT_SURFACE& surface, int left, int top, int right, int bottom,
                int done_right, int done_bottom, int16_t rotation, PUT put) {
  if (done_right == left || done_bottom == top) {
    TurnPixels(surface, left, top, right, bottom, rotation, put);
    return;
  }
  TurnPixels(surface, done_right, top, right, bottom, rotation, put);
  TurnPixels(surface, left, done_bottom, done_right, bottom, rotation, put);
}

struct CLIPPED {
  int left, top, right, bottom;
  bool Empty() const { return right <= left || bottom <= top; }
};

CLIPPED Clip(const KIT_SURFACE& surface, const KIT_BOX& box) {
  return {std::max<int>(box.left, 0), std::max<int>(box.top, 0),
          std::min<int>(box.right, surface.Width()), std::min<int>(box.bottom, surface.Height())};
}

}  // namespace

int16_t HostRotation() {
  HOST_TOUCH& touch = Host().touch;
  return touch.rotation;
}

void SetHostRotation(int16_t rotation) {
  HOST_TOUCH& touch = Host().touch;
  touch.rotation = ValidRotation(rotation) ? rotation : 0;
}

bool ValidRotation(int32_t degrees) {
  return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
}

void PanelSize(int16_t rotation, int16_t width, int16_t height, int16_t& panel_width,
               int16_t& panel_height) {
  const bool quarter = rotation == 90 || rotation == 270;
  panel_width = quarter ? height : width;
  panel_height = quarter ? width : height;
}

void PanelToLogical(int16_t rotation, double panel_x, double panel_y, double& x, double& y) {
  switch (rotation) {
    case 90:
      x = panel_y, y = 1.0 - panel_x;
      break;
    case 180:
      x = 1.0 - panel_x, y = 1.0 - panel_y;
      break;
    case 270:
      x = 1.0 - panel_y, y = panel_x;
      break;
    default:
      x = panel_x, y = panel_y;
      break;
  }
}

void LogicalToPanelPixel(int16_t rotation, int16_t width, int16_t height, int16_t x, int16_t y,
                         int16_t& panel_x, int16_t& panel_y) {
  switch (rotation) {
    case 90:
      panel_x = int16_t(height - 1 - y), panel_y = x;
      break;
    case 180:
      panel_x = int16_t(width - 1 - x), panel_y = int16_t(height - 1 - y);
      break;
    case 270:
      panel_x = y, panel_y = int16_t(width - 1 - x);
      break;
    default:
      panel_x = x, panel_y = y;
      break;
  }
}

void PanelToLogicalPixel(int16_t rotation, int16_t width, int16_t height, int16_t panel_x,
                         int16_t panel_y, int16_t& x, int16_t& y) {
  switch (rotation) {
    case 90:
      x = panel_y, y = int16_t(height - 1 - panel_x);
      break;
    case 180:
      x = int16_t(width - 1 - panel_x), y = int16_t(height - 1 - panel_y);
      break;
    case 270:
      x = int16_t(width - 1 - panel_y), y = panel_x;
      break;
    default:
      x = panel_x, y = panel_y;
      break;
  }
}

KIT_BOX PanelBox(int16_t rotation, int16_t width, int16_t height, const KIT_BOX& box) {
  if (box.Empty()) return {};
  // The two corner pixels turn, and the box spans them.
  int16_t x1, y1, x2, y2;
  LogicalToPanelPixel(rotation, width, height, box.left, box.top, x1, y1);
  LogicalToPanelPixel(rotation, width, height, int16_t(box.right - 1), int16_t(box.bottom - 1), x2,
                      y2);
  return {std::min(x1, x2), std::min(y1, y2), int16_t(std::max(x1, x2) + 1),
          int16_t(std::max(y1, y2) + 1)};
}

void TurnSurfaceIndexes(const KIT_SURFACE& surface, const KIT_BOX& box, int16_t rotation,
                        KIT_SURFACE& panel) {
  const CLIPPED c = Clip(surface, box);
  if (c.Empty()) return;
  auto put = [&](int px, int py, uint8_t index) { panel.Row(int16_t(py))[px] = index; };
  int done_right = c.left, done_bottom = c.top;
#if defined(QOR_HAVE_SSSE3_PATH)
  if ((rotation == 90 || rotation == 270) && HasSsse3()) {
    auto store = [&](int px, int py, __m128i indexes) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(panel.Row(int16_t(py)) + px), indexes);
    };
    TurnBlocks(surface, c.left, c.top, c.right, c.bottom, rotation, store, done_right, done_bottom);
  }
#endif
  TurnStrips(surface, c.left, c.top, c.right, c.bottom, done_right, done_bottom, rotation, put);
}

void TurnSurfaceBox(const KIT_SURFACE& surface, const KIT_BOX& box, int16_t rotation,
                    const uint32_t table[16], uint32_t* out, int out_pitch) {
  const CLIPPED c = Clip(surface, box);
  if (c.Empty()) return;
  const int w = surface.Width(), h = surface.Height();
  const KIT_BOX clipped{int16_t(c.left), int16_t(c.top), int16_t(c.right), int16_t(c.bottom)};
  if (rotation != 90 && rotation != 180 && rotation != 270) {
    ConvertSurfaceBox(surface, clipped, table, out, out_pitch);
    return;
  }
  // Panel pixel (px, py) goes to out[(py - oy) * pitch + px - ox].
  const KIT_BOX turned = PanelBox(rotation, int16_t(w), int16_t(h), clipped);
  const int ox = turned.left, oy = turned.top;
  auto at = [&](int px, int py) {
    return out + static_cast<ptrdiff_t>(py - oy) * out_pitch + (px - ox);
  };
  if (rotation == 180) {
    // Each row converted where it lands, then reversed in place.
    for (int y = c.top; y < c.bottom; ++y) {
      uint32_t* row = at(w - c.right, h - 1 - y);
      const KIT_BOX one{int16_t(c.left), int16_t(y), int16_t(c.right), int16_t(y + 1)};
      ConvertSurfaceBox(surface, one, table, row, out_pitch);
      std::reverse(row, row + (c.right - c.left));
    }
    return;
  }
  auto put = [&](int px, int py, uint8_t index) { *at(px, py) = table[index & 15]; };
  int done_right = c.left, done_bottom = c.top;
#if defined(QOR_HAVE_SSSE3_PATH)
  if (HasSsse3()) {
    // Transposed and converted in registers: the indexes never go back to memory.
    // Captured by value: the stores to the texture could otherwise alias what they reach
    // through references, and everything would be loaded again after every store.
    const PALETTE_SHUFFLE shuffle = MakePaletteShuffle(table);
    const ptrdiff_t pitch = out_pitch;
    auto store = [ shuffle, out, pitch, ox, oy ](int px, int py, __m128i indexes)
        __attribute__((target("ssse3"))) {
      ConvertSixteen(shuffle, indexes, out + (py - oy) * pitch + (px - ox));
    };
    TurnBlocks(surface, c.left, c.top, c.right, c.bottom, rotation, store, done_right, done_bottom);
  }
#endif
  TurnStrips(surface, c.left, c.top, c.right, c.bottom, done_right, done_bottom, rotation, put);
}

void TurnSurface(const KIT_SURFACE& surface, int16_t rotation, KIT_SURFACE& panel) {
  TurnSurfaceIndexes(surface, KIT_BOX{0, 0, surface.Width(), surface.Height()}, rotation, panel);
  panel.MarkAllDirty();
}

}  // namespace qor

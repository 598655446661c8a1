/*
 * Holds the palette, the program's single surface, host and mouse globals, and the surface's pixel
 * store with its changed area. Drawing code writes rows directly and reports changes through
 * MarkDirty, which grows one bounding box; a backend calls TakeDirty to take and clear it before
 * uploading.
 */
#include "qor/kit/surface.h"

#include <algorithm>

namespace qor {

const uint8_t KIT_PALETTE[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

KIT_SURFACE* kit_surface = nullptr;
KIT_HOST* kit_host = nullptr;
KIT_MOUSE_STATE kit_mouse;

// Sizes below 1 become 1, so a 0 by 480 request gives 1 by 480 pixels, all colour 0.
KIT_SURFACE::KIT_SURFACE(int16_t w, int16_t h)
    : width(std::max<int16_t>(w, 1)),
      height(std::max<int16_t>(h, 1)),
      pixels(static_cast<size_t>(width) * height, 0) {}

uint8_t KIT_SURFACE::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[static_cast<size_t>(y) * width + x];
}

void KIT_SURFACE::MarkDirty(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min<int>(right, width);
  bottom = std::min<int>(bottom, height);
  if (right <= left || bottom <= top) return;
  if (dirty.Empty()) {
    dirty = {int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)};
    return;
  }
  // Grows to the bounding box, gap included: {0,0,10,10} plus {20,5,30,8} gives {0,0,30,10}.
  dirty.left = std::min<int16_t>(dirty.left, left);
  dirty.top = std::min<int16_t>(dirty.top, top);
  dirty.right = std::max<int16_t>(dirty.right, right);
  dirty.bottom = std::max<int16_t>(dirty.bottom, bottom);
}

bool KIT_SURFACE::TakeDirty(KIT_BOX& box) {
  if (dirty.Empty()) return false;
  box = dirty;
  // Empty again, so the next MarkDirty starts a fresh box.
  dirty = {};
  return true;
}

}  // namespace qor

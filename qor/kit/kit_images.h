#pragma once
// Images of the kit: reading and writing pixels in blocks, scrolling and copying.

#include <cstdint>

#include "qor/kit/kit_state.h"

namespace qor {

// ---- Images, scrolling, copies ---------------------------------------------------------------

// Bytes an image of the box (right/bottom exclusive) takes: a 4-byte size header and one byte
// per pixel. An empty box takes the header only.
int32_t KitImageSize(const KIT_BOX& box);
// Copies the box's pixels (0 outside the surface) into `buffer`, KitImageSize(box) bytes.
void KitReadImage(const KIT_BOX& box, uint8_t* buffer);
// Draws a buffer written by KitReadImage with its top left at the box's, under the raster
// operation, inside the box and the clip.
void KitWriteImage(const KIT_BOX& box, const uint8_t* buffer);
// Draws `width` x `height` colour indexes, row by row, the first at (x, y), each as KitSetPixel
// draws one in that colour (modulo 16, under the raster operation, inside the clip); bytes of
// KIT_SKIP_PIXEL are left out and keep what is under them. The pen colour is not changed.
constexpr uint8_t KIT_SKIP_PIXEL = 0xFF;
void KitDrawPixels(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* pixels);
// Moves the pixels inside box by (dx, dy), staying inside box and the clip, and fills what was
// uncovered with the background pattern (pen colour on its 1 bits, background colour on 0).
void KitScrollRect(const KIT_BOX& box, int16_t dx, int16_t dy);
// Copies the pixels of `from` onto `to` (same size as `from`, top left at to's), overlap-safe,
// clipped at the destination; where the source lies off the surface the destination gets 0.
void KitCopyRect(const KIT_BOX& from, const KIT_BOX& to);

}  // namespace qor

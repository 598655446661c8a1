#pragma once
// Lines and shapes of the kit, drawn with its drawing state (qor/kit/kit.h says how).

#include <cstdint>

#include "qor/kit/kit_state.h"

namespace qor {

// ---- Lines and shapes ------------------------------------------------------------------------

void KitMoveTo(int16_t x, int16_t y);
// Line from the pen position to (x, y), both ends drawn; the pen moves to (x, y).
void KitLineTo(int16_t x, int16_t y);
// One pixel in the pen colour under the raster operation; 1 when it landed inside the clip.
int16_t KitSetPixel(int16_t x, int16_t y);
uint8_t KitGetPixel(int16_t x, int16_t y);
// Outline through the four corner pixels (left, top) and (right, bottom), inclusive.
void KitFrameRect(const KIT_BOX& corners);
// A raised or sunken edge: `width` rings inside the box (right/bottom exclusive), the outermost
// first, each the four lines top and left in colour `first`, then right and bottom in `second`,
// from corner pixel to corner pixel. Draws exactly those lines with the pen pattern, dash and
// size under the raster operation; the pen ends at the last line's end in colour `second`.
void KitBevel(const KIT_BOX& box, int16_t width, int16_t first, int16_t second);
// Fill of columns left..right-1 and rows top..bottom-1 with the pen pattern.
void KitPaintRect(const KIT_BOX& box);
// Ellipse inscribed in the inclusive box: through its four edge midpoints.
void KitFrameOval(const KIT_BOX& corners);
void KitPaintOval(const KIT_BOX& corners);
// Part of the ellipse's outline from `start` over `sweep`, tenths of a degree, 0 at three
// o'clock, counter-clockwise (a negative sweep runs clockwise). A sweep of 3600 or more is the
// whole outline.
void KitFrameArc(const KIT_BOX& corners, int16_t start, int16_t sweep);
// The sector from the centre over that arc: its outline (arc and both radii) and its inside.
void KitPaintArc(const KIT_BOX& corners, int16_t start, int16_t sweep);
// Closed outline through `count` points.
void KitFramePoly(const KIT_POINT* points, int16_t count);
// Every pixel the outline would draw with a one-pixel pen, and every pixel whose centre lies
// inside (even-odd rule).
void KitPaintPoly(const KIT_POINT* points, int16_t count);

}  // namespace qor

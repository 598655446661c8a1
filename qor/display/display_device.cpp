#include "qor/display/display_device.h"

namespace qor {

int16_t PATTERN_SOLID = 0;
int16_t LINE_SOLID = 0;
int16_t LINE_DOTTED = 0;
int16_t LINE_THIN = 0;
int16_t LINE_THICK = 0;
int16_t RASTER_REPLACE = 0;
int16_t RASTER_XOR = 0;

// There is no video mode to find or restore on this platform: the mode is the one the output
// backend was in before graphics started, which KitStopGraphics returns to.
DISPLAY_DEVICE::DISPLAY_DEVICE() = default;

DISPLAY_DEVICE::~DISPLAY_DEVICE() {
  clip_stack.Clear();
}

void FreeImage(uint8_t* buffer) {
  delete[] buffer;
}

bool FillKeepsStep(const SCHEME* scheme, int32_t dx, int32_t dy) {
  if (!scheme || (dx % 8 == 0 && dy % 8 == 0)) return true;
  // Pattern 0 is all background, the solid pattern all pen.
  return scheme->pattern == 0 || scheme->pattern == uint16_t(PATTERN_SOLID) ||
         scheme->fill == scheme->back;
}

}  // namespace qor

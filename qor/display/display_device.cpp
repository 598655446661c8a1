#include "qor/display/display_device.h"

#include "qor/display/kit_display.h"

namespace qor {

// The codes of the display the library ships from the start: a table of codes filled in before
// graphics start (a scheme's pattern) holds what drawing will use.
DISPLAY_CODES display_codes = KIT_DISPLAY_CODES;

// There is no video mode to find or restore on this platform: the mode is the one the output
// backend was in before graphics started, which StopBackend returns to.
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

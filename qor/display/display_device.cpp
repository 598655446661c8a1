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

}  // namespace qor

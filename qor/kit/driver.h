#pragma once
// The kit's display and mouse driver codes, and the errors of starting a display.

#include <cstdint>

namespace qor {

// Display driver codes.
constexpr int16_t KIT_DRIVER_NONE = -1;     // not chosen yet
constexpr int16_t KIT_DRIVER_HEADLESS = 1;  // surface in memory, PNG screenshots
constexpr int16_t KIT_DRIVER_SDL = 2;       // SDL2 window or full screen
// The console's own KMS/DRM screen and libinput: what -kiosk becomes without a display server.
// Starting a kiosk chooses it in place of KIT_DRIVER_SDL; it is not asked for by a code.
constexpr int16_t KIT_DRIVER_CONSOLE = 3;

// Mouse driver code: the pointer of whichever backend shows the surface.
constexpr int16_t KIT_MOUSE_HOST = 1;

// Results of reading the switches and of starting a display besides 0.
constexpr int16_t KIT_ERROR_SWITCH = -1;   // an unknown or malformed switch
constexpr int16_t KIT_ERROR_DRIVER = -2;   // not a display driver code
constexpr int16_t KIT_ERROR_OPEN = -3;     // the display could not be opened
constexpr int16_t KIT_ERROR_STARTED = -4;  // graphics are running already
constexpr int16_t KIT_ERROR_MEMORY = -5;   // no memory for the surface
constexpr int16_t KIT_ERROR_LIBRARY = -6;  // SDL2, or a function of it, is missing

}  // namespace qor

#pragma once
// Starting and stopping the output backend that shows the kit's surface: the SDL2 window (or
// SDL2's full screen), the console's KMS/DRM screen, or the headless backend.

#include <cstdint>
#include <string>

#include "qor/kit/driver.h"
#include "qor/platform/backend_request.h"

namespace qor {

// True when an SDL2 window can be opened: a display server is named in the environment, SDL2
// loads and its video system starts on a driver that shows the window. SDL2 is loaded only
// when a display server is named.
bool DisplayReachable();

// Starts a backend for a display driver code (-1: the SDL2 window when a display server can be
// reached, the headless backend otherwise): creates `kit_surface` at the request's size, opens
// the backend behind `kit_host`, installs the host pump and idle hooks and the host touch panel
// on its vector, and starts the clock: a headless run gets the virtual clock at the request's
// time and date; a window gets a clock running from them when either is set, the machine's
// clock otherwise. Returns 0 on success, otherwise an error code (and nothing is left started),
// with the reason in one line in BackendError(). A kiosk with neither a display server nor
// SDL_VIDEODRIVER named starts the console backend in place of the window, and
// BackendDisplayCode() is then KIT_DRIVER_CONSOLE. Errors: KIT_ERROR_STARTED when a backend
// runs already, KIT_ERROR_DRIVER for an unknown code, KIT_ERROR_LIBRARY when the window's SDL2
// cannot be loaded, KIT_ERROR_OPEN when no window can be shown (no display server, one that
// cannot be reached, a window size refused, SDL2's own message), SDL2's invisible "offscreen"
// and "dummy" drivers included unless SDL_VIDEODRIVER names them; KIT_ERROR_MEMORY without
// memory for the surface.
int16_t StartBackend(int16_t display_code, const BACKEND_REQUEST& request);
// Why the last StartBackend failed; empty after a start that succeeded.
const std::string& BackendError();
// The driver code of the running backend (KIT_DRIVER_NONE when none runs).
int16_t BackendDisplayCode();
// What shows the screen, in words, for the program's closing text: "shown in an SDL2 window",
// "shown full screen through SDL2's KMS/DRM driver", "shown on the console through KMS/DRM" or
// "kept in memory by the headless backend". It names the backend the last StartBackend really
// started and stays after StopBackend; empty before any.
const std::string& BackendDescription();
// Stops the backend, frees the surface, removes the hooks and the touch panel, and goes back to
// the machine's clock; harmless when nothing was started.
void StopBackend();

}  // namespace qor

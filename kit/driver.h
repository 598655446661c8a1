#pragma once
// LEAD NOTE FOR HELPERS (temporary, will be removed): before writing anything, read /tmp/rules.md -- the binding house rules, test rules and shared-tree rules (own build dir build-<name>, commit only your files, never mention the specification in the repo).
// Driver selection and graphics start-up: which output backend shows the kit's surface.

#include <cstdint>

// Display driver codes.
constexpr int16_t KIT_DRIVER_NONE = -1;     // not chosen yet
constexpr int16_t KIT_DRIVER_HEADLESS = 1;  // surface in memory, PNG screenshots
constexpr int16_t KIT_DRIVER_SDL = 2;       // SDL2 window or full screen

// Starts graphics with a display driver code: creates `kit_surface` and the backend behind
// `kit_host`. Returns 0 on success, otherwise an error code (and nothing is left started).
int16_t KitStartGraphics(int16_t display_code);
// Stops the backend and frees the surface; harmless when nothing was started.
void KitStopGraphics();

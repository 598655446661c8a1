#pragma once
// Whether SDL2 can show a window here, and starting and stopping its video system for one.
//
// Without a display server SDL2 settles on its "offscreen" or "dummy" video driver, where a
// program would run unseen and untouchable; those drivers count only when SDL_VIDEODRIVER asks
// for them. A display server that has just lost its last client turns connections away for a few
// milliseconds, so the video system is tried a few times while one is named.

#include <string>

namespace qor {

struct SDL_API;

// Whether a window on the video driver SDL2 started with would be seen: any driver but
// "offscreen" and "dummy", and those two only when `requested` (SDL_VIDEODRIVER, a
// comma-separated list, any case; null when unset) names them.
bool SdlVideoDriverAccepted(const char* driver, const char* requested);
// True when a display server is named in the environment, SDL2 loads, and its video system
// starts on a driver SdlVideoDriverAccepted. Without a display server named, SDL2 is not loaded.
bool SdlDisplayAvailable();
// Starts SDL2's video system on a driver that shows a window. False with the video system
// stopped again, and `why` (when given) saying in one line what failed: no display server, one
// that cannot be reached, or the driver SDL_VIDEODRIVER asked for.
bool SdlStartVideo(const SDL_API& sdl, std::string* why = nullptr);
// Stops the video system, and SDL2 itself when nothing else of it runs.
void SdlStopVideo(const SDL_API& sdl);

}  // namespace qor

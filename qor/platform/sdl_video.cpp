#include "qor/platform/sdl_video.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "qor/platform/quote.h"
#include "qor/platform/sdl_api.h"

namespace qor {

namespace {

// How often the video system is tried while a display server is named, and the pause between
// tries. An X server whose last client has just gone (our own probe a moment ago, or the last run
// of a kiosk's only program) resets and turns connections away for a few milliseconds.
constexpr int VIDEO_START_TRIES = 5;
constexpr Uint32 VIDEO_RETRY_MS = 20;

bool DisplayServerNamed() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// The display server the environment names, for messages: DISPLAY=":0" or WAYLAND_DISPLAY=...
std::string DisplayServerName() {
  for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return std::string(name) + "=" + Quote(value);
  }
  return "";
}

// Why no window can be shown, from the reason of the last try: the driver asked for, the
// display server missing, or the one named out of reach.
std::string VideoFailure(const std::string& reason) {
  const std::string server = DisplayServerName();
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if (requested && *requested) return "SDL_VIDEODRIVER=" + Quote(requested) + ": " + reason;
  if (server.empty())
    return "no display server: DISPLAY and WAYLAND_DISPLAY are not set; " + reason;
  return "cannot reach the display server " + server + ": " + reason;
}

}  // namespace

bool SdlVideoDriverAccepted(const char* driver, const char* requested) {
  if (!driver) return false;
  if (strcasecmp(driver, "offscreen") != 0 && strcasecmp(driver, "dummy") != 0) return true;
  // SDL_VIDEODRIVER is a comma-separated list, matched without regard to case.
  const size_t length = std::strlen(driver);
  for (const char* item = requested; item && *item;) {
    const char* comma = std::strchr(item, ',');
    const size_t item_length = comma ? static_cast<size_t>(comma - item) : std::strlen(item);
    if (item_length == length && strncasecmp(item, driver, length) == 0) return true;
    item = comma ? comma + 1 : nullptr;
  }
  return false;
}

void SdlStopVideo(const SDL_API& sdl) {
  sdl.QuitSubSystem(SDL_INIT_VIDEO);
  if (sdl.WasInit(0) == 0) sdl.Quit();
}

bool SdlStartVideo(const SDL_API& sdl, std::string* why) {
  const int tries = DisplayServerNamed() ? VIDEO_START_TRIES : 1;
  std::string reason;
  for (int i = 0; i < tries; ++i) {
    if (i > 0) sdl.Delay(VIDEO_RETRY_MS);
    if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) {
      reason = std::string("SDL2 cannot start its video system: ") + sdl.GetError();
      continue;
    }
    const char* driver = sdl.GetCurrentVideoDriver();
    if (SdlVideoDriverAccepted(driver, std::getenv("SDL_VIDEODRIVER"))) return true;
    reason = std::string("SDL2 found only its \"") + (driver ? driver : "") +
             "\" video driver, which shows nothing";
    SdlStopVideo(sdl);
  }
  if (why) *why = VideoFailure(reason);
  return false;
}

bool SdlDisplayAvailable() {
  // The environment first, so that a machine without a display server never loads SDL2.
  if (!DisplayServerNamed()) return false;
  const SDL_API* sdl = Sdl();
  if (!sdl) return false;
  if (sdl->WasInit(SDL_INIT_VIDEO)) return true;
  if (!SdlStartVideo(*sdl)) return false;
  SdlStopVideo(*sdl);
  return true;
}

}  // namespace qor

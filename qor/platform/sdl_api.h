#pragma once
// SDL2 reached through a table of its functions, resolved from the shared library the first time
// a window is wanted. A headless run never maps SDL2, nor the display, sound and bus libraries it
// brings along (some 8 MB of a run that otherwise needs under 2 MB). SDL's headers still give the
// types and constants; only the calls go through the table.

#include <SDL.h>

#include <string>

namespace qor {

// The library's name as its run-time package installs it.
constexpr const char* SDL_LIBRARY = "libSDL2-2.0.so.0";

// The functions of the table, F(Name) for SDL_Name: the window backend's, and the few that a test
// needs to drive a window. One list gives both each member and the symbol it is resolved from, so
// the two cannot drift apart.
#define QOR_SDL_FUNCTIONS(F)    \
  F(WasInit)                    \
  F(InitSubSystem)              \
  F(QuitSubSystem)              \
  F(Quit)                       \
  F(GetError)                   \
  F(SetHint)                    \
  F(GetCurrentVideoDriver)      \
  F(GetDisplayUsableBounds)     \
  F(CreateWindow)               \
  F(DestroyWindow)              \
  F(GetWindowID)                \
  F(GetWindowSurface)           \
  F(UpdateWindowSurfaceRects)   \
  F(CreateRGBSurfaceWithFormat) \
  F(FreeSurface)                \
  F(SetSurfaceBlendMode)        \
  F(UpperBlit)                  \
  F(UpperBlitScaled)            \
  F(FillRect)                   \
  F(MapRGB)                     \
  F(ConvertPixels)              \
  F(ShowCursor)                 \
  F(StopTextInput)              \
  F(StartTextInput)             \
  F(GetTicks64)                 \
  F(Delay)                      \
  F(PollEvent)                  \
  F(WaitEventTimeout)           \
  F(PumpEvents)                 \
  F(FlushEvents)                \
  F(PushEvent)

struct SDL_API {
#define QOR_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
  QOR_SDL_FUNCTIONS(QOR_SDL_MEMBER)
#undef QOR_SDL_MEMBER
};

// Opens `library` and resolves every function of the table from it. False, with nothing left
// open and `api` unchanged, when the library cannot be loaded or lacks one of the functions;
// `error` then names the library and what is wrong.
bool LoadSdlApi(const char* library, SDL_API& api, std::string& error);

// The table from SDL_LIBRARY, loaded on the first call and kept for the rest of the run (SDL2
// is never unloaded: its threads and the display libraries it loads outlive a window). Null when
// the library or one of its functions is missing; SdlLoadError() then says which.
const SDL_API* Sdl();
const std::string& SdlLoadError();

}  // namespace qor

#pragma once
// The SDL2 backend: a window (or the full screen) showing the kit's surface scaled by a whole
// factor, and the host input behind the kit's mouse, the touch panel and the key buffer.
//
// Presenting converts only the surface's changed area through the palette into the picture (a
// panel-sized 32-bit image in the window's own pixel format), copies that part, scaled, into
// SDL's window surface, draws the mouse pointer over it (never into the surface) where the kit's
// mouse state says it is shown and not protected, and shows only those rectangles. The kernel's
// loop presents through the idle hook before it waits for input, and through the pump hook at
// least every 16 ms while it stays busy.
//
// The window surface is the display server's own shared image: no renderer and no OpenGL
// library is loaded for a 16-colour picture (a GL stack costs some 100 MB resident and most of
// the start-up time). A user who wants SDL's accelerated window surface anyway sets
// SDL_FRAMEBUFFER_ACCELERATION=1 in the environment.
//
// SDL2 itself is loaded only when a window is wanted (platform/sdl_api.h).

#include <cstdint>
#include <string>
#include <vector>

#include "qor/kit/surface.h"
#include "qor/platform/backend_request.h"
// Whether a window can be shown at all is asked before one is opened.
#include "qor/platform/sdl_video.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;

namespace qor {

struct SDL_API;

// The palette as 32-bit pixels, 0xAARRGGBB with full alpha.
void BuildPaletteTable(uint32_t table[16]);
// Converts a box of the surface into 32-bit pixels through `table`: `dest` receives the box's
// top-left pixel and holds `dest_pitch` pixels a row.
void ConvertSurfaceBox(const KIT_SURFACE& surface, const KIT_BOX& box, const uint32_t table[16],
                       uint32_t* dest, int dest_pitch);
// Whether the pointer is drawn for a mouse state: shown, and not inside an active protection.
bool PointerVisible(const KIT_MOUSE_STATE& mouse);

class SDL_BACKEND : public KIT_HOST {
 public:
  SDL_BACKEND() = default;
  ~SDL_BACKEND() override;
  SDL_BACKEND(const SDL_BACKEND&) = delete;
  SDL_BACKEND& operator=(const SDL_BACKEND&) = delete;

  // Opens the window for a surface: `scale` window pixels per surface pixel, 0 for the largest
  // factor that fits the screen; full screen keeps the largest whole factor and centres the
  // picture. Returns 0; KIT_ERROR_LIBRARY when SDL2 cannot be loaded (SdlLoadError says why);
  // KIT_ERROR_OPEN when no window can be shown, nothing left open either way. The surface must
  // outlive the backend.
  int16_t Open(KIT_SURFACE* surface, int16_t scale, bool fullscreen);
  // What the program asked of the window (its title, whether the mouse touches); before Open.
  void SetRequest(const BACKEND_REQUEST& r) { request = r; }
  // Why the last Open returned KIT_ERROR_OPEN, in one line: no display server, one that cannot
  // be reached, or the window SDL2 refused with its own message.
  const std::string& Error() const { return error; }
  int16_t Scale() const { return scale; }
  SDL_Window* Window() const { return window; }

  void Present() override;
  // Presents, then sleeps `ms` milliseconds (host input waits meanwhile).
  void Wait(int ms) override;
  // Takes in every waiting host event; presents when the last frame is 16 ms old.
  void Pump();
  // Presents, then waits for a host event for at most `ticks` ticks and takes it in.
  void Idle(int32_t ticks);

  // Draws the picture as the window shows it (pointer included) and reads it back, one 32-bit
  // pixel (0xAARRGGBB) per window pixel of the picture area. False when it cannot be read.
  bool ReadPicture(std::vector<uint32_t>& pixels, int& width, int& height);

 private:
  void SetHints();
  // The largest whole factor that fits the display when `factor` is 0, else `factor`; clamped.
  int16_t FittingScale(int16_t factor) const;
  // Opens the window with the picture and the pointer images; its surface, or null with
  // `error` set.
  SDL_Surface* MakeWindow(bool fullscreen);
  void DrawPointer();
  void MapPalette();
  void HandleEvent(const SDL_Event& event);
  void WindowChanged(const SDL_Event& event);
  // Moves the kit's mouse to a window position; (x, y) receive it in surface pixels.
  void MoveMouse(int wx, int wy, int16_t& x, int16_t& y);
  void MouseMoved(const SDL_Event& event);
  void MouseButton(const SDL_Event& event);
  void Finger(const SDL_Event& event);
  void Upload(const KIT_BOX& box);
  // Copies the picture's panel box `box` into the window surface, scaled, and notes the window
  // rectangle to show; the whole picture (and the border around it) when `all`.
  void CopyToWindow(const KIT_BOX& box, bool all);
  // Brings the window surface up to date: the changed picture, the pointer; false when there is
  // no window surface.
  bool Render(const KIT_BOX* changed);
  // Window coordinates to surface pixels, clamped.
  void ToSurface(float wx, float wy, int16_t& x, int16_t& y) const;
  // A finger's 0..1 position in the window to its 0..1 position on the picture.
  void ToPicture(float fx, float fy, double& px, double& py) const;
  void TouchAt(int16_t x, int16_t y);
  void LiftAt(int16_t x, int16_t y);
  void Key(const SDL_Event& event);
  void Text(const char* text);
  void Close();

  const SDL_API* sdl = nullptr;  // set by Open once SDL2 is loaded
  std::string error;             // why Open failed
  KIT_SURFACE* surface = nullptr;
  SDL_Window* window = nullptr;
  SDL_Surface* picture = nullptr;  // the panel's pixels, in the window surface's format
  SDL_Surface* pointer = nullptr;  // the arrow, blended over the picture
  int16_t scale = 1;
  // Where the picture's top left lies in the window (full screen centres it).
  int offset_x = 0, offset_y = 0;
  // Window rectangles changed since the last show, at most a few a present.
  struct SHOWN_RECT {
    int x, y, w, h;
  };
  static constexpr int MAX_SHOWN = 4;
  int shown_count = 0;
  SHOWN_RECT shown[MAX_SHOWN] = {};
  // The panel shows the surface turned by this many degrees clockwise; the window, the texture
  // and SDL's positions are the panel's.
  int16_t rotation = 0;
  int16_t panel_width = 0, panel_height = 0;
  uint32_t palette[16] = {};
  uint64_t last_present = 0;  // SDL milliseconds
  bool redraw = true;         // the window needs the picture again (exposed, resized)
  // The pointer as last presented, to present again only when it changed.
  bool pointer_drawn = false;
  int16_t pointer_x = 0, pointer_y = 0;
  bool mouse_touching = false;  // the left button is a finger (touch mode)
  bool finger_down = false;
  int64_t finger_id = 0;
  BACKEND_REQUEST request;
};

}  // namespace qor

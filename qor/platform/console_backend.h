#pragma once
// The console backend: -kiosk without a display server. The kit's surface is shown on the
// console's screen through KMS/DRM (platform/drm_screen.h), scaled by the largest whole factor
// that fits and centred on black, and touches and keys come through libinput
// (platform/console_input.h). No GL library is loaded.
//
// Presenting turns the surface's changed area onto the panel through the palette, writes it
// into the screen's frame and tells the device which box changed. The first present shows the
// whole picture. The kernel's loop presents through the idle hook before it waits for input and
// through the pump hook at least every 16 ms while it stays busy, as in a window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qor/kit/surface.h"

namespace qor {

class DRM_SCREEN;
class CONSOLE_INPUT;

// Where a panel of panel_width x panel_height pixels sits on a screen: the largest whole
// factor that fits (0 when the panel is larger than the screen) and the top-left corner that
// centres it.
struct CONSOLE_LAYOUT {
  int scale = 0;
  int left = 0, top = 0;
};
CONSOLE_LAYOUT LayOutPanel(int screen_width, int screen_height, int panel_width, int panel_height);
// The PC scan code (set 1) of a Linux key code, with `extended` set for the keys that send an E0
// prefix; 0 for keys the PC keyboard does not have.
uint8_t PcScanCodeOfLinuxKey(uint32_t code, bool& extended);
// True when the console backend is the one to show a kiosk: no display server is named and
// SDL_VIDEODRIVER does not choose SDL2's own.
bool ConsoleWanted();

class CONSOLE_BACKEND : public KIT_HOST {
 public:
  CONSOLE_BACKEND();
  ~CONSOLE_BACKEND() override;
  CONSOLE_BACKEND(const CONSOLE_BACKEND&) = delete;
  CONSOLE_BACKEND& operator=(const CONSOLE_BACKEND&) = delete;

  // Shows the surface on the console. Returns 0, or KIT_ERROR_OPEN with one line in Error()
  // (nothing left open). The surface must outlive the backend.
  int16_t Open(KIT_SURFACE* surface);
  const std::string& Error() const { return error; }

  void Present() override;
  void Wait(int ms) override;
  void Pump();
  void Idle(int32_t ticks);

 private:
  class SINK;
  void Take(int timeout_ms);
  void Close();

  std::unique_ptr<DRM_SCREEN> screen;
  std::unique_ptr<CONSOLE_INPUT> input;
  std::unique_ptr<SINK> sink;
  std::string error;
  KIT_SURFACE* surface = nullptr;
  int16_t rotation = 0;
  int16_t panel_width = 0, panel_height = 0;
  CONSOLE_LAYOUT layout;
  uint32_t palette[16] = {};
  std::vector<uint32_t> staging;  // a turned box before it is scaled into the frame
  int64_t last_present_ms = 0;
};

}  // namespace qor

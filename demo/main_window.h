#pragma once
// MAIN_WINDOW: the demonstration's home screen. Finger-sized OPTIONs open the sample windows
// ("Sample Objects") and start the point-of-sale sample ("Sample Applications"); Exit ends the
// program. The help bar at the bottom explains the button under the pointer.

#include <cstdint>

#include "qor/window/window.h"

namespace qor {
class HELP_BAR;
}  // namespace qor
using namespace qor;

class MAIN_WINDOW : public WINDOW {
 public:
  // Builds the whole window, centred on the screen; the caller opens it.
  MAIN_WINDOW();
  // Leaves no dangling help bar behind for the OPTIONs of other windows.
  ~MAIN_WINDOW() override;

  // Acts on the press half of its OPTIONs' command events; drops a pressed button's grab when
  // another window comes on top.
  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "MAIN_WINDOW"; }

 private:
  void StartPointOfSale(const gRECT& zoom);

  HELP_BAR* help_bar = nullptr;
};

// Size of the main window.
constexpr int16_t MAIN_WINDOW_WIDTH = 240;
constexpr int16_t MAIN_WINDOW_HEIGHT = 415;

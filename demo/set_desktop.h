#pragma once
// SET_DESKTOP: the "Desktop Colors" sample. Sixteen colour swatches and thirty pattern swatches
// change the desktop's scheme in place, so the whole screen shows the choice at once; "Ok" keeps
// it for the rest of the run and "Cancel" puts back what the desktop had when the window opened.

#include <cstdint>

#include "qor/window/window.h"

namespace qor {
struct SCHEME;
}  // namespace qor
using namespace qor;

class SET_DESKTOP : public WINDOW {
 public:
  SET_DESKTOP();

  // "Ok" and "Cancel" close the window (Cancel restoring the desktop first); a released swatch
  // changes the desktop's fill colour or pattern.
  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "SET_DESKTOP"; }

  uint16_t saved_fill = 0;  // the desktop scheme's fill and pattern when the window was built
  uint16_t saved_pattern = 0;

 private:
  void RepaintDesktop();
};

// The scheme record the desktop window paints with (scheme 11 of the demonstration's table),
// or null while there is no desktop.
SCHEME* DesktopScheme();

// Swatch values: a colour is reported as its number, a pattern as PATTERN_VALUE + its number.
constexpr int16_t PATTERN_VALUE = 1000;

constexpr int16_t SET_DESKTOP_WIDTH = 415;
constexpr int16_t SET_DESKTOP_HEIGHT = 250;

#pragma once
// The repaint check: the screen after any sequence of inputs must equal a full repaint of the
// same window stack. A copy of the program (HostRunInCopy) paints the screen afresh, the parts
// no window covers first, then every window whole, bottom first, each clipped only to its own
// rectangle, so neither the windows' visible regions nor any partial repaint the program made
// plays a part; the running program is not touched. The caret is left out where it is drawn,
// and a drag outline on the screen is drawn onto the fresh repaint as well. Blinking objects
// repaint in the phase they are in.
//
// Costs one process copy and one full repaint; at 4096 x 4096 that is tens of milliseconds.
// With QOR_REPAINT_PNG set in the environment the repaint is also written to that file, to look
// at beside a screenshot.

#include <cstdint>
#include <string>
#include <vector>

#include "qor/core/rect.h"

namespace qor {

struct REPAINT_PIXEL {
  int16_t x, y;
  uint8_t screen, repaint;  // colour indexes
};

struct REPAINT_REPORT {
  bool checked = false;              // false without a screen, or when no copy could be made
  int32_t differing = 0;             // pixels that differ from the repaint
  gRECT bounds{0, 0, 0, 0};          // around them, right and bottom exclusive
  std::vector<REPAINT_PIXEL> first;  // the first few, row by row
  // "N pixels differ within L,T,R,B; first at X,Y screen C repaint C, ..."; "" when none do.
  std::string Describe() const;
};

// Compares the screen with a full repaint of the window stack now.
REPAINT_REPORT CheckRepaint();

}  // namespace qor

#include "demo/sample_windows.h"

// The sample windows and the point-of-sale windows are not part of the program yet: every
// command reports that it has no window, and the main window's buttons for them do nothing.

WINDOW* MakeSampleWindow(int16_t) {
  return nullptr;
}

WINDOW* MakePosMenuWindow() {
  return nullptr;
}

WINDOW* MakePosTicketWindow() {
  return nullptr;
}

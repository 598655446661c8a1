#pragma once
// The windows the main window's buttons open. The main window knows them only through these
// makers, so the sample windows and the point-of-sale sample are built and linked on their own.
//
// Every maker returns a new window, completely built and not yet opened, that the kernel deletes
// when it is closed (OF_AUTO_DELETE); null when the program has no such window or memory ran
// out, and then the button does nothing.

#include <cstdint>

namespace qor {
class WINDOW;
}  // namespace qor
using namespace qor;

// The sample window of a main-window command, CMD_WINDOWS to CMD_PICK_FILE.
WINDOW* MakeSampleWindow(int16_t command);

// The two windows of the point-of-sale sample, made in this order: the menu window's
// constructor sets the button size the ticket window is laid out with.
WINDOW* MakePosMenuWindow();
WINDOW* MakePosTicketWindow();

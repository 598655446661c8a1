/*
 * Maps each main-window command to a newly built sample window of its own class. Allocation uses
 * nothrow new, so a failure gives null.
 */
#include "demo/sample_windows.h"

#include <new>

#include "demo/help_texts.h"
#include "demo/sample_buttons.h"
#include "demo/sample_clocks.h"
#include "demo/sample_input.h"
#include "demo/sample_list.h"
#include "demo/sample_pick.h"
#include "demo/sample_text.h"
#include "demo/sample_window.h"
#include "demo/set_desktop.h"

using namespace qor;

// Out of memory the button simply does nothing: the maker answers null.
WINDOW* MakeSampleWindow(int16_t command) {
  switch (command) {
    case CMD_WINDOWS:
      return new (std::nothrow) SAMPLE_WINDOW;
    case CMD_DESKTOP:
      return new (std::nothrow) SET_DESKTOP;
    case CMD_TEXT:
      return new (std::nothrow) TEXT_WINDOW;
    case CMD_BUTTONS:
      return new (std::nothrow) BUTTON_WINDOW;
    case CMD_CLOCKS:
      return new (std::nothrow) CLOCK_WINDOW;
    case CMD_LIST:
      return new (std::nothrow) LIST_WINDOW;
    case CMD_INPUT:
      return new (std::nothrow) INPUT_WINDOW;
    case CMD_PICK_FILE:
      return new (std::nothrow) PICK_WINDOW;
    default:
      // Any command other than the eight sample commands also yields null.
      return nullptr;
  }
}

// MakePosMenuWindow and MakePosTicketWindow are the point-of-sale sample's (pos/).

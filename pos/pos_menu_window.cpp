#include "pos/pos_menu_window.h"

#include <new>

#include "demo/main_window.h"
#include "demo/sample_windows.h"
#include "pos/menu_button.h"
#include "pos/menu_items.h"
#include "pos/pos_events.h"
#include "qor/controls/clock.h"
#include "qor/controls/combo_button.h"
#include "qor/kernel/kernel.h"

using namespace qor;

namespace {

constexpr uint16_t BAR_SCHEME = 12;
constexpr uint16_t EXIT_SCHEME = 4;
constexpr uint16_t EXIT_STYLE = 0x1BD9;
constexpr uint16_t CLOCK_SCHEME = 4;
constexpr uint16_t CLOCK_HAND_SCHEME = 23;
constexpr uint16_t CLOCK_FACE = 0x115;  // time with a second hand on a dial
constexpr uint16_t CLOCK_STYLE = 0x1040;
constexpr int16_t BAR_BUTTON_SIZE = 60;
constexpr int16_t BAR_TOP = 4;
constexpr int16_t BAR_PITCH = 64;
constexpr int16_t CLOCK_WIDTH = 126;

gRECT BarBox(int16_t slot, int16_t width = BAR_BUTTON_SIZE) {
  return {int16_t(4 + slot * BAR_PITCH), BAR_TOP, int16_t(-width), -BAR_BUTTON_SIZE};
}

}  // namespace

POS_MENU_WINDOW::POS_MENU_WINDOW()
    : WINDOW(POS_BAR_RECT),
      saved_control_height(the_kernel->control_height),
      saved_control_width(the_kernel->control_width) {
  scheme = the_kernel->GetScheme(BAR_SCHEME);
  the_kernel->control_height = POS_CONTROL_SIZE;
  the_kernel->control_width = POS_CONTROL_SIZE;
  Add(new MENU_BUTTON(BarBox(0), ROW_SANDWICHES));
  Add(new MENU_BUTTON(BarBox(1), ROW_SIDES));
  Add(new MENU_BUTTON(BarBox(2), ROW_CASH_OUT));
  Add(new COMBO_BUTTON(BarBox(3), EXIT_SCHEME, "Exit", 0, EXIT_STYLE, EV_POS_EXIT, 0));
  Add(new CLOCK(BarBox(4, CLOCK_WIDTH), CLOCK_SCHEME, CLOCK_HAND_SCHEME, 0, CLOCK_FACE,
                CLOCK_STYLE));
  // The sandwich menu opens once the bar is open.
  EVENT show;
  show.code = EV_POS_SHOW_MENU;
  show.value = ROW_SANDWICHES;
  show.target_id = ID_MENU_MANAGER;
  show.rect = the_kernel->zoom_origin;
  the_kernel->PostDeferred(show);
}

int16_t POS_MENU_WINDOW::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_POS_EXIT: {
      // Press and release both arrive; the press's close-all is handled before the release, so
      // the release reaches the new main window, which ignores it.
      the_kernel->control_height = saved_control_height;
      the_kernel->control_width = saved_control_width;
      EVENT forget;
      forget.code = EV_POS_SHOW_MENU;
      forget.value = 0;
      forget.target_id = ID_MENU_MANAGER;
      forget.rect = event.rect;
      the_kernel->PostDeferred(forget);
      the_kernel->Post(EV_CLOSE_ALL, 0, ID_KERNEL);
      if (auto* main_window = new (std::nothrow) MAIN_WINDOW) {
        EVENT open;
        open.code = EV_OPEN_WINDOW;
        open.target_id = ID_KERNEL;
        open.window = main_window;
        open.rect = event.rect;
        if (!the_kernel->PostEvent(open)) delete main_window;
      }
      EVENT clear;
      clear.code = EV_POS_CLEAR;
      clear.target_id = ID_TICKET_MANAGER;
      the_kernel->PostDeferred(clear);
      return 1;
    }
    case EV_KEY:
      // After a press on the bar the bar is the top window: typed keys go on to the tender
      // panel instead of being lost.
      event.target_id = ID_MENU_MANAGER;
      the_kernel->PostEvent(event);
      return 1;
    default:
      return WINDOW::HandleEvent(event);
  }
}

WINDOW* MakePosMenuWindow() {
  return new (std::nothrow) POS_MENU_WINDOW;
}

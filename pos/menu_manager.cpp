/*
 * Keeps the point of sale's menu window in step with the category bar. ShowMenu builds a POS_MENU
 * for the requested row and has the kernel swap it for the one shown, and HandleEvent forwards
 * totals and keys to whatever `menu` holds. FindMenuManager looks this device up in the kernel's
 * device list so that a closing menu can call Forget.
 */
#include "pos/menu_manager.h"

#include <new>

#include "pos/menu_items.h"
#include "pos/pos_events.h"
#include "pos/pos_menu.h"
#include "qor/kernel/kernel.h"

using namespace qor;

namespace {

constexpr uint16_t SANDWICH_SCHEME = 14;
constexpr uint16_t SIDES_SCHEME = 15;
constexpr uint16_t TENDER_SCHEME = 16;

}  // namespace

MENU_MANAGER::MENU_MANAGER() : EVENT_DEVICE(ID_MENU_MANAGER) {}

MENU_MANAGER* FindMenuManager() {
  if (!the_kernel) return nullptr;
  K_DLLIST<EVENT_DEVICE*>& devices = the_kernel->devices;
  for (int16_t i = 0; i < devices.Count(); ++i)
    if (auto* manager = dynamic_cast<MENU_MANAGER*>(devices.At(i))) return manager;
  return nullptr;
}

void MENU_MANAGER::Forget(const POS_MENU* gone) {
  if (menu == gone) menu = nullptr;
}

void MENU_MANAGER::ShowMenu(EVENT& event) {
  const int16_t wanted = event.value;
  // The category already shown stays as it is.
  if (wanted == category) return;
  auto* built = new (std::nothrow) POS_MENU;
  if (built) {
    built->rect = POS_MENU_RECT;
    switch (wanted) {
      case ROW_SANDWICHES:
        built->scheme = the_kernel->GetScheme(SANDWICH_SCHEME);
        built->AddButtons(SANDWICH_GRID);
        break;
      case ROW_SIDES:
        built->scheme = the_kernel->GetScheme(SIDES_SCHEME);
        built->AddButtons(SIDES_GRID);
        break;
      case ROW_CASH_OUT: {
        built->scheme = the_kernel->GetScheme(TENDER_SCHEME);
        built->AddTenderPanel();
        // The panel is filled with the current figures as soon as the ticket answers.
        EVENT request = event;
        // The copy keeps the event's other fields, with only code and target changed. The answer,
        // EV_POS_TOTALS, reaches the new panel through HandleEvent.
        request.code = EV_POS_REQUEST_TOTALS;
        request.target_id = ID_TICKET_MANAGER;
        the_kernel->PostDeferred(request);
        break;
      }
      // Any other row, 0 among them, builds nothing, and both `menu` and `category` become none.
      // After Exit posts row 0, a new bar's ROW_SANDWICHES request is then not mistaken for the
      // category already shown.
      default:
        delete built;
        built = nullptr;
        break;
    }
  }
  if (built) the_kernel->ReplaceWindow(menu, built, &event.rect);
  category = wanted;
  menu = built;
}

int16_t MENU_MANAGER::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_POS_TOTALS:
    case EV_KEY:
      if (menu) menu->HandleEvent(event);
      return 1;
    case EV_POS_SHOW_MENU:
      ShowMenu(event);
      return 1;
    default:
      return 0;
  }
}

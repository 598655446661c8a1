#pragma once
// MENU_MANAGER: the device that owns the menu window. A category button asks it for that
// category's menu; it builds a new POS_MENU (sandwiches, sides and drinks, or the tender panel)
// and has the kernel put it in the old one's place. It hands the totals and keys meant for the
// tender panel to the menu window shown.

#include <cstdint>

#include "qor/core/event_device.h"

using namespace qor;

class POS_MENU;

class MENU_MANAGER : public EVENT_DEVICE {
 public:
  MENU_MANAGER();

  int16_t HandleEvent(EVENT& event) override;
  int16_t Poll() override { return POLL_NOTHING; }

  // A menu window being destroyed tells its manager, which then holds no reference to it.
  void Forget(const POS_MENU* gone);

  int16_t category = 0;      // row of the category shown; 0 for none
  POS_MENU* menu = nullptr;  // the menu window shown, or none

 private:
  void ShowMenu(EVENT& event);
};

// The program's menu manager, or null while there is none.
MENU_MANAGER* FindMenuManager();

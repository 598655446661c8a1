#pragma once
// POS_MENU_WINDOW: the point of sale's category bar across the top right of the screen, with
// "Sand-\rwiches", "Sides\r&\rDrinks", "Cash\rOut", "Exit" and a clock. While it exists the
// kernel's default control size is 50 pixels (the size the ticket list's scroll bar takes); Exit
// restores the size it found, closes the point of sale and opens a new main window.

#include <cstdint>

#include "qor/window/window.h"

using namespace qor;

constexpr gRECT POS_BAR_RECT{250, 0, 640, 68};
constexpr int16_t POS_CONTROL_SIZE = 50;

class POS_MENU_WINDOW : public WINDOW {
 public:
  // Builds the bar and asks the menu manager for the sandwich menu.
  POS_MENU_WINDOW();

  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "POS_MENU_WINDOW"; }

  int16_t saved_control_height;
  int16_t saved_control_width;
};

// The main window's "Point\rOf Sale" button makes the two windows through MakePosMenuWindow and
// MakePosTicketWindow (declared with its other window makers in demo/sample_windows.h), the bar
// first: it sets the control size the ticket window is laid out with.

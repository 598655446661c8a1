#pragma once
// MENU_BUTTON: a COMBO_BUTTON bound to one row of MENU_ITEMS. The row gives its text, colours,
// font and icon, and the row's kind decides what a press posts: a category shows its menu, an
// item, size or modifier goes onto the ticket, an order type, payment, keypad key or money key
// goes to the tender panel. A release posts nothing.
//
// Every menu button carries a small triangle in the top-left corner of its face.

#include <cstdint>

#include "qor/controls/combo_button.h"

using namespace qor;

// Raised, outlined and opaque, pressed by a touch, without SEL_POST: the button posts through its
// own SetPressed.
constexpr uint16_t MENU_BUTTON_STYLE = 0x1BC1;
constexpr uint16_t MENU_CORNER_SCHEME = 17;
constexpr int16_t MENU_CORNER_SIZE = 15;

class MENU_BUTTON : public COMBO_BUTTON {
 public:
  // A row outside the table makes a blank button that posts nothing.
  MENU_BUTTON(const gRECT& rect, int16_t row);

  void Draw() override;
  void SetPressed(int16_t pressed) override;
  void GetIconSize(int16_t& width, int16_t& height) override;
  void DrawIcon() override;

  const char* ClassName() const override { return "MENU_BUTTON"; }

  int16_t row;
};

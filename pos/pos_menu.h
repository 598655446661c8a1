#pragma once
// POS_MENU: the menu window of the point of sale, below the category bar. It holds the buttons of
// one category (sandwiches, sides and drinks) or the tender panel: sub-total, tax, order type and
// charge, total, the tendered amount with its keypad and money keys, and the payment buttons.
//
// The panel's fields are set only in the tender panel; their being none is how the window tells
// the panel from the other menus. The panel recomputes everything from each EV_POS_TOTALS.

#include <cstdint>

#include "pos/amounts.h"
#include "qor/window/window.h"

namespace qor {
class FIELD;
class LABEL;
}  // namespace qor
using namespace qor;

// The menu window's place on the screen, right of the ticket and below the bar.
constexpr gRECT POS_MENU_RECT{250, 68, 640, 480};

// The button grid: five columns, six rows of 72 x 64 buttons. A cell holds a MENU_ITEMS row, or
// -1 for none.
constexpr int16_t MENU_GRID_COLUMNS = 5;
constexpr int16_t MENU_GRID_ROWS = 6;
constexpr int16_t MENU_BUTTON_WIDTH = 72;
constexpr int16_t MENU_BUTTON_HEIGHT = 64;
constexpr int16_t MENU_GRID_X[MENU_GRID_COLUMNS] = {4, 81, 158, 235, 312};
constexpr int16_t MENU_GRID_Y[MENU_GRID_ROWS] = {4, 72, 140, 208, 276, 344};
using MENU_GRID = int16_t[MENU_GRID_ROWS][MENU_GRID_COLUMNS];

extern const MENU_GRID SANDWICH_GRID;
extern const MENU_GRID SIDES_GRID;
extern const MENU_GRID TENDER_GRID;

class POS_MENU : public WINDOW {
 public:
  POS_MENU();
  // Tells the menu manager, so that it never hands events to a closed and deleted menu.
  ~POS_MENU() override;

  // The tender panel's arithmetic, money keys and keys; everything else is the window's.
  int16_t HandleEvent(EVENT& event) override;

  // Building, before the window opens: the grid's buttons, column by column, top to bottom; and
  // the tender panel's labels and field before its buttons.
  void AddButtons(const MENU_GRID& grid);
  void AddTenderPanel();

  const char* ClassName() const override { return "POS_MENU"; }

  LABEL* subtotal_label = nullptr;
  LABEL* order_type_label = nullptr;
  LABEL* charge_label = nullptr;
  LABEL* tax_label = nullptr;
  LABEL* total_label = nullptr;
  // Wide enough for any amount, so that 10000.00 and more show whole.
  char subtotal_text[AMOUNT_TEXT_SIZE] = "";
  char charge_text[AMOUNT_TEXT_SIZE] = "";
  char tax_text[AMOUNT_TEXT_SIZE] = "";
  char total_text[AMOUNT_TEXT_SIZE] = "";
  FIELD* tendered_field = nullptr;
  double tendered = 0.0;  // currency units, not cents

  // The captions of the three amounts that can grow, so that they can step aside.
  LABEL* subtotal_caption = nullptr;
  LABEL* tax_caption = nullptr;
  LABEL* total_caption = nullptr;

 private:
  void ShowTotals(const EVENT& event);
  void ShowAmount(LABEL* label, char* text, int32_t cents, LABEL* caption);
  int64_t TenderedCents() const;
  bool PushesOutADigit(const EVENT& event) const;
};

#pragma once
// TICKET_ITEM: one line of the order ticket, and at the same time the item its list shows. A line
// is an item with its size and quantity, a modifier of the item above it ("Cheese", "2 X Cheese",
// "NO Cheese"), or a bare size waiting for its item ("Dbl" before "Burger").
//
// Lines belong to TICKET_MANAGER, which deletes them; the list only shows them.
//
// Limits: a line's quantity stays within what its text can show, 0 to 9999 for items and sizes
// and 0 to 99 for modifiers ("99 X"); a quantity outside is refused and the line keeps its state.
// The line price is 32-bit, so any quantity within the limit times any 16-bit price is exact.

#include <cstdint>

#include "pos/amounts.h"
#include "qor/window/window_object.h"

using namespace qor;

constexpr int16_t QTY_TEXT_SIZE = 5;  // "9999", "99 X", "NO " and the terminator
constexpr int16_t ITEM_QUANTITY_MAX = 9999;
constexpr int16_t MODIFIER_QUANTITY_MAX = 99;
constexpr int16_t TICKET_ITEM_SCHEME = 9;

class TICKET_ITEM : public WINDOW_OBJECT {
 public:
  // A line for the row (a size row makes a bare size line), or an empty line for -1.
  explicit TICKET_ITEM(int16_t row);

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;

  // Sets the quantity, the price and the texts and their offsets. 0, and nothing changes, for a
  // quantity outside 0 .. QuantityLimit().
  int16_t SetQuantity(int16_t q);
  // Gives the line a size row; on an item line the size picks the price column it serves, or
  // is dropped when no column serves it.
  void SetSize(int16_t size_row);
  // The same item again counts one more; an item row turns a bare size line into an item line.
  void AttachItem(int16_t row);

  // What SetQuantity(q) and AttachItem(row) would make the line price, so that the manager can
  // refuse a change the sub-total cannot take.
  int32_t PriceAt(int16_t q) const;
  int32_t PriceAfterAttach(int16_t row) const;
  int16_t QuantityLimit() const;

  const char* ClassName() const override { return "TICKET_ITEM"; }
  // What the line shows, left to right: "2 Dbl Burger 5.90", "2 X Cheese", "NO Cheese".
  const char* DumpText() const override;

  char qty_text[QTY_TEXT_SIZE] = "";
  const char* size_name = nullptr;
  const char* item_name = nullptr;
  char price_text[AMOUNT_TEXT_SIZE] = "";
  int16_t qty_x = 0;
  int16_t text_y = 0;
  int16_t size_x = 0;
  int16_t name_x = 0;
  int16_t price_width = 0;
  int16_t highlight = 0;
  int16_t item_row = -1;
  int16_t size_row = -1;
  int16_t quantity = 0;
  int16_t price_column = 0;
  int32_t line_price = 0;
  int16_t kind = 0;

 private:
  // The price column of the line's item that the size row serves, or -1.
  int16_t ColumnFor(int16_t row, int16_t size) const;
  bool ShowsQuantity() const;

  mutable char dump_text[64] = "";
};

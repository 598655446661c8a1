#pragma once
// MENU_ITEMS: the constant table every point-of-sale button is built from. A button, a ticket
// line and an event name a row by its number; the row gives the button's text, colours, font and
// icon, the row's kind (which decides what a press posts) and its codes and prices.

#include <cstdint>

#include "qor/display/display_device.h"

using namespace qor;

// Kinds of rows (`kind`). Any other value makes a button that posts nothing.
constexpr int16_t KIND_CATEGORY = 1;    // category button of the bar
constexpr int16_t KIND_ITEM = 2;        // priced item
constexpr int16_t KIND_MODIFIER = 4;    // modifier of the item above it on the ticket
constexpr int16_t KIND_SIZE = 5;        // size; codes[0] is its size code
constexpr int16_t KIND_ORDER_TYPE = 6;  // order type; prices[0] is its charge
constexpr int16_t KIND_PAYMENT = 7;     // payment type: ends the sale
constexpr int16_t KIND_KEY = 8;         // keypad key; codes[0] is its character
constexpr int16_t KIND_MONEY = 9;       // money key; codes[0] is its cents, 0 = clear

// `icon_mode` 2: the button neither reserves room for nor draws its icon.
constexpr int16_t ICON_MODE_HIDDEN = 2;

constexpr int16_t MENU_TEXT_SIZE = 16;  // label and ticket name, terminator included
constexpr int16_t MENU_PRICE_COLUMNS = 3;

struct MENU_ITEM {
  uint16_t scheme;
  char label[MENU_TEXT_SIZE];  // "\r" breaks a line
  int16_t font;
  char ticket_name[MENU_TEXT_SIZE];
  const ICON* icon;
  int16_t icon_mode;
  int16_t kind;
  int16_t codes[MENU_PRICE_COLUMNS];   // items: the size code each price column serves
  int16_t prices[MENU_PRICE_COLUMNS];  // cents
};

constexpr int16_t MENU_ITEM_COUNT = 63;
constexpr int16_t ROW_SANDWICHES = 37;
constexpr int16_t ROW_SIDES = 38;
constexpr int16_t ROW_CASH_OUT = 39;
constexpr int16_t ROW_DINING_ROOM = 42;

extern const MENU_ITEM MENU_ITEMS[MENU_ITEM_COUNT];

// The row, or null for a number outside the table: rows arrive in events, and an event may carry
// anything.
const MENU_ITEM* MenuItem(int16_t row);
// The row's kind, 0 outside the table.
int16_t MenuKind(int16_t row);

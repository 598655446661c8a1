#include "pos/ticket_item.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "pos/menu_items.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/utf8.h"

using namespace qor;

namespace {

constexpr int16_t LINE_MARGIN = 3;  // left of the quantity, right of the price
constexpr int16_t NO_COLOUR = 12;   // light red "NO "
constexpr int16_t LINE_FONT = 0;

}  // namespace

TICKET_ITEM::TICKET_ITEM(int16_t row) {
  // The manager owns and deletes the lines; the list must not.
  flags &= uint16_t(~OF_AUTO_DELETE);
  if (const MENU_ITEM* item = MenuItem(row)) {
    kind = item->kind;
    if (kind == KIND_SIZE) {
      size_row = row;
      size_name = item->ticket_name;
    } else {
      item_row = row;
      item_name = item->ticket_name;
    }
  }
  if (the_kernel) scheme = the_kernel->GetScheme(TICKET_ITEM_SCHEME);
}

int16_t TICKET_ITEM::QuantityLimit() const {
  return kind == KIND_MODIFIER ? MODIFIER_QUANTITY_MAX : ITEM_QUANTITY_MAX;
}

int32_t TICKET_ITEM::PriceAt(int16_t q) const {
  const MENU_ITEM* item = MenuItem(item_row);
  if (kind != KIND_ITEM || !item || price_column < 0 || price_column >= MENU_PRICE_COLUMNS)
    return 0;
  // 32-bit: a 16-bit price times a quantity of at most 9999 is exact.
  return int32_t(item->prices[price_column]) * q;
}

int16_t TICKET_ITEM::ColumnFor(int16_t row, int16_t size) const {
  const MENU_ITEM* item = MenuItem(row);
  const MENU_ITEM* size_item = MenuItem(size);
  if (!item || !size_item) return -1;
  for (int16_t i = 0; i < MENU_PRICE_COLUMNS; ++i)
    if (item->codes[i] == size_item->codes[0]) return i;
  return -1;
}

int32_t TICKET_ITEM::PriceAfterAttach(int16_t row) const {
  if (row < 0) return line_price;
  if (row == item_row) return PriceAt(int16_t(quantity + 1));
  if (kind != KIND_SIZE || MenuKind(row) != KIND_ITEM) return line_price;
  const int16_t column = ColumnFor(row, size_row);
  return int32_t(MenuItem(row)->prices[column < 0 ? 0 : column]) * quantity;
}

int16_t TICKET_ITEM::SetQuantity(int16_t q) {
  if (q < 0 || q > QuantityLimit()) return 0;
  quantity = q;
  line_price = PriceAt(q);
  // The limits keep every quantity's text inside qty_text: "9999", "99 X", "NO ".
  if (kind == KIND_MODIFIER && q == 0) {
    std::memcpy(qty_text, "NO ", 4);
  } else {
    char* const last = qty_text + QTY_TEXT_SIZE - 1;
    auto [end, error] = std::to_chars(qty_text, last, q);
    if (error != std::errc()) end = qty_text;
    if (kind == KIND_MODIFIER && last - end >= 2) {
      *end++ = ' ';
      *end++ = 'X';
    }
    *end = '\0';
  }
  FormatAmount(line_price, price_text, sizeof price_text);
  if (!the_display) return 1;
  the_display->SetFont(LINE_FONT);
  const int16_t cw = the_display->char_width;
  // Modifier lines are indented by three characters under their item.
  qty_x = int16_t(LINE_MARGIN + (kind == KIND_MODIFIER ? 3 * cw : 0));
  size_x = name_x = int16_t(the_display->TextWidth(qty_text) + qty_x + cw);
  if (kind != KIND_MODIFIER)
    name_x = int16_t(name_x + (size_name ? the_display->TextWidth(size_name) : 0) + cw);
  price_width = int16_t(the_display->TextWidth(price_text) + LINE_MARGIN);
  return 1;
}

void TICKET_ITEM::SetSize(int16_t size) {
  const MENU_ITEM* size_item = MenuItem(size);
  size_row = size_item ? size : int16_t(-1);
  price_column = 0;
  size_name = size_item ? size_item->ticket_name : nullptr;
  // A bare size line only changes its size; its texts wait for the item.
  if (kind != KIND_ITEM) return;
  const int16_t column = ColumnFor(item_row, size_row);
  if (column >= 0)
    price_column = column;
  else
    size_name = nullptr;  // no price column serves this size: it does not apply
  SetQuantity(quantity);
}

void TICKET_ITEM::AttachItem(int16_t row) {
  if (row < 0) return;
  if (row == item_row) {
    SetQuantity(int16_t(quantity + 1));
  } else if (kind == KIND_SIZE && MenuKind(row) == KIND_ITEM) {
    item_row = row;
    item_name = MenuItem(row)->ticket_name;
    kind = KIND_ITEM;
    SetSize(size_row);
  }
}

int16_t TICKET_ITEM::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_SET_RECT:
      WINDOW_OBJECT::HandleEvent(event);
      if (the_display) text_y = int16_t((rect.Height() - the_display->FontHeight(LINE_FONT)) / 2);
      return 1;
    case EV_FOCUS:
      highlight = 1;
      return 1;
    case EV_UNFOCUS:
      highlight = 0;
      return 1;
    default:
      return WINDOW_OBJECT::HandleEvent(event);
  }
}

// A plain modifier shows only its name; "NO " and "2 X" are shown.
bool TICKET_ITEM::ShowsQuantity() const {
  return !(kind == KIND_MODIFIER && quantity == 1);
}

void TICKET_ITEM::Draw() {
  if (!the_display || !scheme) return;
  the_display->SetFont(LINE_FONT);
  // White on the selection bar, black otherwise.
  the_display->SetColor(int16_t(highlight ? scheme->fill : scheme->text));
  const int16_t y = int16_t(rect.top + text_y);
  const bool modifier = kind == KIND_MODIFIER;
  const int16_t price_x = int16_t(rect.right - price_width);
  if (item_name && (kind == KIND_ITEM || modifier)) {
    // A long name behind a long quantity and size stops short of the price: the amount must
    // stay readable.
    // Cut by character: a name is UTF-8.
    int16_t length = int16_t(Utf8Count(item_name, std::strlen(item_name)));
    if (!modifier) {
      const int16_t room = int16_t(price_x - (rect.left + name_x) - LINE_MARGIN);
      while (length > 0 && the_display->TextWidth(item_name, length) > room) --length;
    }
    if (length > 0)
      the_display->DrawText(int16_t(rect.left + name_x), y, item_name, LINE_FONT, length);
  }
  if (!modifier) {
    if (size_name) the_display->DrawText(int16_t(rect.left + size_x), y, size_name, LINE_FONT);
    the_display->DrawText(price_x, y, price_text, LINE_FONT);
  }
  if (modifier && quantity == 0) the_display->SetColor(NO_COLOUR);
  if (ShowsQuantity()) the_display->DrawText(int16_t(rect.left + qty_x), y, qty_text, LINE_FONT);
}

const char* TICKET_ITEM::DumpText() const {
  std::string shown;
  const auto add = [&shown](const char* part) {
    if (!part) return;
    std::string piece(part);
    while (!piece.empty() && piece.back() == ' ') piece.pop_back();
    if (piece.empty()) return;
    if (!shown.empty()) shown += ' ';
    shown += piece;
  };
  const bool modifier = kind == KIND_MODIFIER;
  if (ShowsQuantity()) add(qty_text);
  if (!modifier) add(size_name);
  if (kind == KIND_ITEM || modifier) add(item_name);
  if (!modifier) add(price_text);
  std::snprintf(dump_text, sizeof dump_text, "%s", shown.c_str());
  return dump_text;
}

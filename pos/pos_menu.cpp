#include "pos/pos_menu.h"

#include <cmath>

#include "pos/menu_button.h"
#include "pos/menu_items.h"
#include "pos/menu_manager.h"
#include "pos/pos_events.h"
#include "qor/controls/field.h"
#include "qor/controls/label.h"

using namespace qor;

namespace {

constexpr int16_t NONE = -1;

// Captions right-anchored at one x, their values at another, rows 20 pixels apart.
constexpr int16_t CAPTION_X = 150;
constexpr int16_t VALUE_X = 212;
constexpr int16_t SUBTOTAL_Y = 10;
constexpr int16_t TAX_Y = 30;
constexpr int16_t CHARGE_Y = 50;
constexpr int16_t TOTAL_Y = 70;
constexpr int16_t TENDERED_Y = 100;
constexpr int16_t TENDERED_X = 220;
constexpr uint16_t LABEL_SCHEME = 6;
constexpr uint16_t LABEL_STYLE = 0x1042;  // right-anchored, visible, auto-delete
constexpr uint16_t FIELD_SCHEME = 7;
constexpr uint16_t FIELD_STYLE = 0x1CC2;  // right-anchored, sunken, opaque, sensitive
constexpr const char* TENDERED_MASK = "9999.99";
constexpr int32_t TENDERED_MAX = 999999;  // cents: the most TENDERED_MASK shows

}  // namespace

// clang-format off
const MENU_GRID SANDWICH_GRID = {
    {   6,    0, NONE,    8,   13},
    {NONE,    1, NONE,    9,   15},
    {NONE,    2, NONE,   10,   14},
    {   7,    3, NONE,   11,   16},
    {NONE,    4, NONE,   12,   27},
    {NONE,    5, NONE, NONE,   24},
};

const MENU_GRID SIDES_GRID = {
    {  17,   23, NONE,   34,   28},
    {  18,   24, NONE,   35,   29},
    {  19,   25, NONE,   36,   30},
    {  20,   26, NONE, NONE,   31},
    {  21,   27, NONE,   33,   32},
    {  22, NONE, NONE, NONE, NONE},
};

const MENU_GRID TENDER_GRID = {
    {NONE, NONE, NONE,   59,   60},
    {NONE, NONE, NONE,   61,   62},
    {  42,   55,   56,   57,   43},
    {  41,   52,   53,   54,   44},
    {  40,   49,   50,   51,   45},
    {NONE,   48,   47,   58,   46},
};
// clang-format on

POS_MENU::POS_MENU() = default;

POS_MENU::~POS_MENU() {
  if (MENU_MANAGER* manager = FindMenuManager()) manager->Forget(this);
}

void POS_MENU::AddButtons(const MENU_GRID& grid) {
  for (int16_t column = 0; column < MENU_GRID_COLUMNS; ++column)
    for (int16_t row = 0; row < MENU_GRID_ROWS; ++row) {
      const int16_t item = grid[row][column];
      if (item == NONE) continue;
      // Size form: 72 x 64 at the cell's corner.
      const gRECT box{MENU_GRID_X[column], MENU_GRID_Y[row], -MENU_BUTTON_WIDTH,
                      -MENU_BUTTON_HEIGHT};
      Add(new MENU_BUTTON(box, item));
    }
}

void POS_MENU::AddTenderPanel() {
  const auto label = [this](int16_t x, int16_t y, const char* text) {
    auto* made = new LABEL(x, y, LABEL_SCHEME, text, 0, 0, LABEL_STYLE);
    Add(made);
    return made;
  };
  tendered_field =
      new FIELD(TENDERED_X, TENDERED_Y, FIELD_SCHEME, &tendered, TENDERED_MASK, 0, FIELD_STYLE);
  Add(tendered_field);
  label(CAPTION_X, TENDERED_Y, "Tendered:");
  total_label = label(VALUE_X, TOTAL_Y, total_text);
  total_caption = label(CAPTION_X, TOTAL_Y, "Total:");
  charge_label = label(VALUE_X, CHARGE_Y, charge_text);
  order_type_label = label(CAPTION_X, CHARGE_Y, "");
  tax_label = label(VALUE_X, TAX_Y, tax_text);
  tax_caption = label(CAPTION_X, TAX_Y, "Tax:");
  subtotal_label = label(VALUE_X, SUBTOTAL_Y, subtotal_text);
  subtotal_caption = label(CAPTION_X, SUBTOTAL_Y, "Sub-Total:");
  AddButtons(TENDER_GRID);
}

void POS_MENU::ShowAmount(LABEL* label, char* text, int32_t cents, LABEL* caption) {
  if (!label) return;
  FormatAmount(cents, text, AMOUNT_TEXT_SIZE);
  label->SetText(text, nullptr);
  KeepCaptionClear(caption, label, int16_t(VALUE_X - CAPTION_X));
}

void POS_MENU::ShowTotals(const EVENT& event) {
  const int32_t subtotal = EventSubtotal(event);
  ShowAmount(subtotal_label, subtotal_text, subtotal, subtotal_caption);
  const MENU_ITEM* order_type = MenuItem(event.value);
  if (order_type_label)
    order_type_label->SetText(order_type ? order_type->ticket_name : "", nullptr);
  // Tax is charged on the sub-total only, not on the order type's charge.
  const int32_t charge = order_type ? order_type->prices[0] : 0;
  ShowAmount(charge_label, charge_text, charge, nullptr);
  const int32_t tax = SalesTax(subtotal);
  ShowAmount(tax_label, tax_text, tax, tax_caption);
  if (!total_label) return;
  // Within a ticket's limits the total fits 32 bits; summed wider, a stray event cannot wrap it.
  FormatAmount(int64_t(charge) + subtotal + tax, total_text, AMOUNT_TEXT_SIZE);
  total_label->SetText(total_text, nullptr);
  KeepCaptionClear(total_caption, total_label, int16_t(VALUE_X - CAPTION_X));
}

int64_t POS_MENU::TenderedCents() const {
  return std::llround(tendered * 100.0);
}

// Typed at the end of the field, a digit comes in from the right and moves the others left; in a
// field that is full, that would push the first digit out and leave an amount nobody typed.
bool POS_MENU::PushesOutADigit(const EVENT& event) const {
  const char* text = tendered_field->text;
  const bool digit = event.y >= '0' && event.y <= '9';
  const bool full = text && text[0] && text[0] != ' ';
  return digit && full && tendered_field->column >= tendered_field->length;
}

int16_t POS_MENU::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_POS_TOTALS:
      // Only the tender panel shows totals.
      if (subtotal_label) ShowTotals(event);
      return 1;
    case EV_POS_MONEY:
      // A money key adds its amount; "Clear Entry" (0) starts again from nothing. An amount
      // the field could not show is refused: the field would show a row of stars, and the next
      // key would start again from zero.
      if (event.value != 0 && TenderedCents() + event.value > TENDERED_MAX) return 1;
      tendered = event.value == 0 ? 0.0 : event.value / 100.0 + tendered;
      if (tendered_field) tendered_field->SetValue(nullptr, nullptr);
      return 1;
    case EV_KEY:
      // Keypad and keyboard both edit the tendered amount.
      if (!tendered_field) return 1;
      if (PushesOutADigit(event)) return 1;
      return tendered_field->HandleEvent(event);
    default:
      return WINDOW::HandleEvent(event);
  }
}

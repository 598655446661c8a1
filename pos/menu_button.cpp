/*
 * Binds a COMBO_BUTTON to one MENU_ITEMS row. The helpers look the row up through MenuItem and
 * fall back to scheme 0, no label, font 0 and no icon when it is outside the table. Draw adds a
 * triangle over the face's top-left corner. GetIconSize and DrawIcon drop the icon for rows in
 * hidden mode. SetPressed turns a press into one or two events chosen by the row's kind, aimed at
 * the menu manager, the ticket manager or the kernel; some are sent with PostEvent and others with
 * PostDeferred.
 */
#include "pos/menu_button.h"

#include "pos/menu_items.h"
#include "pos/pos_events.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"

using namespace qor;

namespace {

uint16_t SchemeOf(int16_t row) {
  const MENU_ITEM* item = MenuItem(row);
  return item ? item->scheme : uint16_t(0);
}

const char* LabelOf(int16_t row) {
  const MENU_ITEM* item = MenuItem(row);
  return item ? item->label : nullptr;
}

int16_t FontOf(int16_t row) {
  const MENU_ITEM* item = MenuItem(row);
  return item ? item->font : int16_t(0);
}

const ICON* IconOf(int16_t row) {
  const MENU_ITEM* item = MenuItem(row);
  return item ? item->icon : nullptr;
}

bool IconHidden(int16_t row) {
  const MENU_ITEM* item = MenuItem(row);
  return item && item->icon_mode == ICON_MODE_HIDDEN;
}

}  // namespace

MENU_BUTTON::MENU_BUTTON(const gRECT& rect, int16_t menu_row)
    : COMBO_BUTTON(rect, SchemeOf(menu_row), LabelOf(menu_row), FontOf(menu_row), IconOf(menu_row),
                   MENU_BUTTON_STYLE, 0, 0),
      row(menu_row) {}

void MENU_BUTTON::Draw() {
  COMBO_BUTTON::Draw();
  // The base button is drawn even with no display; only the triangle is skipped.
  if (!the_display || !the_kernel) return;
  // For a face at left 100, top 40 the triangle is (100,40), (115,40), (100,55).
  const gPOINT corner[3] = {{face.left, face.top},
                            {int16_t(face.left + MENU_CORNER_SIZE), face.top},
                            {face.left, int16_t(face.top + MENU_CORNER_SIZE)}};
  the_display->FillPolygon(corner, 3, the_kernel->GetScheme(MENU_CORNER_SCHEME));
}

void MENU_BUTTON::GetIconSize(int16_t& width, int16_t& height) {
  // A zero size is what keeps a hidden icon from taking room.
  if (IconHidden(row)) {
    width = height = 0;
    return;
  }
  COMBO_BUTTON::GetIconSize(width, height);
}

void MENU_BUTTON::DrawIcon() {
  if (!IconHidden(row)) COMBO_BUTTON::DrawIcon();
}

void MENU_BUTTON::SetPressed(int16_t) {
  BUTTON::SetPressed(pressed);
  // Menu buttons act on the press.
  if (pressed != 1 || !the_kernel) return;
  const MENU_ITEM* item = MenuItem(row);
  if (!item) return;
  // Source, row and rect are common to every kind; each case sets the code and the target.
  EVENT event;
  event.source = this;
  event.value = row;
  event.rect = rect;
  switch (item->kind) {
    case KIND_CATEGORY:
      event.code = EV_POS_SHOW_MENU;
      event.target_id = ID_MENU_MANAGER;
      the_kernel->PostEvent(event);
      break;
    // Items, modifiers and sizes share one event code; the row in `value` tells the ticket manager
    // which one it is.
    case KIND_ITEM:
    case KIND_MODIFIER:
    case KIND_SIZE:
      event.code = EV_POS_ITEM;
      event.target_id = ID_TICKET_MANAGER;
      the_kernel->PostDeferred(event);
      break;
    case KIND_ORDER_TYPE:
      event.code = EV_POS_ORDER_TYPE;
      event.target_id = ID_TICKET_MANAGER;
      the_kernel->PostEvent(event);
      break;
    case KIND_PAYMENT:
      // The sale ends: the ticket is cleared at once, then a sandwich menu replaces the panel.
      event.code = EV_POS_SHOW_MENU;
      event.value = ROW_SANDWICHES;
      event.target_id = ID_MENU_MANAGER;
      event.rect = the_kernel->zoom_origin;
      the_kernel->PostDeferred(event);
      event.code = EV_POS_CLEAR;
      event.target_id = ID_TICKET_MANAGER;
      the_kernel->PostEvent(event);
      break;
    case KIND_KEY:
      // The character travels in `y`; `value` stays the row, not a key word.
      event.code = EV_KEY;
      event.target_id = ID_KERNEL;
      event.y = item->codes[0];
      the_kernel->PostEvent(event);
      break;
    // Here `value` holds the cents in place of the row; 0 means clear.
    case KIND_MONEY:
      event.code = EV_POS_MONEY;
      event.target_id = ID_KERNEL;
      event.value = item->codes[0];
      the_kernel->PostEvent(event);
      break;
    // Any other kind posts nothing.
    default:
      break;
  }
}

/*
 * Turns menu presses and ticket keys into changes to the owned lines and keeps the sub-total in
 * step with them. HandleEvent first moves the lines' cursor to the list's selected line and notes
 * that line's price. Item or TicketKey then change the line, and may make a newly added line
 * current with old_price reset to 0. Afterwards the difference between the current line's price
 * and old_price goes into the sub-total. Any change is shown to the list's parent at once and
 * posted deferred to the menu manager.
 */
#include "pos/ticket_manager.h"

#include <new>

#include "pos/amounts.h"
#include "pos/menu_items.h"
#include "pos/pos_events.h"
#include "pos/ticket_item.h"
#include "pos/ticket_list.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"

using namespace qor;

// The dining-room order type is also what EV_POS_CLEAR restores when it empties a non-empty
// ticket.
TICKET_MANAGER::TICKET_MANAGER() : EVENT_DEVICE(ID_TICKET_MANAGER), order_type(ROW_DINING_ROOM) {}

TICKET_MANAGER::~TICKET_MANAGER() {
  DeleteAllLines();
}

// Deletes the lines without touching the list, so EV_POS_CLEAR clears the list before calling
// this.
void TICKET_MANAGER::DeleteAllLines() {
  while (lines.First()) {
    TICKET_ITEM* line = lines.Current();
    lines.Remove();
    delete line;
  }
}

// The trial sum is widened to 64 bits so it cannot overflow; e.g. with a sub-total of 1000, a line
// going from 250 to 500 tests 1250 against SUBTOTAL_MAX.
bool TICKET_MANAGER::Affords(int32_t old_price, int32_t new_price) const {
  return int64_t(subtotal) - old_price + new_price <= SUBTOTAL_MAX;
}

TICKET_ITEM* TICKET_MANAGER::NewLine(int16_t row) {
  // Keeping the count within int16_t keeps every line reachable by the list's 16-bit index.
  if (lines.Count() >= TICKET_LINES_MAX) return nullptr;
  // A failed allocation yields null, which callers handle exactly as a full ticket.
  auto* line = new (std::nothrow) TICKET_ITEM(row);
  if (line) line->SetQuantity(1);
  return line;
}

void TICKET_MANAGER::AppendLine(TICKET_ITEM* line) {
  // A line that could not be linked is deleted here, so callers detect the failure by an unchanged
  // line count.
  if (!lines.Append(line)) {
    delete line;
    return;
  }
  if (ticket_list) ticket_list->AddItem(line);
}

// After the selected line, which the preamble put the cursor on.
void TICKET_MANAGER::InsertLine(TICKET_ITEM* line) {
  if (!lines.InsertAfter(line)) {
    delete line;
    return;
  }
  if (ticket_list) {
    // The list does not adopt an inserted item the way it adopts an added one.
    line->parent = ticket_list;
    line->window = ticket_list->window;
    ticket_list->InsertItem(line);
  }
}

void TICKET_MANAGER::RemoveCurrentLine() {
  TICKET_ITEM* line = lines.Current();
  // The list lets go of the line before it is deleted.
  if (ticket_list) ticket_list->RemoveItem(line);
  lines.Remove();
  delete line;
}

void TICKET_MANAGER::Redraw(int16_t index) {
  if (ticket_list) ticket_list->IsShown(index, 1);
}

void TICKET_MANAGER::SendTotals(EVENT& event, uint16_t target_id) {
  event.code = EV_POS_TOTALS;
  event.value = order_type;
  SetEventSubtotal(event, subtotal);
  event.target_id = target_id;
  // Posted deferred, so the receiver handles the totals only after the current event.
  the_kernel->PostDeferred(event);
}

void TICKET_MANAGER::Item(const EVENT& event, TICKET_ITEM*& current, int16_t sel,
                          int32_t& old_price) {
  const int16_t row = event.value;
  switch (MenuKind(row)) {
    case KIND_ITEM:
      if (current && current->kind == KIND_SIZE) {
        // A size chosen first waits for its item.
        if (Affords(old_price, current->PriceAfterAttach(row))) {
          current->AttachItem(row);
          Redraw(sel);
        }
      } else if (current && current->item_row == row) {
        if (Affords(old_price, current->PriceAt(int16_t(current->quantity + 1))) &&
            current->SetQuantity(int16_t(current->quantity + 1)))
          Redraw(sel);
      } else if (TICKET_ITEM* line = NewLine(row)) {
        // A new line whose price the sub-total cannot take is dropped before it joins the ticket.
        if (!Affords(0, line->line_price)) {
          delete line;
          break;
        }
        const int16_t count = lines.Count();
        AppendLine(line);
        // Only a line that really joined becomes current; old_price 0 makes its whole price count.
        if (lines.Count() > count) {
          old_price = 0;
          current = line;
        }
      }
      break;
    case KIND_MODIFIER:
      // A modifier belongs under an item or its other modifiers.
      if (!current || (current->kind != KIND_ITEM && current->kind != KIND_MODIFIER)) break;
      // The same modifier again counts up instead of adding a line. Modifier prices are 0, so no
      // Affords check is needed.
      if (current->kind == KIND_MODIFIER && current->item_row == row) {
        if (current->SetQuantity(int16_t(current->quantity + 1))) Redraw(sel);
      } else if (TICKET_ITEM* line = NewLine(row)) {
        const int16_t count = lines.Count();
        // Inserting after the selected line keeps the modifier under its item.
        InsertLine(line);
        if (lines.Count() > count) {
          old_price = 0;
          current = line;
        }
      }
      break;
    case KIND_SIZE:
      if (current && current->kind == KIND_SIZE) {
        // A second size replaces the pending one on the same bare size line.
        current->SetSize(row);
        Redraw(sel);
      } else if (TICKET_ITEM* line = NewLine(row)) {
        const int16_t count = lines.Count();
        AppendLine(line);
        if (lines.Count() > count) {
          old_price = 0;
          current = line;
        }
      }
      break;
    default:
      break;
  }
  // The pressed menu button zooms onto the line it changed.
  if (ticket_list && ticket_list->IsShown(ticket_list->selected, 0) && ticket_list->selected_item &&
      the_display)
    the_display->ZoomRect(event.rect, ticket_list->selected_item->rect);
}

void TICKET_MANAGER::TicketKey(int16_t key, TICKET_ITEM*& current, int16_t sel,
                               int32_t& old_price) {
  if (!current) return;
  switch (key) {
    case TICKET_MORE:
      if (Affords(old_price, current->PriceAt(int16_t(current->quantity + 1))) &&
          current->SetQuantity(int16_t(current->quantity + 1)))
        Redraw(sel);
      break;
    case TICKET_LESS:
      // Never below 0: an item at 0 stays on the ticket at price 0.
      if (current->quantity > 0 && current->SetQuantity(int16_t(current->quantity - 1)))
        Redraw(sel);
      break;
    case TICKET_NO:
      // Toggles between "NO " and the plain modifier.
      if (current->kind != KIND_MODIFIER) break;
      // Quantity 0 shows "NO "; any other quantity returns to 1.
      current->SetQuantity(current->quantity > 0 ? int16_t(0) : int16_t(1));
      Redraw(sel);
      break;
    case TICKET_CANCEL: {
      const int16_t kind = current->kind;
      // The line is deleted only when the cursor at sel really holds the selected line.
      lines.Goto(sel);
      if (lines.Current() == current) {
        // With current cleared below, the sub-total drops by this sum of removed prices.
        old_price = current->line_price;
        RemoveCurrentLine();
        // An item takes its modifiers (and a size waiting below it) along, up to the next item.
        if (kind == KIND_ITEM) {
          // After each removal the following lines start at index sel. The loop stops at the next
          // item or the end of the ticket.
          while (lines.Count() > sel) {
            TICKET_ITEM* next = lines.Current();
            if (!next || next->kind == KIND_ITEM) break;
            old_price += next->line_price;
            RemoveCurrentLine();
          }
        }
      }
      current = nullptr;
      break;
    }
    default:
      break;
  }
}

int16_t TICKET_MANAGER::HandleEvent(EVENT& event) {
  // The selected line is the one the event acts on; the ticket's cursor follows it.
  TICKET_ITEM* current = nullptr;
  int16_t sel = -1;
  if (ticket_list) {
    // The cast gives null when nothing is selected or the selection is not a ticket line.
    current = dynamic_cast<TICKET_ITEM*>(ticket_list->selected_item);
    sel = ticket_list->selected;
    // The cursor now matches the selection, which InsertLine and the Cancel key rely on.
    lines.Goto(sel);
  }
  int32_t old_price = current ? current->line_price : 0;

  switch (event.code) {
    case EV_POS_ITEM:
      Item(event, current, sel, old_price);
      break;
    case EV_POS_TICKET_KEY:
      TicketKey(event.value, current, sel, old_price);
      break;
    case EV_POS_CLEAR:
      // An empty ticket keeps its order type.
      if (lines.Count()) {
        if (ticket_list) ticket_list->Clear();
        DeleteAllLines();
        order_type = ROW_DINING_ROOM;
        // With current null, an old_price of the whole sub-total brings the sub-total to 0.
        old_price = subtotal;
        current = nullptr;
      }
      break;
    case EV_POS_ORDER_TYPE:
      if (event.value != order_type) {
        order_type = event.value;
        EVENT totals = event;
        SendTotals(totals, ID_MENU_MANAGER);
      }
      // No line price changes for this event, so nothing is added to the sub-total below.
      current = nullptr;
      old_price = 0;
      break;
    case EV_POS_REQUEST_TOTALS: {
      EVENT totals = event;
      SendTotals(totals, ID_MENU_MANAGER);
      current = nullptr;
      old_price = 0;
      break;
    }
    default:
      // A line pressed in the list: the preamble has followed the selection.
      break;
  }

  const int32_t new_price = current ? current->line_price : 0;
  // Totals are announced only on a real price change; e.g. More on a 250-cent line at quantity 2
  // goes from 500 to 750 and adds 250.
  if (new_price != old_price) {
    subtotal += new_price - old_price;
    event.code = EV_POS_TOTALS;
    event.value = order_type;
    SetEventSubtotal(event, subtotal);
    if (ticket_list && ticket_list->parent) {
      // The parent gets a copy to show at once, because event itself is then retargeted for the
      // deferred post.
      EVENT shown = event;
      ticket_list->parent->HandleEvent(shown);
    }
    event.target_id = ID_MENU_MANAGER;
    the_kernel->PostDeferred(event);
  }
  return 1;
}

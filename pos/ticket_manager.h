#pragma once
// TICKET_MANAGER: the device that owns the order ticket. It turns the menu's item, size and
// modifier presses and the ticket window's More, Less, No and Cancel into line changes, keeps
// the sub-total in integer cents and the order type, and announces every change of the
// sub-total with EV_POS_TOTALS to the ticket window and the tender panel.
//
// The lines live here, not in a window: the ticket survives window changes, and the list that
// shows them is reached only through `ticket_list`. A payment or Exit empties the ticket.
//
// Limits: besides each line's quantity limit (TICKET_ITEM), a change that would take the
// sub-total past SUBTOTAL_MAX is refused, so the sub-total, the tax and the total stay exact;
// and a ticket holds at most as many lines as its list can show (16-bit indexes), so the two
// never part.

#include <cstdint>

#include "qor/core/dllist.h"
#include "qor/core/event_device.h"

using namespace qor;

class TICKET_ITEM;

constexpr int16_t TICKET_LINES_MAX = INT16_MAX;

class TICKET_MANAGER : public EVENT_DEVICE {
 public:
  TICKET_MANAGER();
  // Deletes every line.
  ~TICKET_MANAGER() override;
  TICKET_MANAGER(const TICKET_MANAGER&) = delete;
  TICKET_MANAGER& operator=(const TICKET_MANAGER&) = delete;

  int16_t HandleEvent(EVENT& event) override;
  int16_t Poll() override { return POLL_NOTHING; }

  K_DLLIST<TICKET_ITEM*> lines;  // ticket order; the cursor follows the selected line
  int32_t subtotal = 0;          // cents: the sum of the lines' prices
  int16_t order_type;            // row of the chosen order type

 private:
  // Whether the sub-total can take a line going from one price to another.
  bool Affords(int32_t old_price, int32_t new_price) const;
  // A new line for the row with quantity 1, or null when the ticket is full or memory ran out.
  TICKET_ITEM* NewLine(int16_t row);
  void AppendLine(TICKET_ITEM* line);
  void InsertLine(TICKET_ITEM* line);
  // Unlinks the line at the cursor from the list and the ticket and deletes it.
  void RemoveCurrentLine();
  void DeleteAllLines();
  void Redraw(int16_t index);
  void Item(const EVENT& event, TICKET_ITEM*& current, int16_t sel, int32_t& old_price);
  void TicketKey(int16_t key, TICKET_ITEM*& current, int16_t sel, int32_t& old_price);
  void SendTotals(EVENT& event, uint16_t target_id);
};

#pragma once
// The point of sale's routing ids, event codes and ticket button values. The codes lie below the
// library's range; their `target_id` routes them to one of the two managers or to the kernel.

#include <cstdint>

#include "qor/core/event.h"

using namespace qor;

// Routing ids of the two devices that carry the sale's state.
constexpr uint16_t ID_MENU_MANAGER = 1;
constexpr uint16_t ID_TICKET_MANAGER = 2;

constexpr uint16_t EV_POS_EXIT = 10;        // the bar's Exit button
constexpr uint16_t EV_POS_ITEM = 11;        // value = row, rect = the pressed button
constexpr uint16_t EV_POS_SHOW_MENU = 12;   // value = category row (0: none), rect = zoom origin
constexpr uint16_t EV_POS_TICKET_KEY = 13;  // value = TICKET_MORE .. TICKET_CANCEL
constexpr uint16_t EV_POS_CLEAR = 14;       // the sale ends: the ticket is emptied
constexpr uint16_t EV_POS_ORDER_TYPE = 15;  // value = order-type row
constexpr uint16_t EV_POS_MONEY = 17;       // value = cents, 0 = clear the tendered amount
constexpr uint16_t EV_POS_TOTALS = 19;      // value = order-type row, x/y = sub-total
constexpr uint16_t EV_POS_REQUEST_TOTALS = 20;  // the tender panel asks for EV_POS_TOTALS

// What the ticket window's four buttons ask of the selected line.
constexpr int16_t TICKET_MORE = 1;
constexpr int16_t TICKET_LESS = 2;
constexpr int16_t TICKET_NO = 3;
constexpr int16_t TICKET_CANCEL = 4;

// The sub-total travels as one 32-bit number split over `x` (low half) and `y` (high half).
inline void SetEventSubtotal(EVENT& event, int32_t cents) {
  const uint32_t bits = uint32_t(cents);
  event.x = int16_t(uint16_t(bits & 0xFFFFu));
  event.y = int16_t(uint16_t(bits >> 16));
}

inline int32_t EventSubtotal(const EVENT& event) {
  return int32_t(uint32_t(uint16_t(event.x)) | (uint32_t(uint16_t(event.y)) << 16));
}

/*
 * Builds the ticket's list with automatic selection and keeps the global ticket_list on the live
 * list.
 */
#include "pos/ticket_list.h"

using namespace qor;

TICKET_LIST* ticket_list = nullptr;

TICKET_LIST::TICKET_LIST(gRECT rect, uint16_t scheme_id)
    : VLIST(rect, scheme_id, TICKET_LIST_STYLE, -1, TICKET_LINE_HEIGHT) {
  auto_select = 1;
  ticket_list = this;
}

TICKET_LIST::~TICKET_LIST() {
  if (ticket_list == this) ticket_list = nullptr;
}

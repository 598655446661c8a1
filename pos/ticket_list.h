#pragma once
// TICKET_LIST: the list that shows the ticket's lines, the TICKET_ITEMs themselves. Every line
// added or inserted becomes the selected line and is scrolled into view.
//
// While one exists, `ticket_list` points to it. The ticket's owner reaches the list only through
// that reference, so the ticket works on without a display while no ticket window is open.

#include <cstdint>

#include "qor/controls/vlist.h"

using namespace qor;

constexpr uint16_t TICKET_LIST_STYLE = 0x1CE0;  // sunken, opaque, notices to the parent
constexpr int16_t TICKET_LINE_HEIGHT = 40;

class TICKET_LIST : public VLIST {
 public:
  TICKET_LIST(gRECT rect, uint16_t scheme_id);
  // Forgets `ticket_list` when it is this list.
  ~TICKET_LIST() override;

  const char* ClassName() const override { return "TICKET_LIST"; }
};

extern TICKET_LIST* ticket_list;

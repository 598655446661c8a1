#pragma once
// POS_TICKET_WINDOW: the left third of the point-of-sale screen: the ticket's lines in a
// scrolling list, the running sub-total, and "More", "Less", "No" and "Cancel" for the selected
// line. The window passes its buttons, list presses and typed keys on to the managers and shows
// every new sub-total.

#include <cstdint>

#include "pos/amounts.h"
#include "qor/window/window.h"

namespace qor {
class LABEL;
}  // namespace qor
using namespace qor;

class TICKET_LIST;

constexpr gRECT POS_TICKET_RECT{0, 0, 250, 480};

class POS_TICKET_WINDOW : public WINDOW {
 public:
  POS_TICKET_WINDOW();

  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "POS_TICKET_WINDOW"; }

  TICKET_LIST* list = nullptr;
  LABEL* subtotal_label = nullptr;
  char subtotal_text[AMOUNT_TEXT_SIZE] = "";  // wide enough for any sub-total

  // "Sub-total:", which steps left when a wide sub-total needs its room.
  LABEL* subtotal_caption = nullptr;
  int16_t caption_spacing = 0;
};

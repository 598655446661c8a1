#include "demo/sample_list.h"

#include <cstdio>

#include "demo/help_texts.h"
#include "demo/option_button.h"
#include "demo/sample_parts.h"
#include "qor/controls/flag_item.h"
#include "qor/controls/scroll_bar.h"
#include "qor/controls/vlist.h"
#include "qor/kernel/kernel.h"

using namespace qor;

namespace {

constexpr uint16_t LIST_SCHEME = 8;
constexpr uint16_t LIST_STYLE = 0x1CC0;  // sunken, opaque, sensitive, visible, auto-delete
constexpr uint16_t BAR_SCHEME = 10;
constexpr uint16_t BAR_STYLE = 0x18C0;
constexpr uint16_t ITEM_SCHEME = 9;
constexpr uint16_t ITEM_STYLE = 0x9040;  // visible, auto-delete, keeps its own copy of the text
constexpr int16_t NO_SELECTION = -1;
constexpr int16_t CONTROL_HEIGHT_ROWS = 0;  // rows as high as the kernel's controls

}  // namespace

LIST_WINDOW::LIST_WINDOW() {
  DressSampleWindow(*this, LIST_WINDOW_WIDTH, LIST_WINDOW_HEIGHT, SAMPLE_SCHEME, "List Box");
  // Thirty pixels short of the window's width: room for the docked bar inside the list.
  const gRECT box{10, 10, int16_t(LIST_WINDOW_WIDTH - 30), 198};
  list = new VLIST(box, LIST_SCHEME, LIST_STYLE, NO_SELECTION, CONTROL_HEIGHT_ROWS);
  list->Add(new SCROLL_BAR(BAR_SCHEME, SAMPLE_BUTTON_SCHEME, 0, 0, 0, SB_VERTICAL | SB_ATTACH,
                           BAR_STYLE));
  // Every item sets its own bit and clears all others: pressing one leaves exactly it marked.
  for (int16_t i = 0; i < LIST_WINDOW_ITEMS; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "Item #%d", i + 1);
    const uint16_t bit = uint16_t(1u << i);
    list->AddItem(new FLAG_ITEM(ITEM_SCHEME, text, 0, &marks, 0, bit, uint16_t(~bit), ITEM_STYLE));
  }
  Add(list);
  Add(MakeCloseOption(60, 220, "Ok"));
}

int16_t LIST_WINDOW::HandleEvent(EVENT& event) {
  if (event.code != CMD_OPTION) return WINDOW::HandleEvent(event);
  the_kernel->PostCloseWindow(this);
  return 1;
}

/*
 * Builds the ticket side of the point of sale: a TICKET_LIST with a vertical scroll bar, a
 * sub-total caption and value beneath it, and a row of four picture buttons. PictureIcon turns the
 * character pictures below into the buttons' icons at compile time, and TICKET_KEYS lists each
 * icon with the value its button posts. The window keeps no sale state of its own. HandleEvent
 * re-addresses ticket keys and list selections to the ticket manager and typed keys to the menu
 * manager, and draws only the sub-total that EV_POS_TOTALS carries. The layout reads the kernel's
 * control width and the display's font once, at construction.
 */
#include "pos/pos_ticket_window.h"

#include <new>

#include "demo/sample_windows.h"
#include "pos/picture_icon.h"
#include "pos/pos_events.h"
#include "pos/ticket_list.h"
#include "qor/controls/combo_button.h"
#include "qor/controls/label.h"
#include "qor/controls/scroll_bar.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"

using namespace qor;

namespace {

constexpr uint16_t TICKET_WINDOW_SCHEME = 13;
constexpr uint16_t LIST_SCHEME = 8;
constexpr uint16_t BAR_SCHEME = 10;
constexpr uint16_t BAR_BUTTON_SCHEME = 4;
constexpr uint16_t BAR_STYLE = 0x18C0;
constexpr uint16_t LABEL_SCHEME = 6;
constexpr uint16_t LABEL_STYLE = 0x1042;  // right-anchored
constexpr uint16_t KEY_SCHEME = 4;
constexpr uint16_t KEY_STYLE = 0x1BD1;
// In window coordinates the list at (5, 5) is 240 by 380, so it ends at y 385. The sub-total row
// sits 10 pixels below that at 395, and the 60-pixel keys run from 415 to 475.
constexpr int16_t LIST_EDGE = 5;
constexpr int16_t LIST_WIDTH = 240;
constexpr int16_t LIST_HEIGHT = 380;
constexpr int16_t SUBTOTAL_Y = 395;
constexpr int16_t KEY_Y = 415;
constexpr int16_t KEY_SIZE = 60;
// Both labels are right-anchored, so eight character widths separate the caption's anchor from the
// value's.
constexpr int16_t CAPTION_CHARS = 8;

// The four buttons' pictures, 40 x 40: a red plus sign, a blue minus sign, a red circle with a
// bar, and a waste bin.
// clang-format off
constexpr char MORE_PICTURE[40][41] = {
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "...............4444444444...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "....44444444444CCCCCCCCCC44444444444....",
    "....4CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC4....",
    "....4CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC4....",
    "....4CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC4....",
    "....4CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC4....",
    "....4CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC4....",
    "....4CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC4....",
    "....4CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC4....",
    "....4CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC4....",
    "....44444444444CCCCCCCCCC44444444444....",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4CCCCCCCC4...............",
    "...............4444444444...............",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
};
// Each row of every picture is exactly 40 characters. A shorter row stops the compilation in
// PictureIcon, and a longer one does not fit the 41-character row.
constexpr char LESS_PICTURE[40][41] = {
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "....11111111111111111111111111111111....",
    "....19999999999999999999999999999991....",
    "....19999999999999999999999999999991....",
    "....19999999999999999999999999999991....",
    "....19999999999999999999999999999991....",
    "....19999999999999999999999999999991....",
    "....19999999999999999999999999999991....",
    "....19999999999999999999999999999991....",
    "....19999999999999999999999999999991....",
    "....11111111111111111111111111111111....",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
};
constexpr char NO_PICTURE[40][41] = {
    "........................................",
    "..............444444444444..............",
    "...........444CCCCCCCCCCCC444...........",
    "..........44CCCCCCCCCCCCCCCC44..........",
    "........44CCCCCCCCCCCCCCCCCCCC44........",
    ".......44CCCCCCCCCCCCCCCCCCCCCC44.......",
    "......4CCCCCCCC4444444444CCCCCCCC4......",
    ".....4CCCCCCC44..........44CCCCCCC4.....",
    "....44CCCCCCC4.............44CCCCC44....",
    "....4CCCCCCCCC4.............44CCCCC4....",
    "...4CCCCCCCCCCC4..............4CCCCC4...",
    "..44CCCCCCCCCCCC4.............44CCCC44..",
    "..4CCCCCCCCCCCCCC4.............4CCCCC4..",
    "..4CCCC44CCCCCCCCC4.............4CCCC4..",
    ".4CCCCC4.4CCCCCCCCC4............4CCCCC4.",
    ".4CCCC4...4CCCCCCCCC4............4CCCC4.",
    ".4CCCC4....4CCCCCCCCC4...........4CCCC4.",
    ".4CCCC4.....4CCCCCCCCC4..........4CCCC4.",
    ".4CCCC4......4CCCCCCCCC4.........4CCCC4.",
    ".4CCCC4.......4CCCCCCCCC4........4CCCC4.",
    ".4CCCC4........4CCCCCCCCC4.......4CCCC4.",
    ".4CCCC4.........4CCCCCCCCC4......4CCCC4.",
    ".4CCCC4..........4CCCCCCCCC4.....4CCCC4.",
    ".4CCCC4...........4CCCCCCCCC4....4CCCC4.",
    ".4CCCC4............4CCCCCCCCC4...4CCCC4.",
    ".4CCCCC4............4CCCCCCCCC4.4CCCCC4.",
    "..4CCCC4.............4CCCCCCCCC44CCCC4..",
    "..4CCCCC4.............4CCCCCCCCCCCCCC4..",
    "..44CCCC44.............4CCCCCCCCCCCC44..",
    "...4CCCCC4..............4CCCCCCCCCCC4...",
    "....4CCCCC44.............4CCCCCCCCC4....",
    "....44CCCCC44.............4CCCCCCC44....",
    ".....4CCCCCCC44..........44CCCCCCC4.....",
    "......4CCCCCCCC4444444444CCCCCCCC4......",
    ".......44CCCCCCCCCCCCCCCCCCCCCC44.......",
    "........44CCCCCCCCCCCCCCCCCCCC44........",
    "..........44CCCCCCCCCCCCCCCC44..........",
    "...........444CCCCCCCCCCCC444...........",
    "..............444444444444..............",
    "........................................",
};
constexpr char CANCEL_PICTURE[40][41] = {
    "........................................",
    "........................................",
    "................00000000................",
    "................0......0................",
    "................0......0................",
    "................0......0................",
    ".....000000000000000000000000000000.....",
    ".....088888888888888888888888888880.....",
    ".....088888888888888888888888888880.....",
    ".....000000000000000000000000000000.....",
    "........................................",
    ".......0F888888888888888888888880.......",
    ".......0F888888888888888888888880.......",
    ".......0F888808888808888880888880.......",
    ".......0F888808888808888880888880.......",
    ".......0F888808888808888880888880.......",
    "........0F8888088888088880888880........",
    "........0F8888088888088880888880........",
    "........0F8888088888088880888880........",
    "........0F8888088888088880888880........",
    "........0F8888088888088880888880........",
    "........0F8888088888088880888880........",
    "........0F8888088888088880888880........",
    "........0F8888088888088880888880........",
    "........0F8888088888088880888880........",
    ".........0F88808888088888088880.........",
    ".........0F88808888088888088880.........",
    ".........0F88808888088888088880.........",
    ".........0F88808888088888088880.........",
    ".........0F88808888088888088880.........",
    ".........0F88808888088888088880.........",
    ".........0F88808888088888088880.........",
    ".........0F88808888088888088880.........",
    ".........0F88808888088888088880.........",
    "..........0F888088880888088880..........",
    "..........0F888088880888088880..........",
    "..........0F888888888888888880..........",
    "..........0F888888888888888880..........",
    "..........00000000000000000000..........",
    "........................................",
};
// clang-format on

constexpr auto MORE_ICON = PictureIcon(MORE_PICTURE);
// Each array is 2 + 40 × 40 = 1602 ICONs: width and height first, then the pixels row by row. They
// are constants, so TICKET_KEYS can hold pointers into them.
constexpr auto LESS_ICON = PictureIcon(LESS_PICTURE);
constexpr auto NO_ICON = PictureIcon(NO_PICTURE);
constexpr auto CANCEL_ICON = PictureIcon(CANCEL_PICTURE);

// One ticket button: its caption, its icon and the value its EV_POS_TICKET_KEY event carries.
struct TICKET_KEY {
  const char* text;
  const ICON* icon;
  int16_t value;
};

// The constructor lays the buttons out one KEY_SIZE apart in this order, so the array order is
// their left-to-right order.
constexpr TICKET_KEY TICKET_KEYS[] = {
    {"More", MORE_ICON.data(), TICKET_MORE},
    {"Less", LESS_ICON.data(), TICKET_LESS},
    {"No", NO_ICON.data(), TICKET_NO},
    {"Cancel", CANCEL_ICON.data(), TICKET_CANCEL},
};

}  // namespace

POS_TICKET_WINDOW::POS_TICKET_WINDOW() : WINDOW(POS_TICKET_RECT) {
  scheme = the_kernel->GetScheme(TICKET_WINDOW_SCHEME);

  // Negative width and height give the size, so the list spans x 5 to 245 and y 5 to 385.
  list = new TICKET_LIST({LIST_EDGE, LIST_EDGE, -LIST_WIDTH, -LIST_HEIGHT}, LIST_SCHEME);
  // The scroll bar is added to the list, not to the window. Its width is the control width that
  // value_x subtracts below.
  list->Add(
      new SCROLL_BAR(BAR_SCHEME, BAR_BUTTON_SCHEME, 0, 0, 0, SB_VERTICAL | SB_ATTACH, BAR_STYLE));
  Add(list);

  // Starting from a formatted zero, the label shows an amount rather than an empty string until
  // the first EV_POS_TOTALS arrives.
  FormatAmount(0, subtotal_text, sizeof subtotal_text);
  // The value ends where the list's scroll bar begins; its caption stands eight characters left.
  int16_t cw = 8;
  // Without a display the 8-pixel fallback stands. With one, font 0 is selected first, so
  // char_width is that font's width.
  if (the_display) {
    the_display->SetFont(0);
    cw = the_display->char_width;
  }
  // With the bar's control width of 50 this is 5 + 240 - (50 + 3) = 192, which keeps a 3-pixel gap
  // from the scroll bar.
  const int16_t value_x = int16_t(LIST_EDGE + LIST_WIDTH - (the_kernel->control_width + 3));
  // Kept in a member because HandleEvent passes the same gap to KeepCaptionClear. With 8-pixel
  // characters it is 64, which puts the caption's anchor at 128.
  caption_spacing = int16_t(CAPTION_CHARS * cw);
  subtotal_caption = new LABEL(int16_t(value_x - caption_spacing), SUBTOTAL_Y, LABEL_SCHEME,
                               "Sub-total:", 0, 0, LABEL_STYLE);
  subtotal_label = new LABEL(value_x, SUBTOTAL_Y, LABEL_SCHEME, subtotal_text, 0, 0, LABEL_STYLE);
  Add(subtotal_caption);
  Add(subtotal_label);

  int16_t x = LIST_EDGE;
  // The keys start at 5, 65, 125 and 185, so the last one ends at 245, the list's right edge.
  for (const TICKET_KEY& key : TICKET_KEYS) {
    Add(new COMBO_BUTTON({x, KEY_Y, -KEY_SIZE, -KEY_SIZE}, KEY_SCHEME, key.text, 0, key.icon,
                         KEY_STYLE, EV_POS_TICKET_KEY, key.value));
    x = int16_t(x + KEY_SIZE);
  }
}

// Returns 1 for every code it takes, whether or not anything was posted; other codes go to WINDOW.
int16_t POS_TICKET_WINDOW::HandleEvent(EVENT& event) {
  switch (event.code) {
    // The event goes on as it came, value included, with only its target changed. A release, whose
    // aux is not above zero, is swallowed.
    case EV_POS_TICKET_KEY:
      // The press acts; the release does nothing.
      if (event.aux > 0) {
        event.target_id = ID_TICKET_MANAGER;
        the_kernel->PostDeferred(event);
      }
      return 1;
    // Re-addressed the same way, so the selection reaches the ticket manager.
    case EV_ITEM_SELECTED:
      // A line pressed in the list: the ticket follows the selection.
      event.target_id = ID_TICKET_MANAGER;
      the_kernel->PostDeferred(event);
      return 1;
    // The text is formatted even when there is no label. The caption is kept clear with
    // caption_spacing, the same gap the constructor used to place it.
    case EV_POS_TOTALS:
      FormatAmount(EventSubtotal(event), subtotal_text, sizeof subtotal_text);
      if (subtotal_label) {
        subtotal_label->SetText(subtotal_text, nullptr);
        KeepCaptionClear(subtotal_caption, subtotal_label, caption_spacing);
      }
      return 1;
    // The bar forwards keys the same way, so typing reaches the tender panel whichever of the two
    // windows receives it.
    case EV_KEY:
      // Typed digits go on to the tender panel.
      event.target_id = ID_MENU_MANAGER;
      the_kernel->PostEvent(event);
      return 1;
    default:
      return WINDOW::HandleEvent(event);
  }
}

// With std::nothrow a failed allocation yields null instead of throwing, so callers must check the
// result.
WINDOW* MakePosTicketWindow() {
  return new (std::nothrow) POS_TICKET_WINDOW;
}

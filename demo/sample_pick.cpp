#include "demo/sample_pick.h"

#include "demo/help_texts.h"
#include "demo/option_button.h"
#include "demo/sample_parts.h"
#include "qor/controls/file_picker.h"
#include "qor/kernel/kernel.h"

using namespace qor;

namespace {

constexpr uint16_t PICKER_STYLE = 0x1AC0;  // raised, sensitive, visible, auto-delete
constexpr uint16_t LABEL_SCHEME = 6;
constexpr uint16_t LABEL_STYLE = 0x1041;
constexpr uint16_t FIELD_SCHEME = 7;
constexpr uint16_t FIELD_STYLE = 0x1CC1;
constexpr uint16_t LIST_SCHEME = 8;
constexpr uint16_t LIST_STYLE = 0x1CC0;
constexpr uint16_t BAR_SCHEME = 10;
constexpr uint16_t BAR_STYLE = 0x18C0;
constexpr uint16_t ITEM_SCHEME = 9;
constexpr int16_t ROW_HEIGHT = 16;
constexpr int16_t MARGIN = 10;        // around the picker, left and top
constexpr int16_t RIGHT_MARGIN = 20;  // window width past the picker's right edge
constexpr int16_t BUTTON_ROOM = 100;  // window height past the picker's bottom: the Ok button
constexpr int16_t BUTTON_GAP = 20;    // from the picker's bottom to the Ok button

}  // namespace

PICK_WINDOW::PICK_WINDOW() {
  DressSampleWindow(*this, PICK_WINDOW_START_SIZE, PICK_WINDOW_START_SIZE, SAMPLE_SCHEME,
                    "Pick File");
  // The picker writes its own right and bottom edges into the rectangle.
  gRECT extent{MARGIN, MARGIN, MARGIN, MARGIN};
  picker = new PICK_FILE(extent, "", SAMPLE_SCHEME, PICKER_STYLE, LABEL_SCHEME, LABEL_STYLE,
                         FIELD_SCHEME, FIELD_STYLE, LIST_SCHEME, LIST_STYLE, BAR_SCHEME, BAR_STYLE,
                         SAMPLE_BUTTON_SCHEME, ITEM_SCHEME, 0, ROW_HEIGHT);
  Add(picker);
  CentreSampleWindow(*this, int16_t(extent.right + RIGHT_MARGIN),
                     int16_t(extent.bottom + BUTTON_ROOM));
  Add(MakeCloseOption(MARGIN, int16_t(extent.bottom + BUTTON_GAP), "Ok"));
}

int16_t PICK_WINDOW::HandleEvent(EVENT& event) {
  switch (event.code) {
    case CMD_OPTION:
      the_kernel->PostCloseWindow(this);
      return 1;
    case EV_FILE_PICKED:
      if (event.value >= 2) the_kernel->PostCloseWindow(this);
      return 1;
    default:
      return WINDOW::HandleEvent(event);
  }
}

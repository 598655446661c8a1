#include "demo/sample_text.h"

#include "demo/help_texts.h"
#include "demo/option_button.h"
#include "demo/sample_parts.h"
#include "demo/startup.h"
#include "qor/controls/label.h"
#include "qor/kernel/kernel.h"

using namespace qor;

namespace {

constexpr uint16_t TEXT_SCHEME = 5;
constexpr uint16_t BLINK_SCHEME = 6;
constexpr uint16_t LEFT_STYLE = 0x1041;    // visible, auto-delete, left edge on the point
constexpr uint16_t RIGHT_STYLE = 0x1042;   // right edge on the point
constexpr uint16_t CENTRE_STYLE = 0x1040;  // centred on the point
constexpr uint16_t BLINK_STYLE = 0x3040;   // centred and blinking
constexpr int16_t ANCHOR_X = 195;          // the one line all three justifications meet

}  // namespace

TEXT_WINDOW::TEXT_WINDOW() {
  DressSampleWindow(*this, TEXT_WINDOW_WIDTH, TEXT_WINDOW_HEIGHT, SAMPLE_SCHEME, "Text Objects");
  Add(new LABEL(ANCHOR_X, 5, TEXT_SCHEME, "Left Justify", demo_font_64, 0, LEFT_STYLE));
  Add(new LABEL(ANCHOR_X, 30, TEXT_SCHEME, "Right Justify", demo_font_72, 0, RIGHT_STYLE));
  Add(new LABEL(ANCHOR_X, 60, TEXT_SCHEME, "Center Justify", demo_font_96, 0, CENTRE_STYLE));
  Add(new LABEL(ANCHOR_X, 110, BLINK_SCHEME, "Blinking Text", 0, 0, BLINK_STYLE));
  Add(MakeCloseOption(160, 130, "Close"));
}

int16_t TEXT_WINDOW::HandleEvent(EVENT& event) {
  if (event.code != CMD_OPTION) return WINDOW::HandleEvent(event);
  if (event.value == CMD_CLOSE) the_kernel->PostCloseWindow(this);
  return 1;
}

#include "demo/sample_window.h"

#include "demo/help_texts.h"
#include "demo/option_button.h"
#include "demo/sample_parts.h"
#include "qor/controls/label.h"
#include "qor/kernel/kernel.h"

using namespace qor;

namespace {

constexpr uint16_t TEXT_SCHEME = 6;
constexpr uint16_t TEXT_STYLE = 0x1040;  // visible, auto-delete, centred on its point

}  // namespace

SAMPLE_WINDOW::SAMPLE_WINDOW() {
  DressSampleWindow(*this, SAMPLE_WINDOW_WIDTH, SAMPLE_WINDOW_HEIGHT, SAMPLE_SCHEME,
                    "Blank Window");
  Add(new LABEL(95, 30, TEXT_SCHEME, "Sample Dialog Text", 0, 0, TEXT_STYLE));
  Add(MakeCloseOption(60, 70, "Close"));
}

int16_t SAMPLE_WINDOW::HandleEvent(EVENT& event) {
  // The press already closes: the close request waits in the queue until this event is done.
  if (event.code == CMD_OPTION) the_kernel->PostCloseWindow(this);
  return WINDOW::HandleEvent(event);
}

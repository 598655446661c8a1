/*
 * These helpers give every sample window its shared look. DressSampleWindow centres the window,
 * sets its scheme, frame and title bar, and turns on WF_ZOOM. The Make functions build OPTIONs of
 * one fixed size and style.
 */
#include "demo/sample_parts.h"

#include "demo/help_texts.h"
#include "demo/option_button.h"
#include "qor/controls/decorations.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/window/window.h"

using namespace qor;

namespace {

constexpr uint16_t TITLE_STYLE = 0x12C0;  // raised, sensitive, visible, auto-delete, centred
constexpr gRECT DEFAULT_SCREEN{0, 0, 640, 480};

}  // namespace

void CentreSampleWindow(WINDOW& window, int16_t width, int16_t height) {
  // Without a display device the window is centred on a 640 x 480 screen.
  window.rect.Centre(the_display ? the_display->screen : DEFAULT_SCREEN, width, height);
}

void DressSampleWindow(WINDOW& window, int16_t width, int16_t height, uint16_t scheme_id,
                       const char* title) {
  CentreSampleWindow(window, width, height);
  window.scheme = the_kernel->GetScheme(scheme_id);
  window.flags |= WF_ZOOM;
  window.SetFrame(new THREE_D_BORDER(SAMPLE_FRAME_SCHEME));
  window.Add(new TITLE_BAR(SAMPLE_TITLE_SCHEME, title, 0, TITLE_STYLE));
}

OPTION* MakeSampleOption(int16_t left, int16_t top, const char* text, DEMO_ICON icon,
                         int16_t help_index) {
  // The box is a fixed 70 x 30: a button placed at (10, 20) spans to (80, 50).
  const gRECT box{left, top, int16_t(left + SAMPLE_OPTION_WIDTH),
                  int16_t(top + SAMPLE_OPTION_HEIGHT)};
  return new OPTION(box, SAMPLE_BUTTON_SCHEME, text, 0, DemoIcon(icon), help_index,
                    SAMPLE_OPTION_STYLE);
}

OPTION* MakeCloseOption(int16_t left, int16_t top, const char* text) {
  // CMD_CLOSE goes in as the help index, which OPTION also sends as its command's argument; that
  // is the value TEXT_WINDOW checks.
  return MakeSampleOption(left, top, text, DEMO_ICON::CHECK_MARK, CMD_CLOSE);
}

#include "demo/sample_clocks.h"

#include "demo/help_texts.h"
#include "demo/option_button.h"
#include "demo/sample_parts.h"
#include "qor/controls/clock.h"
#include "qor/kernel/kernel.h"

using namespace qor;

namespace {

constexpr uint16_t FACE_SCHEME = 4;
constexpr uint16_t HAND_SCHEME = 23;   // its fill is the dial's white, the second hand's XOR
constexpr uint16_t DEFAULT_HANDS = 0;  // the clock's own default hand scheme
constexpr uint16_t CLOCK_BUTTON_STYLE = 0x1A40;  // raised, opaque, visible, auto-delete

struct CLOCK_SAMPLE {
  int16_t left, top, width, height;
  uint16_t hand_scheme;
  uint16_t clock_style;
};

constexpr CLOCK_SAMPLE CLOCKS[] = {
    {5, 5, 80, 90, HAND_SCHEME, 0x217},       // dial with second hand, date below
    {5, 100, 80, 90, HAND_SCHEME, 0x211},     // dial without second hand
    {5, 195, 80, 60, DEFAULT_HANDS, 0x227},   // digits with seconds, date below
    {90, 5, 150, 60, HAND_SCHEME, 0x117},     // dial with second hand, date left of it
    {90, 70, 150, 40, DEFAULT_HANDS, 0x127},  // digits with seconds, date left of them
    {90, 115, 80, 30, DEFAULT_HANDS, 0x261},  // 12-hour digits with am or pm
    {90, 150, 80, 40, DEFAULT_HANDS, 0x222},  // date only
};

}  // namespace

CLOCK_WINDOW::CLOCK_WINDOW() {
  DressSampleWindow(*this, CLOCK_WINDOW_WIDTH, CLOCK_WINDOW_HEIGHT, SAMPLE_SCHEME, "Clocks");
  for (const CLOCK_SAMPLE& c : CLOCKS) {
    const gRECT box{c.left, c.top, int16_t(c.left + c.width), int16_t(c.top + c.height)};
    if (c.hand_scheme == DEFAULT_HANDS)
      Add(new CLOCK(box, FACE_SCHEME, 0, c.clock_style, CLOCK_BUTTON_STYLE));
    else
      Add(new CLOCK(box, FACE_SCHEME, c.hand_scheme, 0, c.clock_style, CLOCK_BUTTON_STYLE));
  }
  Add(MakeCloseOption(130, 220, "Ok"));
}

int16_t CLOCK_WINDOW::HandleEvent(EVENT& event) {
  if (event.code != CMD_OPTION) return WINDOW::HandleEvent(event);
  the_kernel->PostCloseWindow(this);
  return 1;
}

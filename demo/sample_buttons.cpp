/*
 * The button sample window is dressed like every sample, then gets two scroll bars docked to it,
 * two labels, three COMBO_BUTTONs, the thirteen shaped buttons built by MakeShape from the SHAPES
 * table, and a closing OPTION. HandleEvent closes the window on CMD_OPTION. For each scroll step
 * it adds the step to x_value or y_value. Show then formats the total into the matching text
 * buffer and hands that buffer to its label.
 */
#include "demo/sample_buttons.h"

#include <cstdio>

#include "demo/help_texts.h"
#include "demo/icons.h"
#include "demo/option_button.h"
#include "demo/sample_parts.h"
#include "qor/controls/combo_button.h"
#include "qor/controls/label.h"
#include "qor/controls/scroll_bar.h"
#include "qor/controls/shaped_buttons.h"
#include "qor/kernel/kernel.h"

using namespace qor;

namespace {

constexpr uint16_t LABEL_SCHEME = 5;
constexpr uint16_t LABEL_STYLE = 0x1041;  // visible, auto-delete, left edge on its point
constexpr uint16_t BAR_SCHEME = 10;
constexpr uint16_t BAR_STYLE = 0x18C0;  // opaque, sensitive, visible, auto-delete
constexpr uint16_t STOP_SCHEME = 20;
// Outlined, raised, opaque, pressed by a touch, icon beside the text; neither posting nor
// handing to the parent, so a press shows and goes nowhere.
constexpr uint16_t SAMPLE_STYLE = 0x1BC9;
constexpr uint16_t ICON_ABOVE_STYLE = 0x1BC1;

// Turns a width and height into right and bottom edges: Box(5, 60, 70, 50) gives {5, 60, 75, 110}.
gRECT Box(int16_t left, int16_t top, int16_t width, int16_t height) {
  return {left, top, int16_t(left + width), int16_t(top + height)};
}

enum class SHAPE : int16_t { ROUND, ARROW, STOP, TRIANGLE };

// One row per shaped button, in client coordinates; direction is read only for arrows and
// triangles.
struct SHAPE_SAMPLE {
  SHAPE shape;
  const char* text;
  int16_t left, top, width, height;
  int16_t direction;
};

constexpr SHAPE_SAMPLE SHAPES[] = {
    {SHAPE::ROUND, "Round", 85, 5, 55, 55, 0},
    {SHAPE::ARROW, "Left", 85, 65, 55, 55, DIR_LEFT},
    {SHAPE::ROUND, "Oval", 90, 125, 45, 55, 0},  // upright
    {SHAPE::ARROW, "Up", 145, 5, 55, 55, DIR_UP},
    {SHAPE::STOP, "Stop", 145, 65, 55, 55, 0},
    {SHAPE::ARROW, "Down", 145, 125, 55, 55, DIR_DOWN},
    {SHAPE::ROUND, "Oval", 205, 10, 55, 45, 0},  // wide
    {SHAPE::ARROW, "Right", 205, 65, 55, 55, DIR_RIGHT},
    {SHAPE::ROUND, "Round", 205, 125, 55, 55, 0},
    {SHAPE::TRIANGLE, "Up", 265, 5, 55, 45, DIR_UP},
    {SHAPE::TRIANGLE, "Down", 265, 65, 55, 45, DIR_DOWN},
    {SHAPE::TRIANGLE, "Left", 325, 5, 45, 55, DIR_LEFT},
    {SHAPE::TRIANGLE, "Right", 325, 65, 45, 55, DIR_RIGHT},
};

// Picks the button class from the row's shape; only the stop button uses its own scheme, every
// other shape uses the sample button scheme.
WINDOW_OBJECT* MakeShape(const SHAPE_SAMPLE& s) {
  const gRECT box = Box(s.left, s.top, s.width, s.height);
  switch (s.shape) {
    case SHAPE::ROUND:
      return new ROUND_BUTTON(box, SAMPLE_BUTTON_SCHEME, s.text, 0, SAMPLE_STYLE, 0, 0);
    case SHAPE::ARROW:
      return new ARROW_BUTTON(box, SAMPLE_BUTTON_SCHEME, s.direction, s.text, 0, SAMPLE_STYLE, 0,
                              0);
    case SHAPE::STOP:
      return new STOP_BUTTON(box, STOP_SCHEME, s.text, 0, SAMPLE_STYLE, 0, 0);
    case SHAPE::TRIANGLE:
      return new TRIANGLE_BUTTON(box, SAMPLE_BUTTON_SCHEME, s.direction, s.text, 0, SAMPLE_STYLE, 0,
                                 0);
  }
  // Reached only for a SHAPE value outside the four enumerators.
  return nullptr;
}

}  // namespace

BUTTON_WINDOW::BUTTON_WINDOW() {
  DressSampleWindow(*this, BUTTON_WINDOW_WIDTH, BUTTON_WINDOW_HEIGHT, SAMPLE_BUTTON_SCHEME,
                    "Button object types");
  y_label = new LABEL(10, 190, LABEL_SCHEME, y_text, 0, 0, LABEL_STYLE);
  x_label = new LABEL(10, 170, LABEL_SCHEME, x_text, 0, 0, LABEL_STYLE);
  // The vertical bar docks first and leaves the bottom right corner free for the horizontal one.
  Add(new SCROLL_BAR(BAR_SCHEME, SAMPLE_BUTTON_SCHEME, 0, 20, 10,
                     SB_VERTICAL | SB_CORNER | SB_ATTACH, BAR_STYLE));
  Add(new SCROLL_BAR(BAR_SCHEME, SAMPLE_BUTTON_SCHEME, 0, 20, 10, SB_HORIZONTAL | SB_ATTACH,
                     BAR_STYLE));
  // The label pointers are kept in the window so HandleEvent can update them later.
  Add(x_label);
  Add(y_label);

  const ICON* check = DemoIcon(DEMO_ICON::CHECK_MARK);
  // Three 70 x 50 boxes stacked down the left edge, five pixels apart: text only, icon and text
  // with the icon-above style, and icon only.
  Add(new COMBO_BUTTON(Box(5, 5, 70, 50), SAMPLE_BUTTON_SCHEME, "Text\rOnly", 0, SAMPLE_STYLE, 0,
                       0));
  Add(new COMBO_BUTTON(Box(5, 60, 70, 50), SAMPLE_BUTTON_SCHEME, "Icon\r& Text", 0, check,
                       ICON_ABOVE_STYLE, 0, 0));
  Add(new COMBO_BUTTON(Box(5, 115, 70, 50), SAMPLE_BUTTON_SCHEME, check, SAMPLE_STYLE, 0, 0));
  // Every row of SHAPES becomes one button, added in table order.
  for (const SHAPE_SAMPLE& s : SHAPES) Add(MakeShape(s));
  // Unlike the sample buttons, this OPTION posts its command, and HandleEvent turns that command
  // into a close.
  Add(MakeCloseOption(110, 195, "Close"));
}

// snprintf keeps the text within the buffer and terminates it; axis 'Y' with value -3 gives "Y =
// -3".
void BUTTON_WINDOW::Show(LABEL* label, char* text, char axis, int16_t value) {
  std::snprintf(text, BUTTON_WINDOW_TEXT_SIZE, "%c = %d", axis, value);
  label->SetText(text, nullptr);
}

int16_t BUTTON_WINDOW::HandleEvent(EVENT& event) {
  switch (event.code) {
    case CMD_OPTION:
      // The close goes to the kernel as a queued request instead of happening inside this handler.
      the_kernel->PostCloseWindow(this);
      return 1;
    case EV_SCROLL_V:
      // The sum wraps at the 16-bit limits rather than stopping; the bars step it slowly.
      y_value = int16_t(y_value + event.value);
      Show(y_label, y_text, 'Y', y_value);
      return 1;
    case EV_SCROLL_H:
      // The horizontal total wraps the same way: 32767 plus a step of 1 gives -32768.
      x_value = int16_t(x_value + event.value);
      Show(x_label, x_text, 'X', x_value);
      return 1;
    default:
      return WINDOW::HandleEvent(event);
  }
}

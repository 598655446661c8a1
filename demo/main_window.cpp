#include "demo/main_window.h"

#include <new>

#include "demo/help_texts.h"
#include "demo/icons.h"
#include "demo/option_button.h"
#include "demo/sample_windows.h"
#include "qor/controls/decorations.h"
#include "qor/controls/label.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"

using namespace qor;

namespace {

constexpr uint16_t WINDOW_SCHEME = 1;
constexpr uint16_t FRAME_SCHEME = 2;
constexpr uint16_t TITLE_SCHEME = 3;
constexpr uint16_t BUTTON_SCHEME = 4;
constexpr uint16_t CAPTION_SCHEME = 6;
constexpr uint16_t TITLE_STYLE = 0x12C0;    // raised, sensitive, visible, auto-delete
constexpr uint16_t HELP_STYLE = 0x1040;     // visible, auto-delete
constexpr uint16_t CAPTION_STYLE = 0x1040;  // centred on its point
// Outlined, raised and opaque (the face sinks when pressed), posting, pressed by a touch.
constexpr uint16_t OPTION_STYLE = 0x1BD1;
constexpr int16_t BUTTON_SIZE = 70;
constexpr int16_t CAPTION_X = 115;  // the middle of the client area

struct SAMPLE_BUTTON {
  const char* text;
  int16_t left, top;
  bool has_icon;
  DEMO_ICON icon;
  int16_t command;
};

// A grid of 70 x 70 buttons at a pitch of 75 pixels.
constexpr SAMPLE_BUTTON SAMPLE_BUTTONS[] = {
    {"Exit", 5, 25, true, DEMO_ICON::EXIT_DOOR, CMD_EXIT},
    {"Windows", 80, 25, true, DEMO_ICON::TWO_WINDOWS, CMD_WINDOWS},
    {"Buttons", 155, 25, true, DEMO_ICON::FOUR_BUTTONS, CMD_BUTTONS},
    {"Desktop\rColors", 5, 100, true, DEMO_ICON::PAINT_CANS, CMD_DESKTOP},
    {"Text", 80, 100, true, DEMO_ICON::TEXT_LINES, CMD_TEXT},
    {"Clocks", 155, 100, true, DEMO_ICON::CLOCK_FACE, CMD_CLOCKS},
    {"List\rBox", 5, 175, false, DEMO_ICON::EXIT_DOOR, CMD_LIST},
    {"Input", 80, 175, false, DEMO_ICON::EXIT_DOOR, CMD_INPUT},
    {"Pick\rFile", 155, 175, false, DEMO_ICON::EXIT_DOOR, CMD_PICK_FILE},
};

gRECT Box(int16_t left, int16_t top) {
  return {left, top, int16_t(left + BUTTON_SIZE), int16_t(top + BUTTON_SIZE)};
}

// Posts a window's opening; a window whose event finds the queue full is not left behind.
void PostOpen(WINDOW* window, const gRECT& zoom) {
  if (!window) return;
  EVENT open;
  open.target_id = ID_KERNEL;
  open.code = EV_OPEN_WINDOW;
  open.window = window;
  open.rect = zoom;
  if (!the_kernel->PostEvent(open)) delete window;
}

}  // namespace

MAIN_WINDOW::MAIN_WINDOW() {
  const gRECT screen = the_display ? the_display->screen : gRECT{0, 0, 640, 480};
  rect.Centre(screen, MAIN_WINDOW_WIDTH, MAIN_WINDOW_HEIGHT);
  scheme = the_kernel->GetScheme(WINDOW_SCHEME);
  SetFrame(new THREE_D_BORDER(FRAME_SCHEME));
  Add(new TITLE_BAR(TITLE_SCHEME, "QOR DEMO", 0, TITLE_STYLE));
  help_bar = new HELP_BAR(WINDOW_SCHEME, HELP_TEXTS[CMD_NONE], 0, HELP_STYLE);
  Add(help_bar);
  demo_help_bar = help_bar;

  Add(new LABEL(CAPTION_X, 8, CAPTION_SCHEME, "Sample Objects", 0, 0, CAPTION_STYLE));
  for (const SAMPLE_BUTTON& b : SAMPLE_BUTTONS) {
    const gRECT box = Box(b.left, b.top);
    if (b.has_icon)
      Add(new OPTION(box, BUTTON_SCHEME, b.text, 0, DemoIcon(b.icon), b.command, OPTION_STYLE));
    else
      Add(new OPTION(box, BUTTON_SCHEME, b.text, 0, b.command, OPTION_STYLE));
  }
  Add(new LABEL(CAPTION_X, 255, CAPTION_SCHEME, "Sample Applications", 0, 0, CAPTION_STYLE));
  Add(new OPTION(Box(5, 275), BUTTON_SCHEME, "Point\rOf Sale", 0, CMD_POS, OPTION_STYLE));
}

MAIN_WINDOW::~MAIN_WINDOW() {
  if (demo_help_bar == help_bar) demo_help_bar = nullptr;
}

int16_t MAIN_WINDOW::HandleEvent(EVENT& event) {
  if (event.code != CMD_OPTION) return WINDOW::HandleEvent(event);
  // The release half of a press does nothing: one press opens one window.
  if (event.aux == 0) return 1;
  switch (event.value) {
    case CMD_EXIT:
      the_kernel->quit = 1;
      break;
    case CMD_WINDOWS:
    case CMD_DESKTOP:
    case CMD_TEXT:
    case CMD_BUTTONS:
    case CMD_CLOCKS:
    case CMD_LIST:
    case CMD_INPUT:
    case CMD_PICK_FILE:
      if (WINDOW* window = MakeSampleWindow(event.value))
        the_kernel->OpenWindowFrom(window, &event.rect);
      break;
    case CMD_POS:
      StartPointOfSale(event.rect);
      break;
    default:
      break;
  }
  return 1;
}

// Everything above the desktop closes, this window with it, and the two point-of-sale windows
// open in its place, all through the queue so that this handler finishes first.
void MAIN_WINDOW::StartPointOfSale(const gRECT& zoom) {
  WINDOW* menu = MakePosMenuWindow();
  if (!menu) return;  // nothing to start: the main window stays
  the_kernel->Post(EV_CLOSE_ALL, 0, ID_KERNEL);
  PostOpen(menu, zoom);
  PostOpen(MakePosTicketWindow(), zoom);
}

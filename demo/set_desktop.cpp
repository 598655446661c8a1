/*
 * Builds the desktop-colour window, a grid of colour swatches and a grid of pattern swatches, and
 * writes each choice straight into the desktop window's scheme before repainting only the desktop.
 * The constructor snapshots the scheme's fill and pattern so that Cancel can put them back, while
 * Ok simply closes and keeps the last choice. HandleEvent looks DesktopScheme up afresh on every
 * event. With no desktop it changes nothing but still repaints and closes.
 */
#include "demo/set_desktop.h"

#include "demo/help_texts.h"
#include "demo/icons.h"
#include "demo/option_button.h"
#include "demo/sample_parts.h"
#include "demo/startup.h"
#include "qor/controls/color_option.h"
#include "qor/controls/label.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"

using namespace qor;

namespace {

constexpr uint16_t CAPTION_SCHEME = 5;
constexpr uint16_t CAPTION_STYLE = 0x1040;  // visible, auto-delete, centred in its rectangle
constexpr int16_t COLOR_COUNT = 16;
constexpr int16_t PATTERN_COUNT = 30;  // patterns 1 to 30
constexpr int16_t PATTERN_SWATCH_COLOR = 15;
constexpr int16_t SWATCH_AREA_WIDTH = 200;  // each grid fills as many columns as fit in this

// A grid of square swatches two pixels apart, filled row by row.
struct SWATCH_GRID {
  int16_t left, top, size;
  int16_t Pitch() const { return int16_t(size + 2); }
  int16_t Columns() const { return int16_t(SWATCH_AREA_WIDTH / Pitch()); }
  // Swatch n goes to column n % Columns and row n / Columns. For COLOR_GRID the pitch is 34 and
  // there are 5 columns, so swatch 7 sits at column 2, row 1: the box is {78, 64, 110, 96}.
  // PATTERN_GRID has pitch 26 and 7 columns, so its 30 swatches take five rows.
  gRECT Box(int16_t n) const {
    const int16_t x = int16_t(left + (n % Columns()) * Pitch());
    const int16_t y = int16_t(top + (n / Columns()) * Pitch());
    return {x, y, int16_t(x + size), int16_t(y + size)};
  }
};

constexpr SWATCH_GRID COLOR_GRID{10, 30, 32};
constexpr SWATCH_GRID PATTERN_GRID{220, 30, 24};

}  // namespace

SCHEME* DesktopScheme() {
  return demo_desktop ? demo_desktop->scheme : nullptr;
}

SET_DESKTOP::SET_DESKTOP() {
  DressSampleWindow(*this, SET_DESKTOP_WIDTH, SET_DESKTOP_HEIGHT, SAMPLE_SCHEME,
                    "Change Desktop Colors");
  Add(new LABEL(gRECT{10, 0, 185, 30}, CAPTION_SCHEME, "Colors", 0, CAPTION_STYLE));
  Add(new LABEL(gRECT{220, 0, 395, 30}, CAPTION_SCHEME, "Patterns", 0, CAPTION_STYLE));
  for (int16_t i = 0; i < COLOR_COUNT; ++i)
    Add(new COLOR_OPTION(COLOR_GRID.Box(i), i, PATTERN_SOLID, i));
  // Patterns are numbered from 1 but placed from box 0, and each reports PATTERN_VALUE plus its
  // number: pattern 3 sits in box 2 and reports 1003.
  for (int16_t i = 1; i <= PATTERN_COUNT; ++i)
    Add(new COLOR_OPTION(PATTERN_GRID.Box(int16_t(i - 1)), PATTERN_SWATCH_COLOR, i,
                         int16_t(PATTERN_VALUE + i)));
  Add(MakeSampleOption(120, 180, "Ok", DEMO_ICON::CHECK_MARK, CMD_KEEP));
  Add(MakeSampleOption(210, 180, "Cancel", DEMO_ICON::CROSS, CMD_CANCEL));
  // Without a desktop both saved values stay 0, but Cancel then has no scheme to write them into.
  if (const SCHEME* desktop = DesktopScheme()) {
    saved_fill = desktop->fill;
    saved_pattern = desktop->pattern;
  }
}

// Only the desktop repaints: every window above it keeps its pixels and covers its share.
void SET_DESKTOP::RepaintDesktop() {
  if (the_display) the_kernel->RedrawArea(&the_display->screen, nullptr, 1, 1);
}

int16_t SET_DESKTOP::HandleEvent(EVENT& event) {
  SCHEME* desktop = DesktopScheme();
  switch (event.code) {
    case CMD_OPTION:
      // The scheme is restored before the repaint, so the screen shows the original fill and
      // pattern again.
      if (event.value == CMD_CANCEL) {
        if (desktop) {
          desktop->fill = saved_fill;
          desktop->pattern = saved_pattern;
        }
        RepaintDesktop();
        the_kernel->PostCloseWindow(this);
      } else if (event.value == CMD_KEEP) {
        the_kernel->PostCloseWindow(this);
      }
      return 1;
    case EV_COLOR_CHOSEN:
      if (desktop) {
        // Values of PATTERN_VALUE and above are patterns: 1003 sets pattern 3, while 7 sets fill
        // colour 7.
        if (event.value >= PATTERN_VALUE)
          desktop->pattern = uint16_t(event.value - PATTERN_VALUE);
        else
          desktop->fill = uint16_t(event.value);
      }
      RepaintDesktop();
      return 1;
    default:
      return WINDOW::HandleEvent(event);
  }
}

#pragma once
// What the sample windows share: their window flags, the centred rectangle with the bevelled
// frame and the title bar, and the finger-sized OPTION that closes them.

#include <cstdint>

#include "demo/icons.h"

namespace qor {
class WINDOW;
}  // namespace qor
using namespace qor;

class OPTION;

// Scheme numbers of the demonstration's table that the sample windows use for their dressing.
constexpr uint16_t SAMPLE_SCHEME = 1;
constexpr uint16_t SAMPLE_FRAME_SCHEME = 2;
constexpr uint16_t SAMPLE_TITLE_SCHEME = 3;
constexpr uint16_t SAMPLE_BUTTON_SCHEME = 4;

// Outlined, raised, opaque, posting, pressed by a touch, with the icon beside the text.
constexpr uint16_t SAMPLE_OPTION_STYLE = 0x1BD9;
constexpr int16_t SAMPLE_OPTION_WIDTH = 70;
constexpr int16_t SAMPLE_OPTION_HEIGHT = 30;

// Centres the window on the screen at the given size and gives it its scheme, frame and title
// bar. The title bar is added first, so every later child is placed below it. The window keeps
// its group flags (owned by the kernel once open, opaque, sensitive, visible) and zooms from the
// pressed button when it opens and back to a point when it closes.
void DressSampleWindow(WINDOW& window, int16_t width, int16_t height, uint16_t scheme_id,
                       const char* title);

// Centres the window on the screen again at a new size, keeping everything else.
void CentreSampleWindow(WINDOW& window, int16_t width, int16_t height);

// A 70 x 30 OPTION at (left, top) of the window's client area with the icon beside its text.
OPTION* MakeSampleOption(int16_t left, int16_t top, const char* text, DEMO_ICON icon,
                         int16_t help_index);

// The usual closing button: the green check mark and the "Close window" help.
OPTION* MakeCloseOption(int16_t left, int16_t top, const char* text);

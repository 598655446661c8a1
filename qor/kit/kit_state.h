#pragma once
// The kit's constants, its drawing state and the calls that set it, start it and wait.

#include <cstdint>

#include "qor/kit/surface.h"

namespace qor {

constexpr int16_t KIT_MAX_COLOR = 15;
constexpr int16_t KIT_PATTERN_COUNT = 32;
constexpr int16_t KIT_PATTERN_CLEAR = 0;     // all background colour
constexpr int16_t KIT_PATTERN_SOLID = 1;     // all pen colour
constexpr int16_t KIT_PATTERN_DESKTOP = 24;  // the desktop's texture
constexpr int16_t KIT_FIRST_USER_PATTERN = 8;

// Raster operations.
constexpr int16_t KIT_OP_REPLACE = 0;
constexpr int16_t KIT_OP_XOR = 2;
constexpr int16_t KIT_OP_TRANSPARENT = 16;  // only pattern 1 bits and glyph pixels are written

// Dash styles 0 to 7.
constexpr int16_t KIT_DASH_SOLID = 0;
constexpr int16_t KIT_DASH_DOTTED = 4;  // every other pixel
constexpr int16_t KIT_DASH_COUNT = 8;

// Text face flags and alignment.
constexpr int16_t KIT_FACE_PROPORTIONAL = 128;
constexpr int16_t KIT_ALIGN_LEFT = 0, KIT_ALIGN_CENTER = 1, KIT_ALIGN_RIGHT = 2;
constexpr int16_t KIT_ALIGN_BASELINE = 0, KIT_ALIGN_BOTTOM = 1, KIT_ALIGN_MIDDLE = 2,
                  KIT_ALIGN_TOP = 3;

// Display pages of KitSetDisplay.
constexpr int16_t KIT_TEXT_MODE = 0;
constexpr int16_t KIT_GRAPHICS_PAGE0 = 256;

// The largest pen a caller gets; larger sizes are drawn this size.
constexpr int16_t KIT_MAX_PEN = 255;

struct KIT_POINT {
  int16_t x = 0, y = 0;
};

// The drawing state, as the setters below leave it.
struct KIT_STATE {
  uint8_t pen_color = 15;
  uint8_t back_color = 0;
  int16_t pen_pattern = KIT_PATTERN_SOLID;
  int16_t back_pattern = KIT_PATTERN_SOLID;
  int16_t raster_op = KIT_OP_REPLACE;
  int16_t dash = KIT_DASH_SOLID;
  int16_t pen_width = 1, pen_height = 1;                        // pixels, at least 1
  KIT_BOX clip = {INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};  // right/bottom exclusive
  KIT_POINT pen;
  int16_t face = 0;
  int16_t align_x = KIT_ALIGN_LEFT, align_y = KIT_ALIGN_TOP;
};

// ---- Start, limits, waits -------------------------------------------------------------------

// Puts the drawing state, the patterns and the font back to their start values.
void KitResetState();
const KIT_STATE& KitState();
// Graphics page 0 (KIT_GRAPHICS_PAGE0) or text mode (KIT_TEXT_MODE); the surface stays as it is.
void KitSetDisplay(int16_t page);
// The surface as a rectangle (right = width, bottom = height); empty without a surface.
KIT_BOX KitScreenLimits();
int16_t KitMaxColor();
// Pixel aspect as two words; the display divides the first by the second.
void KitAspect(int16_t& x, int16_t& y);
// Shows what changed now (when a backend is there).
void KitPresent();
// Lets `ms` milliseconds pass through the backend (which presents first); nothing without one.
void KitWait(int ms);
// The milliseconds all KitWait calls with a backend have let pass so far: time the program spends
// by itself (an animation), which a replay spends again by itself.
int64_t KitWaitedMs();

// ---- State -----------------------------------------------------------------------------------

void KitPenColor(int16_t color);  // colours are taken modulo 16
void KitBackColor(int16_t color);
void KitPenPattern(int16_t pattern);   // 0 to 31; others are ignored
void KitBackPattern(int16_t pattern);  // pattern of the area a scroll uncovers
// Redefines user pattern 8 to 31 from 8 rows, most significant bit leftmost; other numbers and
// a null image are ignored.
void KitDefinePattern(int16_t pattern, const uint8_t* rows);
const uint8_t* KitPatternRows(int16_t pattern);  // the 8 rows of a pattern (0 to 31)
// Sets the raster operation (0, 2 or 16; others are ignored) and returns the previous one.
int16_t KitRasterOp(int16_t op);
void KitPenDash(int16_t dash);                   // 0 to 7
void KitPenSize(int16_t width, int16_t height);  // 0 and 1 both mean one pixel
// Clip rectangle, right/bottom exclusive; an empty one clips everything away.
void KitClipRect(const KIT_BOX& box);

}  // namespace qor

#pragma once
// The graphics kit: one current drawing state and the primitives that draw with it into
// `kit_surface`.
//
// Every drawing call clips to the clip rectangle and to the surface, marks what it may have
// changed dirty on the surface (one box per call) and does nothing while no surface exists.
// Rectangles are KIT_BOXes; whether right and bottom are inclusive depends on the call and is
// said with it. Pen patterns are 8 x 8 tiles anchored to the screen origin: a 1 bit takes the
// pen colour, a 0 bit the background colour. The pen pattern applies to lines and outlines as
// well as to areas (so set pattern 1 before a plain line); single pixels and text are drawn in
// the plain pen colour.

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

// ---- Lines and shapes ------------------------------------------------------------------------

void KitMoveTo(int16_t x, int16_t y);
// Line from the pen position to (x, y), both ends drawn; the pen moves to (x, y).
void KitLineTo(int16_t x, int16_t y);
// One pixel in the pen colour under the raster operation; 1 when it landed inside the clip.
int16_t KitSetPixel(int16_t x, int16_t y);
uint8_t KitGetPixel(int16_t x, int16_t y);
// Outline through the four corner pixels (left, top) and (right, bottom), inclusive.
void KitFrameRect(const KIT_BOX& corners);
// A raised or sunken edge: `width` rings inside the box (right/bottom exclusive), the outermost
// first, each the four lines top and left in colour `first`, then right and bottom in `second`,
// from corner pixel to corner pixel. Draws exactly those lines with the pen pattern, dash and
// size under the raster operation; the pen ends at the last line's end in colour `second`.
void KitBevel(const KIT_BOX& box, int16_t width, int16_t first, int16_t second);
// Fill of columns left..right-1 and rows top..bottom-1 with the pen pattern.
void KitPaintRect(const KIT_BOX& box);
// Ellipse inscribed in the inclusive box: through its four edge midpoints.
void KitFrameOval(const KIT_BOX& corners);
void KitPaintOval(const KIT_BOX& corners);
// Part of the ellipse's outline from `start` over `sweep`, tenths of a degree, 0 at three
// o'clock, counter-clockwise (a negative sweep runs clockwise). A sweep of 3600 or more is the
// whole outline.
void KitFrameArc(const KIT_BOX& corners, int16_t start, int16_t sweep);
// The sector from the centre over that arc: its outline (arc and both radii) and its inside.
void KitPaintArc(const KIT_BOX& corners, int16_t start, int16_t sweep);
// Closed outline through `count` points.
void KitFramePoly(const KIT_POINT* points, int16_t count);
// Every pixel the outline would draw with a one-pixel pen, and every pixel whose centre lies
// inside (even-odd rule).
void KitPaintPoly(const KIT_POINT* points, int16_t count);

// ---- Text ------------------------------------------------------------------------------------

// Text is UTF-8 (qor/kit/utf8.h): measured, drawn and cut by character; bytes that are not
// UTF-8 draw as U+FFFD.
//
// Selects a .FNT image (checked first; a bad one selects the built-in font and gives 0) or, for
// null, the built-in 8 x 8 font. The caller keeps the image alive while it is selected.
// Selecting another font drops the fallbacks.
int16_t KitSetFont(const uint8_t* image, uint32_t size);
// Fonts asked, in order, for the characters the selected font has no glyph for; their glyphs
// stand on the selected font's baseline. At most KIT_MAX_FALLBACKS; images that do not open are
// left out. Gives the number taken. The caller keeps the images alive while they are used.
constexpr int16_t KIT_MAX_FALLBACKS = 4;
int16_t KitSetFallbackFonts(const uint8_t* const* images, const uint32_t* sizes, int16_t count);
void KitTextFace(int16_t face);
void KitTextAlign(int16_t horizontal, int16_t vertical);
int16_t KitFontHeight();
int16_t KitFontWidth();  // nominal width
// Draws at the pen position (under the alignment) and moves the pen past the text. Replace
// paints the cells' background colour too; transparent writes glyph pixels only; xor inverts
// them with the pen colour.
void KitDrawChar(char32_t code);
// At most `length` characters (not bytes), stopping at a terminator; all of them when length < 0.
void KitDrawString(const char* text, int32_t length = -1);
int16_t KitCharWidth(char32_t code);
int16_t KitStringWidth(const char* text, int32_t length = -1);

// ---- Images, scrolling, copies ---------------------------------------------------------------

// Bytes an image of the box (right/bottom exclusive) takes: a 4-byte size header and one byte
// per pixel. An empty box takes the header only.
int32_t KitImageSize(const KIT_BOX& box);
// Copies the box's pixels (0 outside the surface) into `buffer`, KitImageSize(box) bytes.
void KitReadImage(const KIT_BOX& box, uint8_t* buffer);
// Draws a buffer written by KitReadImage with its top left at the box's, under the raster
// operation, inside the box and the clip.
void KitWriteImage(const KIT_BOX& box, const uint8_t* buffer);
// Draws `width` x `height` colour indexes, row by row, the first at (x, y), each as KitSetPixel
// draws one in that colour (modulo 16, under the raster operation, inside the clip); bytes of
// KIT_SKIP_PIXEL are left out and keep what is under them. The pen colour is not changed.
constexpr uint8_t KIT_SKIP_PIXEL = 0xFF;
void KitDrawPixels(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* pixels);
// Moves the pixels inside box by (dx, dy), staying inside box and the clip, and fills what was
// uncovered with the background pattern (pen colour on its 1 bits, background colour on 0).
void KitScrollRect(const KIT_BOX& box, int16_t dx, int16_t dy);
// Copies the pixels of `from` onto `to` (same size as `from`, top left at to's), overlap-safe,
// clipped at the destination; where the source lies off the surface the destination gets 0.
void KitCopyRect(const KIT_BOX& from, const KIT_BOX& to);

// ---- Mouse (over kit_mouse; the backend composites the pointer, never the surface) ----------

// Starts the mouse with a driver code (at least 1); -1 when there is none to read.
int16_t KitMouseStart(int16_t driver);
void KitMouseStop();
void KitMouseTrack(int16_t on);
void KitMouseRead(int16_t& x, int16_t& y, uint16_t& buttons);
// The backend has just set a new button state (and its position): it is kept until read, so
// that each press and each release is seen however quickly they follow each other. When too many
// wait, the newest is not kept; the state itself still holds it.
void KitMouseButtonsChanged();
// Takes the oldest button change not yet read; false when none waits.
bool KitMouseTakeChange(int16_t& x, int16_t& y, uint16_t& buttons);
void KitShowPointer(int16_t show);  // 1 show, 0 hide
// Keeps the pointer hidden while it lies inside the box (corners in any order, inclusive);
// null cancels.
void KitProtectRect(const KIT_BOX* box);

}  // namespace qor

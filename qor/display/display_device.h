#pragma once
// DISPLAY_DEVICE: the one drawing surface of the library. Every visible object draws through
// `the_display`; the implementations fix every pixel through the contracts of these operations.

#include <cstdint>

#include "qor/core/dllist.h"
#include "qor/core/rect.h"
#include "qor/core/scheme.h"

namespace qor {

class WINDOW;
// The pointer the display keeps out of the way of drawing. The pointer device above implements
// it; the display only asks it to hide over an area and to show again.
class DISPLAY_POINTER {
 public:
  virtual ~DISPLAY_POINTER() = default;
  // 1 shows the pointer, any other value hides it; also ends a protection rectangle.
  virtual void ShowPointer(int16_t show) = 0;
  // Keeps the pointer hidden while it lies inside `rect`, until the next ShowPointer.
  virtual void ProtectRect(const gRECT& rect) = 0;

  int16_t pointer_shown = 0;
};

// ICON: width byte, height byte, then one palette index per pixel, row by row; 0xFF is
// transparent.
using ICON = uint8_t;
constexpr uint8_t ICON_TRANSPARENT = 0xFF;

// A point, x then y.
struct gPOINT {
  int16_t x, y;
  bool operator==(const gPOINT& o) const = default;
};

// The implementation's own codes, assigned by its constructor; callers pass the names. They are
// kept together, so that one assignment sets them all.
struct DISPLAY_CODES {
  int16_t pattern_solid, line_solid, line_dotted, line_thin, line_thick, raster_replace, raster_xor;
};
extern DISPLAY_CODES display_codes;
inline int16_t& PATTERN_SOLID = display_codes.pattern_solid;
inline int16_t& LINE_SOLID = display_codes.line_solid;
inline int16_t& LINE_DOTTED = display_codes.line_dotted;
inline int16_t& LINE_THIN = display_codes.line_thin;
inline int16_t& LINE_THICK = display_codes.line_thick;
inline int16_t& RASTER_REPLACE = display_codes.raster_replace;
inline int16_t& RASTER_XOR = display_codes.raster_xor;

class DISPLAY_DEVICE {
 public:
  DISPLAY_DEVICE();
  virtual ~DISPLAY_DEVICE();
  DISPLAY_DEVICE(const DISPLAY_DEVICE&) = delete;
  DISPLAY_DEVICE& operator=(const DISPLAY_DEVICE&) = delete;

  virtual void SetColor(int16_t color) = 0;
  virtual void SetBackColor(int16_t color) = 0;
  virtual void SetPen(int16_t pattern, int16_t color, int16_t back_color,
                      const uint8_t* user_pattern) = 0;
  virtual int16_t SetRasterOp(int16_t op) = 0;
  virtual void SetLineStyle(int16_t dash, int16_t width, int16_t color) = 0;
  virtual int16_t PutPixel(int16_t x, int16_t y, int16_t color) = 0;
  virtual void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color) = 0;
  virtual void DrawLineIn(WINDOW* window, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                          int16_t color) = 0;
  virtual void FrameRect(const gRECT& rect, int16_t color, int16_t rounded) = 0;
  virtual void FrameEllipse(const gPOINT& centre, int16_t rx, int16_t ry, int16_t color) = 0;
  virtual void FrameArc(const gPOINT& centre, int16_t start, int16_t end, int16_t rx, int16_t ry,
                        int16_t color) = 0;
  virtual void FramePolygon(const gPOINT* points, int16_t count, int16_t color) = 0;
  virtual void FillRect(const gRECT& rect, const SCHEME* scheme) = 0;
  virtual void FillRectIn(WINDOW* window, const gRECT& rect, const SCHEME* scheme) = 0;
  virtual void FillEllipse(const gPOINT& centre, int16_t rx, int16_t ry, const SCHEME* scheme) = 0;
  virtual void FillPolygon(const gPOINT* points, int16_t count, const SCHEME* scheme) = 0;
  virtual void FillPie(int16_t cx, int16_t cy, int16_t start, int16_t arc, int16_t rx, int16_t ry,
                       const SCHEME* scheme) = 0;
  virtual void DrawBevel(const gRECT& rect, const SCHEME* scheme, int16_t width,
                         int16_t sunken) = 0;
  virtual void DrawDoubleBevel(const gRECT& rect, const SCHEME* scheme) = 0;
  virtual void DrawGroove(const gRECT& rect, const SCHEME* scheme, int16_t width) = 0;
  virtual void DrawFocusFrame(const gRECT& rect, int16_t width) = 0;
  virtual void ZoomRect(const gRECT& from, const gRECT& to) = 0;
  virtual void DrawChar(int16_t x, int16_t y, char ch, int16_t font) = 0;
  virtual void DrawText(int16_t x, int16_t y, const char* text, int16_t font,
                        int16_t length = -1) = 0;
  virtual void DrawTextIn(WINDOW* window, int16_t x, int16_t y, const char* text, int16_t font,
                          int16_t length = -1) = 0;
  virtual void DrawTextVertical(int16_t x, int16_t y, const char* text, int16_t font) = 0;
  virtual void SetFont(int16_t font) = 0;
  virtual int16_t FontHeight(int16_t font) = 0;
  virtual int16_t FontWidth(int16_t font) = 0;
  virtual int16_t TextWidth(const char* text, int16_t length = -1) = 0;
  virtual int16_t TextHeight(const char* text) = 0;
  // Texts are UTF-8; the lengths above count characters, not bytes. A font's fallbacks draw the
  // characters it has no glyph for: ChainFont appends `fallback` to `font`'s list and gives 1, or
  // 0 when either is not a loaded font, they are the same, or the list is full. A display
  // without fallbacks keeps this default.
  virtual int16_t ChainFont(int16_t font, int16_t fallback) { return 0; }
  virtual void DrawIcon(int16_t x, int16_t y, const ICON* icon) = 0;
  virtual void PushClip(const gRECT& rect) = 0;
  virtual int16_t PopClip() = 0;
  virtual int16_t PushClipIntersect(const gRECT& rect) = 0;
  virtual int32_t ImageSize(const gRECT& rect) = 0;
  virtual uint8_t* SaveImage(const gRECT& rect, int16_t now) = 0;
  virtual void ReadImage(const gRECT& rect, uint8_t* buffer) = 0;
  virtual void WriteImage(const gRECT& rect, const uint8_t* buffer, int16_t op) = 0;
  virtual void ScrollRect(const gRECT& rect, int16_t dx, int16_t dy, const SCHEME* scheme) = 0;

  int16_t shadow_offset = 0;
  int16_t color = 0;
  K_DLLIST<gRECT> clip_stack;
  int16_t ready = 0;
  int16_t clip_active = 0;
  int16_t saved_video_mode = 0;
  int16_t init_result = 0;
  int16_t max_x = 0, max_y = 0;
  int16_t color_count = 0;
  int16_t zoom_steps = 0;
  int16_t default_char_width = 0, default_char_height = 0;
  int16_t current_font = 0;
  int16_t char_width = 0, char_height = 0;
  int16_t shadow_color = 0;
  gRECT screen{0, 0, 0, 0};
  double aspect = 0.0;
  DISPLAY_POINTER* mouse = nullptr;
};

// Image buffers from SaveImage are allocated with new[] and released with this.
void FreeImage(uint8_t* buffer);

// Whether pixels filled with the scheme still match a fresh fill after moving by (dx, dy):
// patterns are anchored to the screen, so a textured fill keeps in step only when it moves by
// whole 8 x 8 tiles; a solid or single-colour fill keeps in step at any offset. No scheme is the
// display's solid default.
bool FillKeepsStep(const SCHEME* scheme, int32_t dx, int32_t dy);

}  // namespace qor

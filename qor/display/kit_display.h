#pragma once
// KIT_DISPLAY: the display the program uses, in place of METAWINDOW_DISPLAY. It implements the
// 40 operations over our graphics kit call for call, starts and stops graphics, publishes the
// display code globals and keeps the loaded fonts.

#include <cstdint>

#include "qor/core/dllist.h"
#include "qor/display/display_device.h"
#include "qor/kit/kit.h"
#include "qor/kit/surface.h"
#include "qor/platform/backend_request.h"

namespace qor {

// The display's codes, as METAWINDOW_DISPLAY publishes them. The code globals hold them from the
// program's start, so that tables filled in before graphics start hold the codes drawing uses.
constexpr int16_t CODE_PATTERN_SOLID = KIT_PATTERN_SOLID;
constexpr int16_t CODE_LINE_SOLID = KIT_DASH_SOLID;
constexpr int16_t CODE_LINE_DOTTED = KIT_DASH_DOTTED;
constexpr int16_t CODE_LINE_THIN = 0;
constexpr int16_t CODE_LINE_THICK = 3;
constexpr int16_t CODE_RASTER_REPLACE = KIT_OP_REPLACE;
constexpr int16_t CODE_RASTER_XOR = KIT_OP_XOR;
constexpr DISPLAY_CODES KIT_DISPLAY_CODES = {
    CODE_PATTERN_SOLID, CODE_LINE_SOLID,     CODE_LINE_DOTTED, CODE_LINE_THIN,
    CODE_LINE_THICK,    CODE_RASTER_REPLACE, CODE_RASTER_XOR};

// One loaded font (copied by value into the display's list).
struct FONT_STRUCT {
  int16_t from_file;  // 1: read from a file
  int16_t reserved;   // 0
  int16_t shadow;     // text shadow distance in pixels, 0 = none
  int16_t width;      // nominal character width: the word at byte offset 86 of the file
  int16_t height;     // character height: the word at byte offset 88
  int16_t face;       // text face flags handed to the kit (128 = proportional)
  uint32_t size;      // length of the file in bytes (a Unicode font may pass 64 KiB)
  uint8_t* image;     // the whole file, owned by the display
  // Fonts asked, in order, for the characters this one has no glyph for (ChainFont); 0 = none.
  int16_t fallbacks[KIT_MAX_FALLBACKS] = {};
};

// Asks a KIT_DISPLAY to draw on a surface that is already there instead of starting graphics
// (tests, and programs that run the kit themselves). The display leaves the surface alone when
// it is destroyed.
struct KIT_ON_SURFACE {
  KIT_SURFACE* surface;
};

class KIT_DISPLAY : public DISPLAY_DEVICE {
 public:
  // Starts graphics with a display driver code (StartBackend, with what the program asked of
  // the backend); `init_result` is that call's result and `ready` is 1 exactly when it was 0.
  explicit KIT_DISPLAY(int16_t display_code, const BACKEND_REQUEST& request = {});
  explicit KIT_DISPLAY(KIT_ON_SURFACE on);
  // Releases the fonts and, when this display started graphics, stops them.
  ~KIT_DISPLAY() override;

  // Reads a whole .FNT file; the font's number (from 1), or 0 when the file is missing, empty,
  // longer than 65,535 bytes, short or not a sound font.
  // A name without a '/' is looked for on the font path (FindFontFile); a font that is found
  // nowhere or cannot be loaded is named on standard error and gives 0, the built-in font.
  int16_t LoadFont(const char* name, int16_t face, int16_t shadow);

  void SetColor(int16_t color) override;
  void SetBackColor(int16_t color) override;
  void SetPen(int16_t pattern, int16_t color, int16_t back_color,
              const uint8_t* user_pattern) override;
  int16_t SetRasterOp(int16_t op) override;
  void SetLineStyle(int16_t dash, int16_t width, int16_t color) override;
  int16_t PutPixel(int16_t x, int16_t y, int16_t color) override;
  void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color) override;
  void DrawLineIn(WINDOW* window, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                  int16_t color) override;
  void FrameRect(const gRECT& rect, int16_t color, int16_t rounded) override;
  void FrameEllipse(const gPOINT& centre, int16_t rx, int16_t ry, int16_t color) override;
  void FrameArc(const gPOINT& centre, int16_t start, int16_t end, int16_t rx, int16_t ry,
                int16_t color) override;
  void FramePolygon(const gPOINT* points, int16_t count, int16_t color) override;
  void FillRect(const gRECT& rect, const SCHEME* scheme) override;
  void FillRectIn(WINDOW* window, const gRECT& rect, const SCHEME* scheme) override;
  void FillEllipse(const gPOINT& centre, int16_t rx, int16_t ry, const SCHEME* scheme) override;
  void FillPolygon(const gPOINT* points, int16_t count, const SCHEME* scheme) override;
  void FillPie(int16_t cx, int16_t cy, int16_t start, int16_t arc, int16_t rx, int16_t ry,
               const SCHEME* scheme) override;
  void DrawBevel(const gRECT& rect, const SCHEME* scheme, int16_t width, int16_t sunken) override;
  void DrawDoubleBevel(const gRECT& rect, const SCHEME* scheme) override;
  void DrawGroove(const gRECT& rect, const SCHEME* scheme, int16_t width) override;
  void DrawFocusFrame(const gRECT& rect, int16_t width) override;
  void ZoomRect(const gRECT& from, const gRECT& to) override;
  void DrawChar(int16_t x, int16_t y, char ch, int16_t font) override;
  void DrawText(int16_t x, int16_t y, const char* text, int16_t font, int16_t length = -1) override;
  void DrawTextIn(WINDOW* window, int16_t x, int16_t y, const char* text, int16_t font,
                  int16_t length = -1) override;
  void DrawTextVertical(int16_t x, int16_t y, const char* text, int16_t font) override;
  void SetFont(int16_t font) override;
  int16_t FontHeight(int16_t font) override;
  int16_t FontWidth(int16_t font) override;
  int16_t TextWidth(const char* text, int16_t length = -1) override;
  int16_t TextHeight(const char* text) override;
  int16_t ChainFont(int16_t font, int16_t fallback) override;
  void DrawIcon(int16_t x, int16_t y, const ICON* icon) override;
  void PushClip(const gRECT& rect) override;
  int16_t PopClip() override;
  int16_t PushClipIntersect(const gRECT& rect) override;
  int32_t ImageSize(const gRECT& rect) override;
  uint8_t* SaveImage(const gRECT& rect, int16_t now) override;
  void ReadImage(const gRECT& rect, uint8_t* buffer) override;
  void WriteImage(const gRECT& rect, const uint8_t* buffer, int16_t op) override;
  void ScrollRect(const gRECT& rect, int16_t dx, int16_t dy, const SCHEME* scheme) override;

  KIT_BOX kit_screen;           // the kit's screen limits: the clip that means no clipping
  K_DLLIST<FONT_STRUCT> fonts;  // font number n is the n-th element, from 1

 private:
  int16_t LoadFontFile(const char* path, int16_t face, int16_t shadow);
  void Start();
  void Publish();
  void Protect(const gRECT& box);
  void HidePointer();
  void Scheme(const SCHEME* scheme);
  void Line(int x1, int y1, int x2, int y2);
  void TextAt(int16_t x, int16_t y, const char* text, int16_t length);

  bool owns_graphics = false;  // started graphics itself, so stops them at the end
};

}  // namespace qor

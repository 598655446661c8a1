/*
 * Draws the program's display operations through the graphics kit. Most drawing calls first ask
 * the mouse to protect the box they touch, then set the kit's pen, pattern or raster state and
 * make the kit call, putting back replace mode or solid settings where they changed them. A
 * display either starts a backend or takes over a surface it is given; Start runs only when that
 * succeeds, while Publish runs in both cases. Loaded fonts are whole file images kept in `fonts`;
 * SetFont hands them to the kit only when `current_font` changes, and ChainFont adds fallbacks.
 * The `...In` calls draw once per visible window region unless a clip from the clip stack is
 * active.
 */
#include "qor/display/kit_display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "qor/core/clamp.h"
#include "qor/kit/font.h"
#include "qor/kit/kit.h"
#include "qor/kit/utf8.h"
#include "qor/platform/backend.h"
#include "qor/platform/font_path.h"
#include "qor/window/window.h"

namespace qor {

namespace {

// What a bevel or groove uses when it is given no scheme: the kernel's default colours.
constexpr SCHEME DEFAULT_SCHEME = {0, 15, 8, 7, 0, 0, 1};

// Returned as init_result when a display is asked to use a surface that is not there.
constexpr int16_t NO_SURFACE = -100;

// The pause after each zoom frame; with zoom_steps n, ZoomRect waits 2 * (n + 1) times.
constexpr int16_t ZOOM_WAIT_MS = 5;

// Sums of 16-bit coordinates are taken in int and brought back into range, so that a huge
// radius draws a huge (clipped) shape instead of a wrapped one.
KIT_BOX Box(const gRECT& r) {
  // A gRECT already holds 16-bit values, so it maps field for field with no clamping.
  return {r.left, r.top, r.right, r.bottom};
}
KIT_BOX Box(int l, int t, int r, int b) {
  // For example, centre.x + rx = 30000 + 5000 = 35000 is held at the top of the 16-bit range
  // instead of wrapping to a negative value.
  return {Clamp16(l), Clamp16(t), Clamp16(r), Clamp16(b)};
}
gRECT Rect(int l, int t, int r, int b) {
  return {Clamp16(l), Clamp16(t), Clamp16(r), Clamp16(b)};
}

// Box of a point list: the first point's pixel, grown to every further point's coordinates.
gRECT PointsBox(const gPOINT* points, int16_t count) {
  // Index 0 is read before any check, so callers make sure points is not null and count > 0. A
  // first point (5, 7) gives the box (5, 7, 6, 8).
  gRECT box = Rect(points[0].x, points[0].y, points[0].x + 1, points[0].y + 1);
  for (int i = 1; i < count; ++i) {
    box.left = std::min(box.left, points[i].x);
    box.top = std::min(box.top, points[i].y);
    box.right = std::max(box.right, points[i].x);
    box.bottom = std::max(box.bottom, points[i].y);
  }
  return box;
}

std::vector<KIT_POINT> KitPoints(const gPOINT* points, int16_t count) {
  // Callers pass only count > 0, so the size conversion never sees a negative count.
  std::vector<KIT_POINT> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out[size_t(i)] = {points[i].x, points[i].y};
  return out;
}

// Draws once for each of the window's visible regions that meets `box`, clipped to that region,
// and leaves the kit's clip at `screen`. A window with no visible region draws nothing and
// leaves the clip alone.
template <class DRAW>
void InEachRegion(WINDOW* window, const gRECT& box, const KIT_BOX& screen, DRAW draw) {
  K_DLLIST<gRECT>& regions = window->regions;
  if (regions.Count() == 0) return;
  for (int16_t n = regions.First(); n; n = regions.Next()) {
    const gRECT region = regions.Current();
    // Regions that miss the box make no kit call, so draw() never runs for them.
    if (!region.Overlaps(box)) continue;
    // The clip is set to the whole region, and draw() repeats the full shape each time, leaving
    // the kit to trim it.
    KitClipRect(Box(region));
    draw();
  }
  // The clip is reset to the screen, not to an earlier clip. Each caller comes here only when
  // clip_active is not 1.
  KitClipRect(screen);
}

uint16_t FileWord(const uint8_t* image, size_t at) {
  // A little-endian 16-bit word at byte `at`: the bytes 0x10, 0x00 give 16. Bytes at and at + 1
  // must lie inside the image.
  return uint16_t(image[at] | (image[at + 1] << 8));
}

}  // namespace

// The code globals and the font state are set whether or not graphics started.
void KIT_DISPLAY::Publish() {
  // No font number is -1, so the first SetFont call, even SetFont(0), passes the cache check and
  // reaches the kit.
  current_font = -1;
  display_codes = KIT_DISPLAY_CODES;
}

KIT_DISPLAY::KIT_DISPLAY(int16_t display_code, const BACKEND_REQUEST& request) {
  // A non-zero result skips Start, so `ready` is not set to 1 here and owns_graphics stays false.
  init_result = StartBackend(display_code, request);
  if (init_result == 0) {
    owns_graphics = true;
    Start();
  }
  Publish();
}

KIT_DISPLAY::KIT_DISPLAY(KIT_ON_SURFACE on) {
  // A null surface leaves kit_surface untouched and reports NO_SURFACE. owns_graphics stays false,
  // so the destructor never stops a backend from here.
  if (on.surface) kit_surface = on.surface;
  init_result = on.surface ? 0 : NO_SURFACE;
  if (init_result == 0) Start();
  Publish();
}

void KIT_DISPLAY::Start() {
  // The kit state is reset before the graphics page is selected and the limits are read below.
  KitResetState();
  KitSetDisplay(KIT_GRAPHICS_PAGE0);
  ready = 1;
  kit_screen = KitScreenLimits();
  // max_x and max_y are inclusive: a screen limit with right = 640 gives max_x 639.
  max_x = int16_t(kit_screen.right - 1);
  max_y = int16_t(kit_screen.bottom - 1);
  // KitMaxColor gives the highest colour index, so the count is one more: 15 gives 16.
  color_count = int16_t(KitMaxColor() + 1);
  int16_t ax = 1, ay = 1;
  KitAspect(ax, ay);
  // A zero ay would divide by zero, so the aspect falls back to 1.0. With ax 4 and ay 3 it is
  // 1.333.
  aspect = ay ? double(ax) / double(ay) : 1.0;
  default_char_width = default_char_height = KIT_BUILTIN_SIZE;
  char_width = char_height = KIT_BUILTIN_SIZE;
  screen = {0, 0, int16_t(max_x + 1), int16_t(max_y + 1)};
}

KIT_DISPLAY::~KIT_DISPLAY() {
  // The display owns every font image and frees it here. Clear then drops the entries that still
  // point at the freed images.
  for (int16_t n = fonts.First(); n; n = fonts.Next()) delete[] fonts.Current().image;
  fonts.Clear();
  // The kit must not keep drawing from a released font image.
  KitSetFont(nullptr, 0);
  // Only a display that ran Start puts the kit back in text mode, and only one that started the
  // backend stops it.
  if (ready == 1) {
    KitSetDisplay(KIT_TEXT_MODE);
    if (owns_graphics) StopBackend();
  }
}

// ---- Helpers --------------------------------------------------------------------------------

void KIT_DISPLAY::Protect(const gRECT& box) {
  // The box is protected only when there is a mouse and its pointer is shown.
  if (mouse && mouse->pointer_shown) mouse->ProtectRect(box);
}

void KIT_DISPLAY::HidePointer() {
  // Hides the whole pointer rather than protecting a box, before calls that read, write or move
  // screen pixels.
  if (mouse) mouse->ShowPointer(0);
}

void KIT_DISPLAY::Scheme(const SCHEME* scheme) {
  // A null scheme keeps the kit's current pen colour, back colour and pattern.
  if (!scheme) return;
  KitPenColor(int16_t(scheme->fill));
  KitBackColor(int16_t(scheme->back));
  KitPenPattern(int16_t(scheme->pattern));
}

void KIT_DISPLAY::Line(int x1, int y1, int x2, int y2) {
  // Each end is clamped on its own, so callers can pass int sums such as R - 1 that could overflow
  // 16 bits.
  KitMoveTo(Clamp16(x1), Clamp16(y1));
  KitLineTo(Clamp16(x2), Clamp16(y2));
}

// Text at (x, y) with its shadow first; the raster operation is already transparent.
void KIT_DISPLAY::TextAt(int16_t x, int16_t y, const char* text, int16_t length) {
  // shadow_offset comes from the selected font. The shadow is drawn down and right in
  // shadow_color, then the pen goes back to `color` (the last SetColor) for the main text.
  if (shadow_offset) {
    KitPenColor(shadow_color);
    KitMoveTo(Clamp16(x + shadow_offset), Clamp16(y + shadow_offset));
    KitDrawString(text, length);
    KitPenColor(color);
  }
  KitMoveTo(x, y);
  KitDrawString(text, length);
}

// ---- Fonts ----------------------------------------------------------------------------------

int16_t KIT_DISPLAY::LoadFont(const char* name, int16_t face, int16_t shadow) {
  // A null name gives 0 without searching, the same as a font that is not found.
  if (!name) return 0;
  std::vector<std::string> searched;
  const std::string path = FindFontFile(name, &searched);
  if (path.empty()) {
    std::string places;
    // The searched folders are joined with ", ": folders a and b give "a, b".
    for (const std::string& folder : searched) places += (places.empty() ? "" : ", ") + folder;
    if (places.empty()) {
      std::fprintf(stderr, "qor: font %s not found; the built-in font stands in\n", name);
    } else {
      std::fprintf(stderr, "qor: font %s not found in %s; the built-in font stands in\n", name,
                   places.c_str());
    }
    return 0;
  }
  const int16_t number = LoadFontFile(path.c_str(), face, shadow);
  if (!number)
    std::fprintf(stderr, "qor: font %s could not be loaded; the built-in font stands in\n",
                 path.c_str());
  return number;
}

int16_t KIT_DISPLAY::LoadFontFile(const char* path, int16_t face, int16_t shadow) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return 0;
  long length = -1;
  // The length comes from seeking to the end and calling ftell. A failed seek leaves -1, and the
  // check below rejects it.
  if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
  // Too long a file is refused before anything is allocated. The rewind to the start must succeed
  // before the read.
  if (length <= 0 || length > long(KIT_FNT_MAX_UNICODE_SIZE) ||
      std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return 0;
  }
  // With nothrow, a failed allocation returns 0 instead of throwing.
  uint8_t* image = new (std::nothrow) uint8_t[size_t(length)];
  if (!image) {
    std::fclose(file);
    return 0;
  }
  size_t got = std::fread(image, 1, size_t(length), file);
  std::fclose(file);
  // A short read or an image that KitCheckFont rejects is freed. The check must pass before
  // FileWord reads the width and height offsets below.
  if (got != size_t(length) || !KitCheckFont(image, got)) {
    delete[] image;
    return 0;
  }
  // Width and height come from the file's header words. The image pointer is copied into the list,
  // which owns it from here on.
  FONT_STRUCT font{1,
                   0,
                   shadow,
                   int16_t(FileWord(image, KIT_FNT_AT_WIDTH)),
                   int16_t(FileWord(image, KIT_FNT_AT_HEIGHT)),
                   face,
                   uint32_t(length),
                   image};
  int16_t number = fonts.Append(font);
  // A zero from Append means the font was not stored, so the image is freed here.
  if (number == 0) delete[] image;
  return number;
}

void KIT_DISPLAY::SetFont(int16_t font) {
  // Selecting the font that is already current makes no kit calls. ChainFont and Publish set
  // current_font to -1 to force a fresh selection.
  if (font == current_font) return;
  // Font numbers are 1-based positions in `fonts`; any other value, including 0, selects the
  // built-in font.
  if (font >= 1 && font <= fonts.Count()) {
    const FONT_STRUCT& f = fonts.At(int16_t(font - 1));
    KitSetFont(f.image, f.size);
    const uint8_t* images[KIT_MAX_FALLBACKS];
    uint32_t sizes[KIT_MAX_FALLBACKS];
    int16_t count = 0;
    // Empty (0) and out-of-range slots are skipped. The rest are passed in slot order, so count is
    // at most KIT_MAX_FALLBACKS.
    for (int16_t fallback : f.fallbacks) {
      if (fallback < 1 || fallback > fonts.Count()) continue;
      images[count] = fonts.At(int16_t(fallback - 1)).image;
      sizes[count++] = fonts.At(int16_t(fallback - 1)).size;
    }
    KitSetFallbackFonts(images, sizes, count);
    KitTextFace(f.face);
    char_width = f.width;
    char_height = f.height;
    shadow_offset = f.shadow;
    current_font = font;
  } else {
    // A null image puts the kit back on its built-in font, and the sizes return to the defaults
    // set in Start.
    KitSetFont(nullptr, 0);
    KitTextFace(0);
    char_width = default_char_width;
    char_height = default_char_height;
    shadow_offset = 0;
    current_font = 0;
  }
  // Both branches reset alignment, so (x, y) in later text calls is the top-left corner of the
  // string.
  KitTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_TOP);
}

int16_t KIT_DISPLAY::FontHeight(int16_t font) {
  // Reads the stored height without selecting the font; an unknown number gives the built-in size.
  if (font >= 1 && font <= fonts.Count()) return fonts.At(int16_t(font - 1)).height;
  return default_char_height;
}

int16_t KIT_DISPLAY::FontWidth(int16_t font) {
  if (font >= 1 && font <= fonts.Count()) return fonts.At(int16_t(font - 1)).width;
  return default_char_width;
}

int16_t KIT_DISPLAY::TextWidth(const char* text, int16_t length) {
  // Measures with the font the kit currently holds. DrawText and DrawTextIn call SetFont before
  // measuring for that reason.
  return text ? KitStringWidth(text, length) : 0;
}

int16_t KIT_DISPLAY::TextHeight(const char*) {
  // The text is ignored: the height is the current font's char_height.
  return char_height;
}

int16_t KIT_DISPLAY::ChainFont(int16_t font, int16_t fallback) {
  // Both numbers must name loaded fonts, and a font cannot fall back to itself.
  if (font < 1 || font > fonts.Count() || fallback < 1 || fallback > fonts.Count()) return 0;
  if (font == fallback) return 0;
  // Slots fill in order. A fallback already present returns 1 with no change; otherwise the first
  // empty slot takes it, so slots {2, 0, ...} with fallback 3 become {2, 3, ...}.
  for (int16_t& slot : fonts.At(int16_t(font - 1)).fallbacks) {
    if (slot == fallback) return 1;
    if (slot != 0) continue;
    slot = fallback;
    // The kit holds the fallbacks of the selected font: select it afresh on its next use.
    if (current_font == font) current_font = -1;
    return 1;
  }
  // Every slot holds another font, so the chain is full and nothing changes.
  return 0;
}

// ---- State ----------------------------------------------------------------------------------

void KIT_DISPLAY::SetColor(int16_t c) {
  KitPenColor(c);
  // `color` is kept so that TextAt can return the pen to it after drawing a shadow.
  color = c;
}

void KIT_DISPLAY::SetBackColor(int16_t c) {
  KitBackColor(c);
}

void KIT_DISPLAY::SetPen(int16_t pattern, int16_t c, int16_t back_color,
                         const uint8_t* user_pattern) {
  // The user pattern is defined before KitPenPattern, so a pattern code that selects it draws with
  // the new bits.
  if (user_pattern) KitDefinePattern(31, user_pattern);
  KitPenPattern(pattern);
  KitPenColor(c);
  KitBackColor(back_color);
}

int16_t KIT_DISPLAY::SetRasterOp(int16_t op) {
  return KitRasterOp(op);
}

void KIT_DISPLAY::SetLineStyle(int16_t dash, int16_t width, int16_t c) {
  KitPenDash(dash);
  // The pattern is forced to solid so the dash alone sets the line's look. A negative colour keeps
  // the current pen colour.
  KitPenPattern(KIT_PATTERN_SOLID);
  KitPenSize(width, width);
  if (c >= 0) KitPenColor(c);
}

// ---- Lines and outlines ---------------------------------------------------------------------

int16_t KIT_DISPLAY::PutPixel(int16_t x, int16_t y, int16_t c) {
  // The protected box of a pixel is one pixel square: (x, y) gives (x, y, x + 1, y + 1).
  Protect(Rect(x, y, x + 1, y + 1));
  KitPenColor(c);
  return KitSetPixel(x, y);
}

void KIT_DISPLAY::DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c) {
  Protect(gRECT::FromCorners(x1, y1, x2, y2));
  KitPenColor(c);
  KitMoveTo(x1, y1);
  KitLineTo(x2, y2);
}

void KIT_DISPLAY::DrawLineIn(WINDOW* window, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                             int16_t c) {
  // With a clip pushed, or with no window, the shape is drawn once under the current kit clip
  // instead of once per region.
  if (clip_active == 1 || !window) {
    DrawLine(x1, y1, x2, y2, c);
    return;
  }
  const gRECT box = gRECT::FromCorners(x1, y1, x2, y2);
  Protect(box);
  KitPenColor(c);
  InEachRegion(window, box, kit_screen, [&] {
    KitMoveTo(x1, y1);
    KitLineTo(x2, y2);
  });
}

void KIT_DISPLAY::FrameRect(const gRECT& r, int16_t c, int16_t rounded) {
  Protect(r);
  KitPenColor(c);
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  if (rounded == 0) {
    // The right and bottom edges go to the kit one pixel in: r = (0, 0, 10, 10) becomes (0, 0, 9,
    // 9).
    KitFrameRect(Box(L, T, R - 1, B - 1));
    return;
  }
  // The rounded frame is four lines that stop one pixel short of each corner, leaving the corner
  // pixels unset. For r = (0, 0, 10, 10) the top line runs from x = 1 to x = 8.
  Line(L + 1, T, R - 2, T);
  Line(R - 1, T + 1, R - 1, B - 2);
  Line(L, T + 1, L, B - 2);
  Line(L + 1, B - 1, R - 2, B - 1);
}

void KIT_DISPLAY::FrameEllipse(const gPOINT& centre, int16_t rx, int16_t ry, int16_t c) {
  // The box spans the centre plus or minus each radius: centre (100, 50) with rx 20 and ry 10
  // gives (80, 40, 120, 60).
  const KIT_BOX box = Box(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry);
  Protect({box.left, box.top, box.right, box.bottom});
  KitPenColor(c);
  KitFrameOval(box);
}

void KIT_DISPLAY::FrameArc(const gPOINT& centre, int16_t start, int16_t end, int16_t rx, int16_t ry,
                           int16_t c) {
  const KIT_BOX box = Box(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry);
  Protect({box.left, box.top, box.right, box.bottom});
  KitPenColor(c);
  // When end is not above start, the sweep wraps: start 3000 and end 600 give 3600 - 3000 + 600 =
  // 1200. An equal start and end give 3600.
  const int sweep = end > start ? end - start : 3600 - start + end;
  KitFrameArc(box, start, Clamp16(sweep));
}

void KIT_DISPLAY::FramePolygon(const gPOINT* points, int16_t count, int16_t c) {
  // A null or empty point list draws nothing and protects nothing.
  if (!points || count <= 0) return;
  Protect(PointsBox(points, count));
  KitPenColor(c);
  // The points are copied into the kit's point type, and the vector lives until the kit call
  // returns.
  const std::vector<KIT_POINT> kit_points = KitPoints(points, count);
  KitFramePoly(kit_points.data(), count);
}

// ---- Fills ----------------------------------------------------------------------------------

void KIT_DISPLAY::FillRect(const gRECT& r, const SCHEME* scheme) {
  Protect(r);
  Scheme(scheme);
  KitPaintRect(Box(r));
}

void KIT_DISPLAY::FillRectIn(WINDOW* window, const gRECT& r, const SCHEME* scheme) {
  if (clip_active == 1 || !window) {
    FillRect(r, scheme);
    return;
  }
  Protect(r);
  Scheme(scheme);
  InEachRegion(window, r, kit_screen, [&] { KitPaintRect(Box(r)); });
}

void KIT_DISPLAY::FillEllipse(const gPOINT& centre, int16_t rx, int16_t ry, const SCHEME* scheme) {
  // The protected box reaches one pixel past centre + radius on the right and bottom.
  Protect(Rect(centre.x - rx, centre.y - ry, centre.x + rx + 1, centre.y + ry + 1));
  Scheme(scheme);
  KitPaintOval(Box(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry));
}

void KIT_DISPLAY::FillPolygon(const gPOINT* points, int16_t count, const SCHEME* scheme) {
  if (!points || count <= 0) return;
  Protect(PointsBox(points, count));
  Scheme(scheme);
  const std::vector<KIT_POINT> kit_points = KitPoints(points, count);
  KitPaintPoly(kit_points.data(), count);
}

void KIT_DISPLAY::FillPie(int16_t cx, int16_t cy, int16_t start, int16_t arc, int16_t rx,
                          int16_t ry, const SCHEME* scheme) {
  const KIT_BOX box = Box(cx - rx, cy - ry, cx + rx, cy + ry);
  Protect({box.left, box.top, box.right, box.bottom});
  Scheme(scheme);
  // `arc` is handed to the kit as it is, unlike FrameArc, which works out a sweep from an end
  // angle.
  KitPaintArc(box, start, arc);
}

// ---- Edges ----------------------------------------------------------------------------------

void KIT_DISPLAY::DrawBevel(const gRECT& r, const SCHEME* scheme, int16_t width, int16_t sunken) {
  // A null scheme falls back to DEFAULT_SCHEME.
  const SCHEME& s = scheme ? *scheme : DEFAULT_SCHEME;
  Protect(r);
  KitPenPattern(KIT_PATTERN_SOLID);
  KitPenSize(0, 0);
  // sunken == 1 swaps the two edge colours; any other value gives light first and dark second.
  const int16_t a = int16_t(sunken == 1 ? s.dark : s.light);
  const int16_t b = int16_t(sunken == 1 ? s.light : s.dark);
  KitBevel(Box(r), width, a, b);
}

void KIT_DISPLAY::DrawDoubleBevel(const gRECT& r, const SCHEME* scheme) {
  const SCHEME& s = scheme ? *scheme : DEFAULT_SCHEME;
  Protect(r);
  KitPenPattern(KIT_PATTERN_SOLID);
  KitPenSize(0, 0);
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  // Three colour passes share some pixels. Later passes overwrite earlier ones (the dark right
  // edge overwrites the fill one), so their order sets the result.
  KitPenColor(int16_t(s.fill));
  Line(L + 3, T + 3, R - 3, T + 3);
  Line(L + 3, T + 3, L + 3, B - 3);
  Line(R - 1, T + 1, R - 1, B - 1);
  Line(R - 1, B - 1, L + 1, B - 1);
  KitPenColor(int16_t(s.dark));
  Line(L + 4, T + 4, R - 4, T + 4);
  Line(L + 4, T + 4, L + 4, B - 4);
  Line(R - 1, T, R - 1, B - 1);
  Line(R - 1, B - 1, L, B - 1);
  KitPenColor(int16_t(s.light));
  KitFrameRect(Box(L + 2, T + 2, R - 3, B - 3));
  Line(L, T, R - 1, T);
  Line(L, T, L, B - 1);
  Line(L + 1, T + 1, R - 2, T + 1);
  Line(L + 1, T + 1, L + 1, B - 2);
  Line(R - 4, T + 3, R - 4, B - 4);
  Line(L + 3, B - 4, R - 4, B - 4);
  Line(R - 5, T + 4, R - 5, B - 5);
  Line(L + 4, B - 5, R - 5, B - 5);
}

void KIT_DISPLAY::DrawGroove(const gRECT& r, const SCHEME* scheme, int16_t width) {
  const SCHEME& s = scheme ? *scheme : DEFAULT_SCHEME;
  Protect(r);
  KitPenPattern(int16_t(s.pattern));
  KitBackColor(int16_t(s.back));
  // d is width - 1. With width 1, d is 0: the inner lines fall on the outer ones and the fill loop
  // does not run.
  const int L = r.left, T = r.top, R = r.right, B = r.bottom, d = width - 1;
  KitPenColor(int16_t(s.light));
  Line(L, T, R - 1, T);
  Line(L, T, L, B - 1);
  Line(R - d - 1, T + d, R - d - 1, B - d - 1);
  Line(L + d, B - d - 1, R - d - 1, B - d - 1);
  KitPenColor(int16_t(s.dark));
  Line(L + d, T + d, R - d - 1, T + d);
  Line(L + d, T + d, L + d, B - d - 1);
  Line(R - 1, T, R - 1, B - 1);
  Line(L, B - 1, R - 1, B - 1);
  KitPenColor(int16_t(s.fill));
  // Each fill frame is one pixel further in than the last. Width 4 gives d 3 and frames at insets
  // 1 and 2.
  for (int i = 1; i <= d - 1; ++i) KitFrameRect(Box(L + i, T + i, R - i - 1, B - i - 1));
}

void KIT_DISPLAY::DrawFocusFrame(const gRECT& r, int16_t width) {
  Protect(r);
  KitPenColor(15);
  KitPenPattern(KIT_PATTERN_SOLID);
  KitPenDash(KIT_DASH_DOTTED);
  // The pen size is width - 1, so width 2 gives 1. Under XOR, drawing the same frame again removes
  // it. Dash, size and raster op are reset afterwards.
  KitPenSize(int16_t(width - 1), int16_t(width - 1));
  KitRasterOp(KIT_OP_XOR);
  KitFrameRect(Box(r.left, r.top, r.right - 1, r.bottom - 1));
  KitPenDash(KIT_DASH_SOLID);
  KitPenSize(0, 0);
  KitRasterOp(KIT_OP_REPLACE);
}

void KIT_DISPLAY::ZoomRect(const gRECT& from, const gRECT& to) {
  const int n = zoom_steps;
  // zoom_steps of 0 or less skips the animation and leaves the pointer as it was.
  if (n <= 0) return;
  HidePointer();
  KitPenColor(15);
  KitPenPattern(KIT_PATTERN_SOLID);
  KitRasterOp(KIT_OP_XOR);
  KitPenSize(0, 0);
  // The second pass draws the same series again and so erases it.
  for (int pass = 0; pass < 2; ++pass) {
    // j runs from 0 to n, giving n + 1 frames per pass as t goes from 0 to 1.
    for (int j = 0; j <= n; ++j) {
      const double t = double(j) / n;
      // With from.left 100, to.left 0, n 4 and j 1, t is 0.25 and left is 100 - 25 = 75. Right and
      // bottom get one extra pixel.
      const int left = from.left - int((from.left - to.left) * t);
      const int top = from.top - int((from.top - to.top) * t);
      const int right = from.right + int((to.right - from.right) * t) + 1;
      const int bottom = from.bottom + int((to.bottom - from.bottom) * t) + 1;
      KitFrameRect(Box(left, top, right, bottom));
      KitWait(ZOOM_WAIT_MS);
    }
  }
  // XOR is dropped once both passes are drawn, so later calls paint normally.
  KitRasterOp(KIT_OP_REPLACE);
  KitPenSize(0, 0);
}

// ---- Text -----------------------------------------------------------------------------------

void KIT_DISPLAY::DrawChar(int16_t x, int16_t y, char ch, int16_t font) {
  // SetFont comes before measuring, so the width and char_height belong to the requested font.
  SetFont(font);
  // A null-terminated one-character buffer, because the kit measures and draws from a pointer.
  const char text[2] = {ch, 0};
  Protect(Rect(x, y, x + KitStringWidth(text, 1) + 1, y + char_height + 1));
  // In transparent mode only the glyph pixels are drawn; replace mode is restored after the text.
  KitRasterOp(KIT_OP_TRANSPARENT);
  TextAt(x, y, text, 1);
  KitRasterOp(KIT_OP_REPLACE);
}

void KIT_DISPLAY::DrawText(int16_t x, int16_t y, const char* text, int16_t font, int16_t length) {
  SetFont(font);
  // The text is only read: at most `length` characters are drawn, none is written back.
  Protect(Rect(x, y, x + TextWidth(text, length) + 1, y + char_height + 1));
  KitRasterOp(KIT_OP_TRANSPARENT);
  TextAt(x, y, text, length);
  KitRasterOp(KIT_OP_REPLACE);
}

void KIT_DISPLAY::DrawTextIn(WINDOW* window, int16_t x, int16_t y, const char* text, int16_t font,
                             int16_t length) {
  // With a clip pushed, or with no window, the text is drawn once under the current clip.
  if (clip_active == 1 || !window) {
    DrawText(x, y, text, font, length);
    return;
  }
  SetFont(font);
  const gRECT box = Rect(x, y, x + TextWidth(text, length) + 1, y + char_height + 1);
  Protect(box);
  // A window with no visible region is still protected, but the raster op is left alone and
  // nothing is drawn.
  if (window->regions.Count() == 0) return;
  KitRasterOp(KIT_OP_TRANSPARENT);
  InEachRegion(window, box, kit_screen, [&] { TextAt(x, y, text, length); });
  KitRasterOp(KIT_OP_REPLACE);
}

void KIT_DISPLAY::DrawTextVertical(int16_t x, int16_t y, const char* text, int16_t font) {
  SetFont(font);
  // Null or empty text returns after SetFont, so the font stays selected.
  if (!text || !text[0]) return;
  const size_t bytes = std::strlen(text);
  // length counts characters, not bytes, so a multi-byte character takes one row.
  const int length = int(Utf8Count(text, bytes));
  // Rows are char_height + 2 apart: a height of 16 with three characters spans 54 pixels.
  const int pitch = char_height + 2;
  char32_t first;
  Utf8Decode(text, bytes, first);
  // The protected box is as wide as the first character only.
  Protect(Rect(x, y, x + KitCharWidth(first), y + pitch * length));
  KitRasterOp(KIT_OP_TRANSPARENT);
  size_t at = 0;
  for (int i = 0; i < length; ++i) {
    TextAt(x, Clamp16(y + i * pitch), text + at, 1);
    // at moves on by one encoded character, so each TextAt starts at a character boundary.
    at += Utf8Skip(text + at, bytes - at, 1);
  }
  KitRasterOp(KIT_OP_REPLACE);
}

// ---- Icons ----------------------------------------------------------------------------------

void KIT_DISPLAY::DrawIcon(int16_t x, int16_t y, const ICON* icon) {
  if (!icon) return;
  // An icon begins with its width and height, followed by w * h pixel values.
  const int w = icon[0], h = icon[1];
  Protect(Rect(x, y, x + w, y + h));
  static_assert(ICON_TRANSPARENT == KIT_SKIP_PIXEL, "the kit leaves out what icons leave out");
  const uint8_t* pixels = icon + 2;
  KitDrawPixels(x, y, int16_t(w), int16_t(h), pixels);
  // The pen ends in the colour of the icon's last pixel that is not transparent, as if each
  // had been set with it, whether or not it landed inside the clip.
  for (const uint8_t* p = pixels + size_t(w) * size_t(h); p != pixels;)
    if (*--p != ICON_TRANSPARENT) {
      KitPenColor(*p);
      break;
    }
}

// ---- Clip stack -----------------------------------------------------------------------------

void KIT_DISPLAY::PushClip(const gRECT& r) {
  // The kit clip is set to r itself, not to its overlap with the current clip; PushClipIntersect
  // does that.
  KitClipRect(Box(r));
  clip_stack.Append(r);
  clip_active = 1;
}

int16_t KIT_DISPLAY::PopClip() {
  // Pops the top entry. If one remains, the kit clip goes to the new top and the result is 1. A
  // stack that is empty before or after resets the clip to the whole screen, clears clip_active
  // and returns 0.
  if (clip_stack.Count() > 0) {
    // Last places the list on its last entry so that Remove drops that entry.
    clip_stack.Last();
    clip_stack.Remove();
    if (clip_stack.Count() > 0) {
      KitClipRect(Box(clip_stack.At(int16_t(clip_stack.Count() - 1))));
      return 1;
    }
  }
  KitClipRect(kit_screen);
  clip_active = 0;
  return 0;
}

int16_t KIT_DISPLAY::PushClipIntersect(const gRECT& r) {
  // An empty stack pushes r as it is.
  if (clip_stack.Count() == 0) {
    PushClip(r);
    return 1;
  }
  const gRECT last = clip_stack.At(int16_t(clip_stack.Count() - 1));
  // A box that misses the top clip pushes nothing and returns 0, so the caller must not pop for
  // it. Top (0, 0, 100, 100) with r (50, 50, 200, 200) pushes (50, 50, 100, 100).
  if (!r.Overlaps(last)) return 0;
  PushClip(gRECT::Intersect(r, last));
  return 1;
}

// ---- Images ---------------------------------------------------------------------------------

int32_t KIT_DISPLAY::ImageSize(const gRECT& r) {
  return KitImageSize(Box(r));
}

uint8_t* KIT_DISPLAY::SaveImage(const gRECT& r, int16_t now) {
  // The kit sizes the buffer for this box. The caller owns it and frees it with delete[].
  const int32_t size = ImageSize(r);
  uint8_t* buffer = new (std::nothrow) uint8_t[size_t(size)];
  // With now other than 1 the buffer comes back unfilled, to be filled later with ReadImage. It is
  // null when the allocation fails.
  if (buffer && now == 1) {
    HidePointer();
    KitReadImage(Box(r), buffer);
  }
  return buffer;
}

void KIT_DISPLAY::ReadImage(const gRECT& r, uint8_t* buffer) {
  HidePointer();
  KitReadImage(Box(r), buffer);
}

void KIT_DISPLAY::WriteImage(const gRECT& r, const uint8_t* buffer, int16_t op) {
  HidePointer();
  // The given raster op applies only to this write and is reset to replace.
  KitRasterOp(op);
  KitWriteImage(Box(r), buffer);
  KitRasterOp(KIT_OP_REPLACE);
}

void KIT_DISPLAY::ScrollRect(const gRECT& r, int16_t dx, int16_t dy, const SCHEME* scheme) {
  HidePointer();
  // With a scheme, KitScrollRect runs under the scheme's colours and back pattern, which are then
  // reset to back colour 0 and solid.
  if (scheme) {
    KitPenColor(int16_t(scheme->fill));
    KitBackColor(int16_t(scheme->back));
    KitBackPattern(int16_t(scheme->pattern));
    KitScrollRect(Box(r), dx, dy);
    KitBackColor(0);
    KitBackPattern(KIT_PATTERN_SOLID);
    return;
  }
  // Without a scheme the box is copied to the same box moved by dx, dy: (10, 10, 50, 50) with dx 5
  // goes to (15, 10, 55, 50).
  KitCopyRect(Box(r), Box(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy));
}

}  // namespace qor

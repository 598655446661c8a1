/*
 * Draws two fixed pictures, one through the global Kit calls on whatever surface the caller has
 * installed, one through a KIT_DISPLAY's methods. The kit gallery works through shared drawing
 * state (pen and back colour, pattern, raster op, dash, pen size, font), so each section sets what
 * it needs and puts back what later sections take for granted, and the order of steps matters.
 * Both galleries read the same three font files from the font search path. Each returns an empty
 * string, or a message naming the first font that failed.
 */
#include "tools/gallery/pictures.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include <qor/kit/kit.h>
#include <qor/platform/font_path.h>

using namespace qor;

namespace gallery {

namespace {

// The display gallery loads the third of these with a different last argument to LoadFont, so the
// order is not interchangeable.
constexpr const char* FONTS[] = {"SYSTEM96.FNT", "SYSTEM64.FNT", "SYSTEM72.FNT"};
const SCHEME RAISED = {1, 15, 8, 7, 0, 0, 1};  // white light, dark grey shadow, grey fill

KIT_BOX Box(int l, int t, int r, int b) {
  return {int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// Leaves the pen colour at `color` and the pen where the string ends; raster op and font stay as
// the caller set them.
void Text(int x, int y, const char* text, int color) {
  KitPenColor(int16_t(color));
  KitMoveTo(int16_t(x), int16_t(y));
  KitDrawString(text);
}

// A font file's bytes from the search path; none when it is found nowhere.
std::vector<uint8_t> ReadFont(const char* name) {
  // When no file is found the stream does not open and the vector comes back empty; the caller
  // reports the font unless KitSetFont accepts it.
  std::ifstream in(FindFontFile(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string DrawKitGallery() {
  // Desktop.
  KitPenColor(3);
  KitBackColor(0);
  KitPenPattern(KIT_PATTERN_DESKTOP);
  KitPaintRect(KitScreenLimits());

  // The 32 patterns, white on blue, numbered.
  KitRasterOp(KIT_OP_TRANSPARENT);
  // Two rows of 16 swatches, 39 pixels apart across and 44 down: pattern 17 sits at x = 8 + 39 =
  // 47, y = 6 + 44 = 50. Each pass switches to replace for the swatch and to transparent for its
  // number.
  for (int p = 0; p < KIT_PATTERN_COUNT; ++p) {
    int x = 8 + (p % 16) * 39, y = 6 + (p / 16) * 44;
    KitRasterOp(KIT_OP_REPLACE);
    KitPenColor(15);
    KitBackColor(1);
    KitPenPattern(int16_t(p));
    KitPaintRect(Box(x, y, x + 32, y + 28));
    KitPenColor(0);
    KitFrameRect(Box(x - 1, y - 1, x + 32, y + 28));
    char label[4];
    std::snprintf(label, sizeof label, "%d", p);
    KitRasterOp(KIT_OP_TRANSPARENT);
    Text(x + 8, y + 30, label, 15);
  }
  // Back to opaque solid drawing, which the line section assumes.
  KitRasterOp(KIT_OP_REPLACE);
  KitPenPattern(KIT_PATTERN_SOLID);

  // Lines: solid, dotted, thick; rectangle outline; ellipses, arcs, sector; polygons.
  KitPenColor(7);
  KitPaintRect(Box(8, 96, 632, 236));
  KitPenColor(0);
  // A fan of eight lines from the left edge: line i ends at (80 + 6i, 104 + 16i), so i = 0 ends at
  // (80, 104) and i = 7 at (122, 216).
  for (int i = 0; i < 8; ++i) {
    KitMoveTo(16, int16_t(104 + i * 4));
    KitLineTo(int16_t(80 + i * 6), int16_t(104 + i * 16));
  }
  KitPenColor(4);
  KitPenDash(KIT_DASH_DOTTED);
  KitMoveTo(100, 104);
  KitLineTo(160, 104);
  KitFrameRect(Box(100, 110, 160, 150));
  KitPenDash(KIT_DASH_SOLID);
  // The pen size goes back to 1 by 1 right after, so later outlines stay one pixel wide.
  KitPenSize(3, 3);
  KitPenColor(1);
  KitMoveTo(100, 160);
  KitLineTo(160, 225);
  KitPenSize(1, 1);
  KitPenColor(15);
  KitFrameRect(Box(170, 104, 230, 150));
  KitPenColor(2);
  KitFrameOval(Box(240, 104, 320, 150));
  KitPenColor(9);
  KitPaintOval(Box(240, 160, 320, 226));
  KitPenColor(15);
  // Same box, same span of 1800, start angles 1800 apart, in two colours.
  KitFrameArc(Box(330, 104, 400, 174), 450, 1800);
  KitPenColor(8);
  KitFrameArc(Box(330, 104, 400, 174), 2250, 1800);
  KitPenColor(14);
  // The outline uses the same box and angles as the fill, so it traces the sector's edge.
  KitPaintArc(Box(410, 104, 480, 174), 300, 1200);
  KitPenColor(0);
  KitFrameArc(Box(410, 104, 480, 174), 300, 1200);
  // The vertices skip a point each time, so the outline crosses itself and the fill shows how the
  // crossed centre is treated.
  const KIT_POINT star[] = {{530, 104}, {552, 170}, {495, 128}, {565, 128}, {508, 170}};
  KitPenColor(12);
  KitPaintPoly(star, 5);
  KitPenColor(0);
  KitFramePoly(star, 5);
  const KIT_POINT quad[] = {{575, 110}, {625, 120}, {615, 170}, {580, 160}};
  KitPenColor(5);
  KitBackColor(15);
  // A patterned fill on back colour 15 shows pen and back colour together; both pattern and back
  // colour are reset afterwards.
  KitPenPattern(21);
  KitPaintPoly(quad, 4);
  KitPenPattern(KIT_PATTERN_SOLID);
  KitBackColor(0);
  KitPenColor(6);
  // XOR over the grey panel shows the combined colour rather than plain red.
  KitRasterOp(KIT_OP_XOR);
  KitPaintRect(Box(170, 160, 230, 226));
  KitRasterOp(KIT_OP_REPLACE);

  // Fonts: built-in and the three loaded ones, in replace (on yellow) and transparent.
  KitPenColor(15);
  KitPaintRect(Box(8, 244, 632, 472));
  KitRasterOp(KIT_OP_TRANSPARENT);
  KitTextFace(KIT_FACE_PROPORTIONAL);
  Text(16, 252, "Built-in 8x8: The quick brown fox jumps over the lazy dog 0123456789 !?", 0);
  Text(16, 264,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz @#$%&*()[]{}<>/\\|~^_`'\",.;:+-=", 1);
  // Each font's bytes stay here until the function returns, through all text drawn with it.
  std::vector<uint8_t> files[3];
  int y = 280;
  for (int i = 0; i < 3; ++i) {
    files[i] = ReadFont(FONTS[i]);
    // Replace is restored before the early return, just as on the normal path.
    if (KitSetFont(files[i].data(), uint32_t(files[i].size())) != 1) {
      KitRasterOp(KIT_OP_REPLACE);
      return std::string(FONTS[i]) + ": not found or not a font";
    }
    Text(16, y, FONTS[i], 4);
    Text(16 + KitStringWidth(FONTS[i]) + 8, y,
         "The quick brown fox jumps 0123456789 caf\xE9 \xC0 \xFC", 0);
    // Lines advance by the font's own height, 2 pixels between a font's lines and 4 between fonts.
    y += KitFontHeight() + 2;
    Text(16, y, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz", 1);
    y += KitFontHeight() + 4;
  }
  KitRasterOp(KIT_OP_REPLACE);
  KitPenColor(15);
  KitBackColor(1);
  Text(400, 440, "Replace text", 15);
  // Ends on the built-in font, the one the kit gallery started with.
  KitSetFont(nullptr, 0);
  KitMoveTo(400, 462);
  KitDrawString("Built-in, replace");

  return "";
}

std::string DrawDisplayGallery(KIT_DISPLAY& display) {
  int16_t fonts[3] = {};
  for (int i = 0; i < 3; ++i) {
    fonts[i] = display.LoadFont(FindFontFile(FONTS[i]).c_str(), 128, i == 2 ? 1 : 0);
    // LoadFont gives 0 when it fails.
    if (!fonts[i]) return std::string(FONTS[i]) + ": not found or not a font";
  }
  const int16_t f96 = fonts[0], f64 = fonts[1], f72 = fonts[2];
  const SCHEME desktop = {11, 15, 8, 3, 0, 0, 24};
  const SCHEME window_scheme = {13, 15, 8, 3, 0, 0, 3};
  const SCHEME button = {4, 15, 8, 7, 7, 0, 1};
  const SCHEME field = {7, 15, 8, 14, 15, 0, 4};
  display.FillRect(display.screen, &desktop);
  // A window: groove frame, patterned client, title bar.
  const gRECT win{20, 20, 620, 460};
  // The groove is 5 pixels wide, so the client fill starts at win.Inset(5).
  display.DrawGroove(win, &window_scheme, 5);
  display.FillRect(win.Inset(5), &window_scheme);
  display.SetColor(0);
  display.FillRect(gRECT{25, 25, 615, 55}, &RAISED);
  display.DrawBevel(gRECT{25, 25, 615, 55}, &RAISED, 2, 0);
  display.SetColor(0);
  display.DrawText(40, 28, "QOR display gallery", f96);
  // Buttons: raised, sunken, double bevel, rounded outline, focus frame.
  const char* labels[] = {"Raised", "Sunken", "Double", "Focus"};
  for (int i = 0; i < 4; ++i) {
    // Buttons are 120 wide and 140 apart: i = 3 spans 460 to 580.
    gRECT b{int16_t(40 + i * 140), 70, int16_t(160 + i * 140), 110};
    display.FillRect(b, &button);
    display.FrameRect(b, 0, 1);
    // The last argument is i, so button 0 is raised and button 1 sunken.
    if (i < 2) display.DrawBevel(b.Inset(1), &button, 2, int16_t(i));
    if (i == 2) display.DrawDoubleBevel(b.Inset(1), &button);
    display.SetColor(0);
    // TextWidth takes no font, so f64 must be current before measuring.
    display.SetFont(f64);
    display.DrawText(int16_t(b.left + (b.Width() - display.TextWidth(labels[i])) / 2), 82,
                      labels[i], f64);
    if (i == 3) display.DrawFocusFrame(b.Inset(4), 1);
  }
  // A field with its paper texture and a line of text.
  display.FillRect(gRECT{40, 130, 330, 160}, &field);
  display.DrawBevel(gRECT{40, 130, 330, 160}, &button, 1, 1);
  display.SetColor(0);
  display.DrawText(46, 136, "Field text 1234.56", f72);
  // Round shapes: a round button's bevel, clock face, pie.
  display.SetPen(PATTERN_SOLID, 7, 0, nullptr);
  display.FillEllipse(gPOINT{400, 160}, 40, 30, nullptr);
  display.SetLineStyle(LINE_SOLID, LINE_THIN, -1);
  // Three concentric arcs at radii 37 to 39 by 27 to 29 give the bevel band; the outline at 40 by
  // 30 then closes it.
  for (int s = 3; s >= 1; --s) {
    display.FrameArc(gPOINT{400, 160}, 450, 2250, int16_t(40 - s), int16_t(30 - s), 15);
    display.FrameArc(gPOINT{400, 160}, 2250, 450, int16_t(40 - s), int16_t(30 - s), 8);
  }
  display.FrameEllipse(gPOINT{400, 160}, 40, 30, 0);
  display.SetPen(PATTERN_SOLID, 15, 0, nullptr);
  display.FillEllipse(gPOINT{520, 165}, 35, 35, nullptr);
  display.FrameEllipse(gPOINT{520, 165}, 35, 35, 0);
  display.SetLineStyle(LINE_SOLID, LINE_THICK, -1);
  display.DrawLine(520, 165, 520, 140, 0);
  display.SetLineStyle(LINE_SOLID, LINE_THIN, -1);
  display.DrawLine(520, 165, 545, 165, 8);
  display.FillPie(400, 260, 300, 1200, 50, 40, &field);
  // A shaped button: polygon with a bevel band.
  const gPOINT arrow[5] = {{40, 200}, {200, 200}, {240, 240}, {200, 280}, {40, 280}};
  display.FillPolygon(arrow, 5, &button);
  display.SetLineStyle(LINE_SOLID, LINE_THIN, -1);
  display.FramePolygon(arrow, 5, 0);
  display.SetColor(0);
  display.DrawText(70, 228, "Polygon", f96);
  // Text: the built-in font, vertical text, shadowed text, clipped text.
  display.SetColor(15);
  display.DrawText(40, 300, "Built-in 8x8 font: ABCDEFGHIJ abcdefghij 0123456789", 0);
  display.DrawTextVertical(590, 70, "VERT", 0);
  display.SetColor(14);
  display.DrawText(40, 320, "Shadowed SYSTEM72", f72);
  // Text starts at row 355 but the clip begins at 360, so its top rows are cut; every PushClip
  // needs its PopClip.
  display.PushClip(gRECT{40, 360, 200, 372});
  display.SetColor(15);
  display.DrawText(40, 355, "Clipped to a strip", f96);
  display.PopClip();
  // An icon and a scrolled area.
  const ICON icon[2 + 16] = {4,  4,  12,   12,   12, 12, 12, 0xFF, 0xFF,
                             12, 12, 0xFF, 0xFF, 12, 12, 12, 12,   12};
  display.DrawIcon(250, 360, icon);
  // Runs last, so it moves what is already drawn in that square.
  display.ScrollRect(gRECT{300, 300, 400, 400}, 5, 5, &button);

  return "";
}

}  // namespace gallery

// Every primitive, every pattern and the four fonts on one screen, written for a person to look
// at: not a check (kit_reference_test compares the kit with a per-pixel reference), so it runs
// only when QOR_KIT_GALLERY names the PNG file to write.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "qor/kit/kit.h"
#include "tests/kit/kit_fixture.h"

using namespace qor;

namespace {

void Text(int x, int y, const char* text, int color) {
  KitPenColor(int16_t(color));
  KitMoveTo(int16_t(x), int16_t(y));
  KitDrawString(text);
}

}  // namespace

TEST_F(KitTest, GalleryOfPrimitivesPatternsAndFonts) {
  const char* out = std::getenv("QOR_KIT_GALLERY");
  if (!out) GTEST_SKIP() << "set QOR_KIT_GALLERY=FILE.png";
  // Desktop.
  KitPenColor(3);
  KitBackColor(0);
  KitPenPattern(KIT_PATTERN_DESKTOP);
  KitPaintRect(KitScreenLimits());

  // The 32 patterns, white on blue, numbered.
  KitRasterOp(KIT_OP_TRANSPARENT);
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
  KitRasterOp(KIT_OP_REPLACE);
  KitPenPattern(KIT_PATTERN_SOLID);

  // Lines: solid, dotted, thick; rectangle outline; ellipses, arcs, sector; polygons.
  KitPenColor(7);
  KitPaintRect(Box(8, 96, 632, 236));
  KitPenColor(0);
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
  KitFrameArc(Box(330, 104, 400, 174), 450, 1800);
  KitPenColor(8);
  KitFrameArc(Box(330, 104, 400, 174), 2250, 1800);
  KitPenColor(14);
  KitPaintArc(Box(410, 104, 480, 174), 300, 1200);
  KitPenColor(0);
  KitFrameArc(Box(410, 104, 480, 174), 300, 1200);
  const KIT_POINT star[] = {{530, 104}, {552, 170}, {495, 128}, {565, 128}, {508, 170}};
  KitPenColor(12);
  KitPaintPoly(star, 5);
  KitPenColor(0);
  KitFramePoly(star, 5);
  const KIT_POINT quad[] = {{575, 110}, {625, 120}, {615, 170}, {580, 160}};
  KitPenColor(5);
  KitBackColor(15);
  KitPenPattern(21);
  KitPaintPoly(quad, 4);
  KitPenPattern(KIT_PATTERN_SOLID);
  KitBackColor(0);
  KitPenColor(6);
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
  const char* fonts[] = {"SYSTEM96.FNT", "SYSTEM64.FNT", "SYSTEM72.FNT"};
  std::vector<uint8_t> files[3];
  int y = 280;
  for (int i = 0; i < 3; ++i) {
    files[i] = ReadFile(BuildPath(fonts[i]));
    ASSERT_EQ(KitSetFont(files[i].data(), uint32_t(files[i].size())), 1) << fonts[i];
    Text(16, y, fonts[i], 4);
    Text(16 + KitStringWidth(fonts[i]) + 8, y,
         "The quick brown fox jumps 0123456789 caf\xE9 \xC0 \xFC", 0);
    y += KitFontHeight() + 2;
    Text(16, y, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz", 1);
    y += KitFontHeight() + 4;
  }
  KitRasterOp(KIT_OP_REPLACE);
  KitPenColor(15);
  KitBackColor(1);
  Text(400, 440, "Replace text", 15);
  KitSetFont(nullptr, 0);
  KitMoveTo(400, 462);
  KitDrawString("Built-in, replace");

  {
    EXPECT_TRUE(WriteSurfacePng(*surface, out)) << out;
    const std::string zoomed = std::string(out) + ".zoom.png";
    const char* part = std::getenv("QOR_KIT_GALLERY_PART");  // "left,top,right,bottom"
    int l = 0, t = 0, r = 160, b = 120;
    if (part) std::sscanf(part, "%d,%d,%d,%d", &l, &t, &r, &b);
    EXPECT_TRUE(WriteZoomPng(*surface, Box(l, t, r, b), 4, zoomed));
  }
  // The colours drawn above are all there.
  for (int c : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 14, 15}) EXPECT_GT(Count(c), 0) << c;
}

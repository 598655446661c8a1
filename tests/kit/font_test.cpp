// The built-in font, the .FNT reader and text drawing.

#include "qor/kit/font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "qor/kit/kit.h"
#include "tests/kit/kit_fixture.h"

using namespace qor;

namespace {

uint16_t Word(const std::vector<uint8_t>& f, size_t at) {
  return uint16_t(f[at] | (f[at + 1] << 8));
}
void SetWord(std::vector<uint8_t>& f, size_t at, int v) {
  f[at] = uint8_t(v);
  f[at + 1] = uint8_t(v >> 8);
}

struct FontFile {
  const char* name;
  int height;
};
const FontFile FONTS[] = {{"SYSTEM96.FNT", 24}, {"SYSTEM64.FNT", 16}, {"SYSTEM72.FNT", 18}};

}  // namespace

TEST(BuiltInFont, PrintableCharactersHaveDistinctGlyphs) {
  std::set<std::vector<uint8_t>> seen;
  for (int c = 33; c <= 126; ++c) {
    const uint8_t* g = KitBuiltInGlyph(uint8_t(c));
    std::vector<uint8_t> rows(g, g + 8);
    EXPECT_NE(rows, std::vector<uint8_t>(8, 0)) << char(c);
    EXPECT_TRUE(seen.insert(rows).second) << char(c) << " looks like another character";
  }
  for (int c : {0, 10, 31, 32, 128, 200, 255}) {
    const uint8_t* g = KitBuiltInGlyph(uint8_t(c));
    EXPECT_EQ(std::vector<uint8_t>(g, g + 8), std::vector<uint8_t>(8, 0)) << c;
  }
  // Capitals stand on row 6 and leave row 7 free; descenders reach row 7.
  EXPECT_NE(KitBuiltInGlyph('E')[6], 0);
  EXPECT_EQ(KitBuiltInGlyph('E')[7], 0);
  EXPECT_NE(KitBuiltInGlyph('g')[7], 0);
  // 'H': two uprights and a bar.
  EXPECT_EQ(KitBuiltInGlyph('H')[0], 0xCC);
  EXPECT_EQ(KitBuiltInGlyph('H')[3], 0xFC);
}

TEST(FontFiles, TheGeneratedFontsAreSoundAndSizedForTheDemo) {
  for (const auto& f : FONTS) {
    std::vector<uint8_t> file = ReadFile(BuildPath(f.name));
    ASSERT_FALSE(file.empty()) << f.name;
    EXPECT_LE(file.size(), KIT_FNT_MAX_SIZE);
    EXPECT_TRUE(KitCheckFont(file.data(), file.size())) << f.name;
    EXPECT_EQ(Word(file, 88), f.height) << f.name;
    KIT_FONT font;
    ASSERT_TRUE(font.Open(file.data(), file.size()));
    EXPECT_EQ(font.NominalWidth(), Word(file, 86));
    EXPECT_GT(font.NominalWidth(), f.height / 4);
    EXPECT_LT(font.NominalWidth(), f.height);
    // Proportional: narrow and wide letters differ; every printable character has a glyph.
    EXPECT_LT(font.Glyph('i').advance, font.Glyph('W').advance) << f.name;
    for (int c = 33; c <= 126; ++c)
      EXPECT_NE(font.Glyph(uint8_t(c)).bits, nullptr) << f.name << " " << char(c);
    EXPECT_NE(font.Glyph(0xE9).bits, nullptr) << "Latin-1 e acute";
    EXPECT_GT(font.Glyph(' ').advance, 0);
    EXPECT_EQ(font.Glyph(' ').bits, nullptr);
  }
}

TEST(FontFiles, TheReaderRefusesEveryKindOfBadFile) {
  std::vector<uint8_t> good = ReadFile(BuildPath("SYSTEM64.FNT"));
  ASSERT_TRUE(KitCheckFont(good.data(), good.size()));
  size_t count = Word(good, KIT_FNT_AT_LAST) - Word(good, KIT_FNT_AT_FIRST) + 1;
  size_t table = Word(good, KIT_FNT_AT_TABLE);
  struct Case {
    const char* what;
    void (*spoil)(std::vector<uint8_t>&, size_t, size_t);
  };
  const Case cases[] = {
      {"empty", [](std::vector<uint8_t>& f, size_t, size_t) { f.clear(); }},
      {"header cut short", [](std::vector<uint8_t>& f, size_t, size_t) { f.resize(90); }},
      {"glyphs cut short", [](std::vector<uint8_t>& f, size_t, size_t) { f.resize(f.size() - 1); }},
      {"table cut short", [](std::vector<uint8_t>& f, size_t t, size_t) { f.resize(t + 20); }},
      {"longer than 65,535 bytes",
       [](std::vector<uint8_t>& f, size_t, size_t) { f.resize(70000); }},
      {"wrong signature", [](std::vector<uint8_t>& f, size_t, size_t) { f[0] = 'X'; }},
      {"wrong version",
       [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_VERSION, 9); }},
      {"first after last",
       [](std::vector<uint8_t>& f, size_t, size_t) {
         SetWord(f, KIT_FNT_AT_FIRST, 200);
         SetWord(f, KIT_FNT_AT_LAST, 100);
       }},
      {"last beyond 255",
       [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_LAST, 300); }},
      {"zero height",
       [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_HEIGHT, 0); }},
      {"zero width",
       [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_WIDTH, 0); }},
      {"taller glyphs than the bitmaps hold",
       [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_HEIGHT, 250); }},
      {"table outside the file",
       [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_TABLE, 65000); }},
      {"table inside the header",
       [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_TABLE, 10); }},
      {"bitmaps outside the file",
       [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_BITMAPS, 65000); }},
      {"bitmap area too large",
       [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_BITMAP_SIZE, 65535); }},
      {"glyph beyond the bitmaps",
       [](std::vector<uint8_t>& f, size_t t, size_t n) {
         uint8_t* e = &f[t + (n - 1) * KIT_FNT_ENTRY_SIZE];
         e[1] = 16;
         e[4] = 0xFF;
         e[5] = 0xFF;
       }},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bad = good;
    c.spoil(bad, table, count);
    EXPECT_FALSE(KitCheckFont(bad.data(), bad.size())) << c.what;
    KIT_FONT font;
    EXPECT_FALSE(font.Open(bad.data(), bad.size())) << c.what;
    EXPECT_EQ(font.Image(), nullptr) << c.what;
  }
  EXPECT_FALSE(KitCheckFont(nullptr, 100));
}

TEST_F(KitTest, TextIsDrawnCellTopLeftAtThePen) {
  Clear(0);
  KitPenColor(15);
  KitRasterOp(KIT_OP_TRANSPARENT);
  KitMoveTo(100, 50);
  KitDrawString("H");
  // 'H' uprights in columns 0-1 and 4-5, rows 0 to 6 of the cell.
  EXPECT_EQ(PixelAt(100, 50), 15);
  EXPECT_EQ(PixelAt(105, 56), 15);
  EXPECT_EQ(PixelAt(102, 50), 0);
  EXPECT_EQ(Count(15, 0, 0, 100, 480) + Count(15, 108, 0, 640, 480), 0);
  EXPECT_EQ(Count(15, 100, 0, 108, 50) + Count(15, 100, 58, 108, 480), 0);
  EXPECT_EQ(KitState().pen.x, 108);
}

TEST_F(KitTest, ReplaceTextPaintsTheCellsTransparentLeavesThem) {
  Clear(4);
  KitPenColor(15);
  KitBackColor(1);
  KitMoveTo(10, 10);
  KitDrawString("Hi");
  EXPECT_EQ(Count(4, 10, 10, 26, 18), 0);
  EXPECT_EQ(Count(15, 10, 10, 26, 18) + Count(1, 10, 10, 26, 18), 16 * 8);
  Clear(4);
  KitRasterOp(KIT_OP_TRANSPARENT);
  KitMoveTo(10, 10);
  KitDrawString("Hi");
  EXPECT_EQ(Count(1), 0);
  EXPECT_EQ(Count(15) + Count(4), 640 * 480);
}

TEST_F(KitTest, TextLengthLimitsWhatIsDrawnAndTheTextStaysUnchanged) {
  char text[] = "Hello";
  const std::string copy = text;
  KitRasterOp(KIT_OP_TRANSPARENT);
  KitPenColor(15);
  auto draw = [&](int32_t length) {
    Clear(0);
    KitMoveTo(0, 0);
    KitDrawString(text, length);
    return Snapshot();
  };
  std::vector<uint8_t> all = draw(-1);
  EXPECT_EQ(draw(5), all);
  EXPECT_EQ(draw(50), all);
  std::vector<uint8_t> none = draw(0);
  EXPECT_EQ(Count(15), 0);
  draw(2);
  EXPECT_GT(Count(15, 0, 0, 16, 8), 0);
  EXPECT_EQ(Count(15, 16, 0, 640, 480), 0);
  EXPECT_EQ(copy, text);
  EXPECT_EQ(KitStringWidth(text), 40);
  EXPECT_EQ(KitStringWidth(text, 2), 16);
  EXPECT_EQ(KitStringWidth(text, 99), 40);
  EXPECT_EQ(KitCharWidth('W'), 8);
}

TEST_F(KitTest, LoadedFontsDrawProportionallyWithFace128) {
  std::vector<uint8_t> file = ReadFile(BuildPath("SYSTEM96.FNT"));
  ASSERT_EQ(KitSetFont(file.data(), uint32_t(file.size())), 1);
  EXPECT_EQ(KitFontHeight(), 24);
  KitTextFace(0);
  int nominal = KitFontWidth();
  EXPECT_EQ(KitStringWidth("iiii"), 4 * nominal);
  KitTextFace(KIT_FACE_PROPORTIONAL);
  EXPECT_LT(KitStringWidth("iiii"), KitStringWidth("WWWW"));
  Clear(0);
  KitPenColor(14);
  KitRasterOp(KIT_OP_TRANSPARENT);
  KitMoveTo(20, 30);
  KitDrawString("Proportional");
  int width = KitStringWidth("Proportional");
  EXPECT_EQ(KitState().pen.x, 20 + width);
  int drawn = Count(14);
  EXPECT_GT(drawn, 100);
  EXPECT_EQ(Count(14, 18, 30, 20 + width + 2, 54), drawn) << "glyphs stay in their cells";
  // A bad image selects the built-in font.
  std::vector<uint8_t> bad = file;
  bad[0] = 0;
  EXPECT_EQ(KitSetFont(bad.data(), uint32_t(bad.size())), 0);
  EXPECT_EQ(KitFontHeight(), 8);
  EXPECT_EQ(KitSetFont(nullptr, 0), 1);
  EXPECT_EQ(KitFontWidth(), 8);
}

TEST_F(KitTest, TextAlignmentMovesTheCell) {
  KitRasterOp(KIT_OP_TRANSPARENT);
  KitPenColor(15);
  struct Case {
    int16_t h, v;
    int left, top;
  };
  const Case cases[] = {{KIT_ALIGN_LEFT, KIT_ALIGN_TOP, 100, 100},
                        {KIT_ALIGN_RIGHT, KIT_ALIGN_TOP, 84, 100},
                        {KIT_ALIGN_CENTER, KIT_ALIGN_BOTTOM, 92, 92},
                        {KIT_ALIGN_LEFT, KIT_ALIGN_BASELINE, 100, 93}};
  for (const auto& c : cases) {
    Clear(0);
    KitTextAlign(c.h, c.v);
    KitMoveTo(100, 100);
    KitDrawString("HH");
    EXPECT_EQ(PixelAt(c.left, c.top), 15) << c.h << "," << c.v;
    EXPECT_EQ(Count(15), Count(15, c.left, c.top, c.left + 16, c.top + 8)) << c.h << "," << c.v;
  }
}

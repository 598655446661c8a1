// The built-in font, the .FNT reader and text drawing.

#include "qor/kit/font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "qor/kit/kit.h"
#include "tests/kit/kit_fixture.h"

using namespace qor;

namespace {

// Reads a little-endian 16-bit value: the byte at `at` is the low half, the next byte the high
// half, so bytes 0x34, 0x12 give 0x1234. Nothing checks bounds, so `at + 1` must lie inside the
// vector.
uint16_t Word(const std::vector<uint8_t>& f, size_t at) {
  return uint16_t(f[at] | (f[at + 1] << 8));
}
// Writes the low 16 bits of `v` in little-endian order and drops the rest; 300 becomes the bytes
// 0x2C, 0x01.
void SetWord(std::vector<uint8_t>& f, size_t at, int v) {
  f[at] = uint8_t(v);
  f[at + 1] = uint8_t(v >> 8);
}

// A generated font that the file tests load from the build directory, with the height its header
// word at offset 88 must hold.
struct FontFile {
  const char* name;
  int height;
};
// The file tests loop over all three entries, so each check runs once for each height.
const FontFile FONTS[] = {{"SYSTEM96.FNT", 24}, {"SYSTEM64.FNT", 16}, {"SYSTEM72.FNT", 18}};

// A version 1 file (one byte per character), as the fonts of earlier releases were: codes 32 to
// 127 with the built-in font's glyphs, 8 rows, nominal width 8, and every advance 7.
std::vector<uint8_t> Version1Font() {
  // Codes 32 to 127 inclusive give 96 characters.
  const size_t first = 32, last = 127, count = last - first + 1;
  // The entry table starts right after the header, and the bitmaps start right after the 96
  // entries. Each glyph takes 8 bytes, one byte per row.
  const size_t table = KIT_FNT_HEADER_SIZE, bitmaps = table + count * KIT_FNT_ENTRY_SIZE;
  // The buffer starts zero-filled, so every header or entry field not set below reads as 0.
  std::vector<uint8_t> f(bitmaps + count * 8, 0);
  std::memcpy(f.data(), KIT_FNT_SIGNATURE, sizeof KIT_FNT_SIGNATURE);
  SetWord(f, KIT_FNT_AT_VERSION, KIT_FNT_VERSION);
  SetWord(f, KIT_FNT_AT_HEADER_SIZE, KIT_FNT_HEADER_SIZE);
  SetWord(f, KIT_FNT_AT_FIRST, first);
  SetWord(f, KIT_FNT_AT_LAST, last);
  SetWord(f, KIT_FNT_AT_ASCENT, 7);
  SetWord(f, KIT_FNT_AT_DEFAULT, '?');
  SetWord(f, KIT_FNT_AT_WIDTH, 8);
  SetWord(f, KIT_FNT_AT_HEIGHT, 8);
  SetWord(f, KIT_FNT_AT_TABLE, table);
  SetWord(f, KIT_FNT_AT_BITMAPS, bitmaps);
  SetWord(f, KIT_FNT_AT_BITMAP_SIZE, count * 8);
  for (size_t i = 0; i < count; ++i) {
    // Each entry gets 8 in byte 1 and 7 in byte 2, and its word at +4 holds the glyph's offset
    // from the start of the bitmaps.
    uint8_t* e = &f[table + i * KIT_FNT_ENTRY_SIZE];
    e[1] = 8;
    e[2] = 7;
    // The offset is relative to the bitmap area. 'A' (65) is entry 33 and gets offset 264.
    SetWord(f, table + i * KIT_FNT_ENTRY_SIZE + 4, int(i * 8));
    // The rows are copied from the built-in font, so the version 1 test can compare a loaded glyph
    // byte for byte with KitBuiltInGlyph.
    std::memcpy(&f[bitmaps + i * 8], KitBuiltInGlyph(uint8_t(first + i)), 8);
  }
  return f;
}

// A little-endian 32-bit value built from two words, the low word first.
uint32_t Long(const std::vector<uint8_t>& f, size_t at) {
  return uint32_t(Word(f, at)) | uint32_t(Word(f, at + 2)) << 16;
}
// Splits `v` into its low and high 16 bits and writes them with SetWord, low word first.
void SetLong(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  SetWord(f, at, int(v & 0xFFFF));
  SetWord(f, at + 2, int(v >> 16));
}

// The rows of a glyph that have a set pixel: first and last, -1 when none.
std::pair<int, int> InkRows(const KIT_GLYPH& g) {
  // Scans every byte of every row. A glyph with null bits, such as the space, skips the loop and
  // returns {-1, -1}.
  int top = -1, bottom = -1;
  for (int r = 0; g.bits && r < g.rows; ++r)
    for (int b = 0; b < g.stride; ++b)
      if (g.bits[r * g.stride + b]) {
        // The first inked row found fixes `top`; `bottom` moves to each later inked row, so it
        // ends on the last one.
        if (top < 0) top = r;
        bottom = r;
      }
  return {top, bottom};
}

}  // namespace

// Each of codes 33 to 126 must have some ink and a drawing no other code shares.
// `insert(...).second` is false on a duplicate.
TEST(BuiltInFont, PrintableCharactersHaveDistinctGlyphs) {
  std::set<std::vector<uint8_t>> seen;
  for (int c = 33; c <= 126; ++c) {
    const uint8_t* g = KitBuiltInGlyph(uint8_t(c));
    std::vector<uint8_t> rows(g, g + 8);
    EXPECT_NE(rows, std::vector<uint8_t>(8, 0)) << char(c);
    EXPECT_TRUE(seen.insert(rows).second) << char(c) << " looks like another character";
  }
  // Codes without a drawing, the space among them, return eight zero rows. The pointer is never
  // null here, because 8 bytes are read from it.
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

// Checks the raw header words and what KIT_FONT reports, for each installed file.
TEST(FontFiles, TheGeneratedFontsAreSoundAndSizedForTheDemo) {
  for (const auto& f : FONTS) {
    std::vector<uint8_t> file = ReadFile(BuildPath(f.name));
    ASSERT_FALSE(file.empty()) << f.name;
    EXPECT_LE(file.size(), KIT_FNT_MAX_UNICODE_SIZE);
    EXPECT_EQ(Word(file, KIT_FNT_AT_VERSION), KIT_FNT_UNICODE_VERSION);
    EXPECT_TRUE(KitCheckFont(file.data(), file.size())) << f.name;
    // Offsets 88 and 86 are read raw: 88 must hold the height and 86 the nominal width that
    // NominalWidth returns.
    EXPECT_EQ(Word(file, 88), f.height) << f.name;
    KIT_FONT font;
    ASSERT_TRUE(font.Open(file.data(), file.size()));
    EXPECT_EQ(font.NominalWidth(), Word(file, 86));
    // The width must lie strictly between a quarter of the height and the height; for 24 rows that
    // means 7 to 23.
    EXPECT_GT(font.NominalWidth(), f.height / 4);
    EXPECT_LT(font.NominalWidth(), f.height);
    // Proportional: narrow and wide letters differ; every printable character has a glyph.
    EXPECT_LT(font.Glyph('i').advance, font.Glyph('W').advance) << f.name;
    for (int c = 33; c <= 126; ++c)
      EXPECT_NE(font.Glyph(uint8_t(c)).bits, nullptr) << f.name << " " << char(c);
    // 0xE9 is past ASCII, so it checks that Latin-1 lookups work too.
    EXPECT_NE(font.Glyph(0xE9).bits, nullptr) << "Latin-1 e acute";
    EXPECT_GT(font.Glyph(' ').advance, 0);
    // The space has an advance but no bits. InkRows and the bounds checks below depend on that
    // null.
    EXPECT_EQ(font.Glyph(' ').bits, nullptr);
  }
}

TEST(FontFiles, TheInstalledFontsCoverEuropeanScriptsWithDistinctGlyphs) {
  // Latin-1, Latin Extended-A, Greek, Cyrillic, the euro sign, typographic quotes and dashes.
  const std::pair<char32_t, char32_t> ranges[] = {
      {0xC0, 0xFF},     {0x100, 0x17F},   {0x391, 0x3A1},   {0x3A3, 0x3A9},
      {0x3B1, 0x3C9},   {0x410, 0x44F},   {0x20AC, 0x20AC}, {0x2013, 0x2014},
      {0x2018, 0x201E}, {0xFFFD, 0xFFFD}};
  for (const auto& f : FONTS) {
    std::vector<uint8_t> file = ReadFile(BuildPath(f.name));
    KIT_FONT font;
    ASSERT_TRUE(font.Open(file.data(), file.size())) << f.name;
    // Maps each drawing to the first code that had it, so a failure can name the character it
    // duplicates.
    std::map<std::vector<uint8_t>, char32_t> seen;
    for (const auto& [lo, hi] : ranges) {
      for (char32_t c = lo; c <= hi; ++c) {
        KIT_GLYPH g;
        ASSERT_TRUE(font.Find(c, g)) << f.name << " U+" << std::hex << unsigned(c);
        ASSERT_NE(g.bits, nullptr) << f.name << " U+" << std::hex << unsigned(c);
        // The key adds width and x_offset after the rows, so the same bits placed or sized
        // differently count as distinct.
        std::vector<uint8_t> rows(g.bits, g.bits + g.stride * g.rows);
        rows.push_back(uint8_t(g.width));
        rows.push_back(uint8_t(g.x_offset));
        // Greek and Cyrillic letters that look like Latin ones may share a drawing, and so may
        // these: D with stroke and Eth are one shape; DejaVu's l and I are the same bar, so
        // l acute is I acute; at 16 rows a caron and a breve are the same three pixels.
        const bool lookalike = (c >= 0x391 && c <= 0x3A9) || (c >= 0x410 && c <= 0x44F) ||
                               c == 0x110 || c == 0x13A || (c == 0x11B && f.height == 16);
        if (!lookalike)
          EXPECT_TRUE(seen.emplace(rows, c).second) << f.name << " U+" << std::hex << unsigned(c)
                                                    << " looks like U+" << unsigned(seen[rows]);
      }
    }
  }
}

TEST(FontFiles, AccentedCapitalsKeepTheirAccents) {
  // Each accented capital has ink above the top of its base letter, and rows to spare above it:
  // the accent is not cut off at the top of the cell.
  const std::pair<char32_t, char32_t> pairs[] = {
      {0xC4, 'A'}, {0xD6, 'O'}, {0xDC, 'U'}, {0xC9, 'E'}, {0xC8, 'E'}, {0xCA, 'E'},
      {0x15A, 'S'}, {0x179, 'Z'}, {0x17B, 'Z'}, {0x106, 'C'}, {0x143, 'N'}, {0x401, 0x415}};
  for (const auto& f : FONTS) {
    std::vector<uint8_t> file = ReadFile(BuildPath(f.name));
    KIT_FONT font;
    ASSERT_TRUE(font.Open(file.data(), file.size())) << f.name;
    for (const auto& [accented, base] : pairs) {
      // Works out the first and last inked rows of the accented letter and of its base letter.
      const auto [top, bottom] = InkRows(font.Glyph(accented));
      const auto [base_top, base_bottom] = InkRows(font.Glyph(base));
      // The accent's ink must start at least two rows above the base letter's top; a base top of 5
      // allows at most 3. `top >= 0` rules out a glyph with no ink, and an equal bottom means the
      // accent leaves the baseline alone.
      EXPECT_LT(top, base_top - 1) << f.name << " U+" << std::hex << unsigned(accented);
      EXPECT_GE(top, 0) << f.name << " U+" << std::hex << unsigned(accented);
      EXPECT_EQ(bottom, base_bottom) << f.name << " U+" << std::hex << unsigned(accented);
    }
  }
}

TEST(FontFiles, TheReaderRefusesEveryKindOfBadFile) {
  std::vector<uint8_t> good = ReadFile(BuildPath("SYSTEM64.FNT"));
  ASSERT_TRUE(KitCheckFont(good.data(), good.size()));
  // The good file's 32-bit count and table offset are handed to each spoiler, so a case can aim at
  // a chosen entry.
  const size_t count = Long(good, KIT_FNT_AT_COUNT32);
  const size_t table = Long(good, KIT_FNT_AT_TABLE32);
  using Spoil = void (*)(std::vector<uint8_t>&, size_t, size_t);
  struct Case {
    const char* what;
    Spoil spoil;
    // When this is false, Open accepts the file but KitCheckFont must still refuse it, so any
    // fault shows only at lookup.
    bool open_refuses;  // false: Open takes it, and the lookups check the entry when used
  };
  // clang-format off
  const Case cases[] = {
      {"empty", [](std::vector<uint8_t>& f, size_t, size_t) { f.clear(); }, true},
      {"header cut short", [](std::vector<uint8_t>& f, size_t, size_t) { f.resize(100); }, true},
      {"glyphs cut short", [](std::vector<uint8_t>& f, size_t, size_t) { f.resize(f.size() - 1); }, true},
      {"table cut short", [](std::vector<uint8_t>& f, size_t t, size_t) { f.resize(t + 20); }, true},
      {"longer than 16 MiB", [](std::vector<uint8_t>& f, size_t, size_t) { f.resize(KIT_FNT_MAX_UNICODE_SIZE + 1); }, true},
      {"wrong signature", [](std::vector<uint8_t>& f, size_t, size_t) { f[0] = 'X'; }, true},
      {"wrong version", [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_VERSION, 9); }, true},
      {"header shorter than version 2's", [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_HEADER_SIZE, 96); }, true},
      {"zero height", [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_HEIGHT, 0); }, true},
      {"zero width", [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_WIDTH, 0); }, true},
      {"count past the file", [](std::vector<uint8_t>& f, size_t, size_t) { SetLong(f, KIT_FNT_AT_COUNT32, 0xFFFFFFFF); }, true},
      {"table outside the file", [](std::vector<uint8_t>& f, size_t, size_t) { SetLong(f, KIT_FNT_AT_TABLE32, 0xFFFFFF00); }, true},
      {"table inside the header", [](std::vector<uint8_t>& f, size_t, size_t) { SetLong(f, KIT_FNT_AT_TABLE32, 10); }, true},
      {"bitmaps outside the file", [](std::vector<uint8_t>& f, size_t, size_t) { SetLong(f, KIT_FNT_AT_BITMAPS32, 0xFFFFFFF0); }, true},
      {"bitmap area too large", [](std::vector<uint8_t>& f, size_t, size_t) { SetLong(f, KIT_FNT_AT_BITMAP_SIZE32, 0x7FFFFFFF); }, true},
      {"taller glyphs than the bitmaps hold", [](std::vector<uint8_t>& f, size_t, size_t) { SetWord(f, KIT_FNT_AT_HEIGHT, 250); }, false},
      {"glyph beyond the bitmaps",
       [](std::vector<uint8_t>& f, size_t t, size_t n) {
         // This addresses the last entry of the table; its long at +8 is pointed far past the
         // bitmap area.
         const size_t e = t + (n - 1) * KIT_FNT_UNICODE_ENTRY_SIZE;
         f[e + 5] = 16;
         SetLong(f, e + 8, 0xFFFFFF00);
       }, false},
      {"codes out of order",
       [](std::vector<uint8_t>& f, size_t t, size_t) { SetLong(f, t + KIT_FNT_UNICODE_ENTRY_SIZE, 0); }, false},
      {"code past U+10FFFF",
       [](std::vector<uint8_t>& f, size_t t, size_t n) { SetLong(f, t + (n - 1) * KIT_FNT_UNICODE_ENTRY_SIZE, 0x110000); }, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Each case spoils a fresh copy of the good file, so damage never builds up from one case to
    // the next.
    std::vector<uint8_t> bad = good;
    c.spoil(bad, table, count);
    // KitCheckFont must refuse every case, including the ones Open accepts.
    EXPECT_FALSE(KitCheckFont(bad.data(), bad.size())) << c.what;
    KIT_FONT font;
    // Open succeeds exactly for the cases whose open_refuses is false.
    EXPECT_EQ(font.Open(bad.data(), bad.size()), !c.open_refuses) << c.what;
    // Whatever Open took, no lookup reads outside the image (the sanitizers watch this).
    for (char32_t code : {U'A', U'\u00C4', U'\u20AC', U'\uFFFD', U'\U0010FFFF'}) {
      // The codes probe ASCII, Latin-1, the euro, the replacement character and the highest code
      // point, so lookups run into the spoiled entries.
      KIT_GLYPH g = font.Glyph(code);
      // The range check applies only when the glyph has bits and the font kept an image to point
      // into.
      if (g.bits && font.Image()) {
        EXPECT_GE(g.bits, bad.data()) << c.what;
        // The glyph's last byte, at `bits + stride * rows`, must not pass the end of the buffer.
        EXPECT_LE(g.bits + g.stride * g.rows, bad.data() + bad.size()) << c.what;
      }
    }
  }
  // A null image is refused even when it claims a size.
  EXPECT_FALSE(KitCheckFont(nullptr, 100));
}

TEST(FontFiles, Version1FilesStillLoadAndTheirLimitsStillHold) {
  // Built in memory by Version1Font rather than read from disk.
  std::vector<uint8_t> old = Version1Font();
  ASSERT_TRUE(KitCheckFont(old.data(), old.size()));
  KIT_FONT font;
  ASSERT_TRUE(font.Open(old.data(), old.size()));
  EXPECT_EQ(font.Height(), 8);
  EXPECT_EQ(std::vector<uint8_t>(font.Glyph('H').bits, font.Glyph('H').bits + 8),
            std::vector<uint8_t>(KitBuiltInGlyph('H'), KitBuiltInGlyph('H') + 8));
  // 0x20AC lies past the last code, 127, so the lookup falls back to the default character '?' set
  // in the header.
  EXPECT_EQ(font.Glyph(0x20AC).bits, font.Glyph('?').bits) << "no euro: the default character";
  // clang-format off
  const std::pair<const char*, void (*)(std::vector<uint8_t>&)> cases[] = {
      {"longer than 65,535 bytes", [](std::vector<uint8_t>& f) { f.resize(70000); }},
      {"first after last", [](std::vector<uint8_t>& f) { SetWord(f, KIT_FNT_AT_FIRST, 200); SetWord(f, KIT_FNT_AT_LAST, 100); }},
      {"last beyond 255", [](std::vector<uint8_t>& f) { SetWord(f, KIT_FNT_AT_LAST, 300); }},
      {"table outside the file", [](std::vector<uint8_t>& f) { SetWord(f, KIT_FNT_AT_TABLE, 65000); }},
      {"glyph beyond the bitmaps", [](std::vector<uint8_t>& f) { SetWord(f, KIT_FNT_HEADER_SIZE + 4, 0xFFFF); }},
  };
  // clang-format on
  for (const auto& [what, spoil] : cases) {
    // Every spoiler works on its own copy of the valid version 1 image.
    std::vector<uint8_t> bad = old;
    spoil(bad);
    EXPECT_FALSE(KitCheckFont(bad.data(), bad.size())) << what;
    KIT_FONT refused;
    EXPECT_FALSE(refused.Open(bad.data(), bad.size())) << what;
    // A refused Open leaves no image behind.
    EXPECT_EQ(refused.Image(), nullptr) << what;
  }
}

TEST_F(KitTest, TextIsDrawnCellTopLeftAtThePen) {
  Clear(0);
  KitPenColor(15);
  // Under transparent drawing only inked pixels change, so the cleared 0 stays wherever the glyph
  // has no ink.
  KitRasterOp(KIT_OP_TRANSPARENT);
  KitMoveTo(100, 50);
  KitDrawString("H");
  // 'H' uprights in columns 0-1 and 4-5, rows 0 to 6 of the cell.
  EXPECT_EQ(PixelAt(100, 50), 15);
  // Column 5, row 6 of the cell is the foot of the right upright.
  EXPECT_EQ(PixelAt(105, 56), 15);
  // Column 2 falls in the gap between the uprights.
  EXPECT_EQ(PixelAt(102, 50), 0);
  // Nothing in the pen colour lies left of x 100 or right of x 108, so the cell is 8 columns wide.
  EXPECT_EQ(Count(15, 0, 0, 100, 480) + Count(15, 108, 0, 640, 480), 0);
  EXPECT_EQ(Count(15, 100, 0, 108, 50) + Count(15, 100, 58, 108, 480), 0);
  // The pen moves on by the built-in width of 8.
  EXPECT_EQ(KitState().pen.x, 108);
}

TEST_F(KitTest, ReplaceTextPaintsTheCellsTransparentLeavesThem) {
  Clear(4);
  KitPenColor(15);
  KitBackColor(1);
  KitMoveTo(10, 10);
  KitDrawString("Hi");
  // Under the default operation both 8 by 8 cells, x 10 to 26, are painted in pen or back colour:
  // 16 × 8 = 128 pixels, with no 4 left.
  EXPECT_EQ(Count(4, 10, 10, 26, 18), 0);
  EXPECT_EQ(Count(15, 10, 10, 26, 18) + Count(1, 10, 10, 26, 18), 16 * 8);
  Clear(4);
  KitRasterOp(KIT_OP_TRANSPARENT);
  KitMoveTo(10, 10);
  KitDrawString("Hi");
  // Transparent text never writes the back colour, so only 15 and the cleared 4 remain.
  EXPECT_EQ(Count(1), 0);
  EXPECT_EQ(Count(15) + Count(4), 640 * 480);
}

TEST_F(KitTest, TextLengthLimitsWhatIsDrawnAndTheTextStaysUnchanged) {
  char text[] = "Hello";
  const std::string copy = text;
  KitRasterOp(KIT_OP_TRANSPARENT);
  KitPenColor(15);
  // Clears the surface, draws `text` limited to `length` from the origin and returns the whole
  // surface's pixels.
  auto draw = [&](int32_t length) {
    Clear(0);
    KitMoveTo(0, 0);
    KitDrawString(text, length);
    return Snapshot();
  };
  // -1 draws the whole string. Lengths of 5 and 50 draw the same, since drawing stops at the
  // terminator.
  std::vector<uint8_t> all = draw(-1);
  EXPECT_EQ(draw(5), all);
  EXPECT_EQ(draw(50), all);
  std::vector<uint8_t> none = draw(0);
  EXPECT_EQ(Count(15), 0);
  // Length 2 draws "He" in columns 0 to 15 and nothing further right.
  draw(2);
  EXPECT_GT(Count(15, 0, 0, 16, 8), 0);
  EXPECT_EQ(Count(15, 16, 0, 640, 480), 0);
  EXPECT_EQ(copy, text);
  // Five characters of 8 give 40, two give 16, and a length of 99 still stops at the terminator
  // for 40.
  EXPECT_EQ(KitStringWidth(text), 40);
  EXPECT_EQ(KitStringWidth(text, 2), 16);
  EXPECT_EQ(KitStringWidth(text, 99), 40);
  // In the built-in font 'W' is 8 wide, like every other character.
  EXPECT_EQ(KitCharWidth('W'), 8);
}

TEST_F(KitTest, LoadedFontsDrawProportionallyWithFace128) {
  std::vector<uint8_t> file = ReadFile(BuildPath("SYSTEM96.FNT"));
  // KitSetFont returns 1 when it accepts the image.
  ASSERT_EQ(KitSetFont(file.data(), uint32_t(file.size())), 1);
  EXPECT_EQ(KitFontHeight(), 24);
  // Face 0 advances each character by the nominal width, so four narrow 'i's take 4 × nominal.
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
  // After drawing, the pen ends exactly one string width to the right of where it started.
  EXPECT_EQ(KitState().pen.x, 20 + width);
  int drawn = Count(14);
  EXPECT_GT(drawn, 100);
  // All pen-coloured pixels fit in the 24 rows from y 30 and the run's width, plus 2 pixels on
  // each side.
  EXPECT_EQ(Count(14, 18, 30, 20 + width + 2, 54), drawn) << "glyphs stay in their cells";
  // A bad image selects the built-in font.
  std::vector<uint8_t> bad = file;
  // A spoiled first byte makes the signature wrong.
  bad[0] = 0;
  // A refused image returns 0 and leaves the built-in 8-row font selected.
  EXPECT_EQ(KitSetFont(bad.data(), uint32_t(bad.size())), 0);
  EXPECT_EQ(KitFontHeight(), 8);
  // A null image selects the built-in font and counts as success, returning 1.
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
  // "HH" is a 16 by 8 cell drawn at pen 100,100. Right alignment puts its left edge at 100 - 16 =
  // 84, and center at 100 - 8 = 92. Bottom alignment puts its top at 100 - 8 = 92, and baseline at
  // 100 - 7 = 93.
  const Case cases[] = {{KIT_ALIGN_LEFT, KIT_ALIGN_TOP, 100, 100},
                        {KIT_ALIGN_RIGHT, KIT_ALIGN_TOP, 84, 100},
                        {KIT_ALIGN_CENTER, KIT_ALIGN_BOTTOM, 92, 92},
                        {KIT_ALIGN_LEFT, KIT_ALIGN_BASELINE, 100, 93}};
  for (const auto& c : cases) {
    Clear(0);
    KitTextAlign(c.h, c.v);
    KitMoveTo(100, 100);
    KitDrawString("HH");
    // The cell's top-left pixel is inked, because row 0 of 'H' starts with its left upright.
    EXPECT_EQ(PixelAt(c.left, c.top), 15) << c.h << "," << c.v;
    // Every pen-coloured pixel lies inside the 16 by 8 cell at the expected corner.
    EXPECT_EQ(Count(15), Count(15, c.left, c.top, c.left + 16, c.top + 8)) << c.h << "," << c.v;
  }
}

// The UTF-8 decoder every text goes through, and text measured and drawn by character.

#include "qor/kit/utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "qor/kit/font.h"
#include "qor/kit/kit.h"
#include "tests/kit/kit_fixture.h"

using namespace qor;

namespace {

// Every character the bytes decode to, in order.
std::u32string DecodeAll(const std::string& bytes) {
  std::u32string out;
  char32_t code;
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = Utf8Decode(bytes.data() + at, bytes.size() - at, code);
    EXPECT_GE(n, 1u);
    EXPECT_LE(n, bytes.size() - at);
    at += n;
    out += code;
  }
  return out;
}

constexpr char32_t R = UTF8_REPLACEMENT;

}  // namespace

TEST(Utf8, DecodesValidTextAndReplacesEachBrokenPartOnce) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u32string want;
  };
  // clang-format off
  const Case cases[] = {
      {"ASCII",                       "Hi!",                       U"Hi!"},
      {"two bytes",                   "\xC3\xA9",                  U"\u00E9"},
      {"three bytes",                 "\xE2\x82\xAC",              U"\u20AC"},
      {"four bytes",                  "\xF0\x9F\x98\x80",          U"\U0001F600"},
      {"smallest of each length",     "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", U"\u0080\u0800\U00010000"},
      {"largest of each length",      "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", U"\u07FF\uFFFF\U0010FFFF"},
      {"U+FFFD itself",               "\xEF\xBF\xBD",              U"\uFFFD"},
      {"overlong slash, 2 bytes",     "\xC0\xAF",                  {R, R}},
      {"overlong, 3 bytes",           "\xE0\x80\xAF",              {R, R, R}},
      {"overlong, 4 bytes",           "\xF0\x80\x80\xAF",          {R, R, R, R}},
      {"surrogate",                   "\xED\xA0\x80",              {R, R, R}},
      {"past U+10FFFF",               "\xF4\x90\x80\x80",          {R, R, R, R}},
      {"F5 and up",                   "\xF5\xFF",                  {R, R}},
      {"lone continuation",           "a\x80z",                    {U'a', R, U'z'}},
      {"cut short before ASCII",      "\xE2\x82z",                 {R, U'z'}},
      {"cut short at the end",        "ok\xF0\x9F\x98",            {U'o', U'k', R}},
      {"lead then lead",              "\xC3\xC3\xA9",              {R, U'\u00E9'}},
      {"NUL is a character",          std::string("a\0b", 3),      {U'a', 0, U'b'}},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.want) << c.what;
}

TEST(Utf8, EncodesAndCountsSkipsAndStepsBackByCharacter) {
  for (char32_t code : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600', char32_t(0xD800),
                        char32_t(0x110000)}) {
    char out[UTF8_MAX_BYTES];
    const size_t n = Utf8Encode(code, out);
    char32_t back;
    EXPECT_EQ(Utf8Decode(out, n, back), n);
    const bool valid = code < 0xD800 || (code > 0xDFFF && code <= UTF8_MAX_CODE);
    EXPECT_EQ(back, valid ? code : R) << unsigned(code);
  }
  const std::string text = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\xFF!";  // Zażółć, a bad byte, !
  EXPECT_EQ(Utf8Count(text.data(), text.size()), 8u);
  EXPECT_EQ(Utf8Skip(text.data(), text.size(), 3), 4u);
  EXPECT_EQ(Utf8Skip(text.data(), text.size(), 99), text.size());
  EXPECT_EQ(Utf8Previous(text.data(), 4), 2u);
  EXPECT_EQ(Utf8Previous(text.data(), text.size() - 1), text.size() - 2);
  EXPECT_EQ(Utf8Previous(text.data(), 0), 0u);
  EXPECT_EQ(Utf8Bytes(text.c_str(), 2), 2u);
  EXPECT_EQ(Utf8Bytes(text.c_str(), 3), 4u);
  EXPECT_EQ(Utf8Bytes(text.c_str(), -1), text.size());
  EXPECT_EQ(Utf8Bytes(nullptr, -1), 0u);
  // A text without a terminator is read no further than the characters asked for.
  const char unterminated[5] = {'\xC3', '\xA9', '\xE2', '\x82', '\xAC'};
  auto exact = std::make_unique<char[]>(sizeof unterminated);
  std::memcpy(exact.get(), unterminated, sizeof unterminated);
  EXPECT_EQ(Utf8Bytes(exact.get(), 2), 5u);
  EXPECT_EQ(Utf8Bytes(exact.get(), 1), 2u);
  EXPECT_TRUE(Utf8IsValidAt("\xEF\xBF\xBD", 3));
  EXPECT_FALSE(Utf8IsValidAt("\xED\xA0\x80", 3));
}

// Random bytes, each text in a buffer of exactly its size so that the sanitizers see any read
// past it: the decoder always moves on, never splits what it counted, and the kit measures and
// draws the same characters.
TEST_F(KitTest, DecoderAndMeasurerSurviveRandomBytes) {
  std::mt19937 random(18);
  std::vector<uint8_t> font = ReadFile(BuildPath("SYSTEM64.FNT"));
  ASSERT_EQ(KitSetFont(font.data(), uint32_t(font.size())), 1);
  KitTextFace(KIT_FACE_PROPORTIONAL);
  KitRasterOp(KIT_OP_TRANSPARENT);
  for (int round = 0; round < 2000; ++round) {
    const size_t size = random() % 24;
    auto bytes = std::make_unique<char[]>(size + 1);
    for (size_t i = 0; i < size; ++i) {
      // Mostly the bytes UTF-8 is made of, so that sequences are often nearly right.
      static const uint8_t pick[] = {0x41, 0x80, 0xBF, 0xC3, 0xA9, 0xE2, 0x82, 0xF0, 0x9F,
                                     0xED, 0xF4, 0x90, 0xC0, 0xFF, 0x20};
      bytes[i] = char(random() % 3 ? pick[random() % sizeof pick] : random() % 255 + 1);
    }
    bytes[size] = 0;
    const size_t count = Utf8Count(bytes.get(), size);
    ASSERT_LE(count, size);
    size_t total = 0;
    for (size_t i = 0; i < count; ++i) total += Utf8Skip(bytes.get() + total, size - total, 1);
    ASSERT_EQ(total, size);
    ASSERT_EQ(Utf8Previous(bytes.get(), size) < size || size == 0, true);
    int sum = 0;
    for (size_t i = 0, at = 0; i < count; ++i) {
      char32_t code;
      at += Utf8Decode(bytes.get() + at, size - at, code);
      sum += KitCharWidth(code);
    }
    EXPECT_EQ(KitStringWidth(bytes.get()), sum);
    KitMoveTo(10, 10);
    KitDrawString(bytes.get());
    KitMoveTo(10, 40);
    KitDrawString(bytes.get(), int32_t(random() % 30));
  }
}

// Each script's text measures as the sum of its characters' advances, draws inside its width,
// and cut at n characters measures as its first n characters.
TEST_F(KitTest, TextOfEveryScriptIsMeasuredDrawnAndCutByCharacter) {
  std::vector<uint8_t> font = ReadFile(BuildPath("SYSTEM96.FNT"));
  ASSERT_EQ(KitSetFont(font.data(), uint32_t(font.size())), 1);
  KitTextFace(KIT_FACE_PROPORTIONAL);
  struct Case {
    const char* script;
    const char* text;
    size_t characters;
  };
  // clang-format off
  const Case cases[] = {
      {"Polish",  "Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144", 17},
      {"German",  "\u00C4pfel \u00D6l \u00DCber \u00DF",                            15},
      {"Greek",   "\u039A\u03B1\u03BB\u03CE\u03C2 \u03AE\u03C1\u03B8\u03B1\u03C4\u03B5", 12},
      {"Russian", "\u041F\u0440\u0438\u0432\u0435\u0442",                           6},
      {"French",  "\u00C9t\u00E9 \u00E0 \u00E7a",                                   8},
      {"Euro",    "12,50 \u20AC \u201Equote\u201C \u2013",                          17},
  };
  // clang-format on
  for (const auto& c : cases) {
    const size_t bytes = std::strlen(c.text);
    ASSERT_EQ(Utf8Count(c.text, bytes), c.characters) << c.script;
    int sum = 0;
    char32_t code;
    for (size_t at = 0; at < bytes;) {
      at += Utf8Decode(c.text + at, bytes - at, code);
      EXPECT_TRUE(code == U' ' || KitCharWidth(code) > 0) << c.script;
      sum += KitCharWidth(code);
    }
    const int width = KitStringWidth(c.text);
    EXPECT_EQ(width, sum) << c.script;
    const std::string first3(c.text, Utf8Skip(c.text, bytes, 3));
    EXPECT_EQ(KitStringWidth(c.text, 3), KitStringWidth(first3.c_str())) << c.script;
    Clear(0);
    KitPenColor(15);
    KitRasterOp(KIT_OP_TRANSPARENT);
    KitMoveTo(20, 100);
    KitDrawString(c.text);
    const int drawn = Count(15);
    EXPECT_GT(drawn, int(c.characters) * 10) << c.script;
    EXPECT_EQ(Count(15, 18, 100, 20 + width + 2, 124), drawn) << c.script << ": inside the cell";
  }
}

// A character the font lacks comes from its fallback, on the font's baseline; without one, the
// default character stands in.
TEST_F(KitTest, MissingGlyphsComeFromTheFallbackFonts) {
  std::vector<uint8_t> latin = ReadFile(BuildPath("SYSTEM64.FNT"));
  ASSERT_EQ(KitSetFont(latin.data(), uint32_t(latin.size())), 1);
  KitTextFace(KIT_FACE_PROPORTIONAL);
  const int16_t euro = KitCharWidth(U'\u20AC');
  // The built-in font has no euro: the default character.
  ASSERT_EQ(KitSetFont(nullptr, 0), 1);
  auto draw = [&](const char* text) {
    Clear(0);
    KitPenColor(15);
    KitRasterOp(KIT_OP_TRANSPARENT);
    KitMoveTo(10, 10);
    KitDrawString(text);
    return Snapshot();
  };
  EXPECT_EQ(draw("\u20AC"), draw("?"));
  // The built-in font with the Unicode font behind it: the euro is the Unicode font's.
  const uint8_t* images[] = {latin.data()};
  const uint32_t sizes[] = {uint32_t(latin.size())};
  EXPECT_EQ(KitSetFallbackFonts(images, sizes, 1), 1);
  EXPECT_NE(draw("\u20AC"), draw("?"));
  KitTextFace(KIT_FACE_PROPORTIONAL);
  EXPECT_EQ(KitCharWidth(U'\u20AC'), euro);
  EXPECT_EQ(KitCharWidth(U'A'), 8) << "the built-in font's own glyphs stay first";
  // Its glyph rows stand on the built-in font's baseline: the euro's lowest ink is on the row
  // above the one under the baseline (row 7 of the 8 x 8 cell is for descenders).
  draw("\u20AC");
  const int baseline_row = 10 + KitFontHeight() - 1;
  EXPECT_EQ(Count(15, 0, baseline_row, 640, 480), 0);
  EXPECT_GT(Count(15, 0, baseline_row - 1, 640, baseline_row), 0);
  // Selecting a font drops the fallbacks; a bad image is left out.
  ASSERT_EQ(KitSetFont(latin.data(), uint32_t(latin.size())), 1);
  ASSERT_EQ(KitSetFont(nullptr, 0), 1);
  EXPECT_EQ(draw("\u20AC"), draw("?"));
  const uint8_t bad[4] = {};
  const uint8_t* two[] = {bad, latin.data()};
  const uint32_t two_sizes[] = {4, uint32_t(latin.size())};
  EXPECT_EQ(KitSetFallbackFonts(two, two_sizes, 2), 1);
  EXPECT_NE(draw("\u20AC"), draw("?"));
}

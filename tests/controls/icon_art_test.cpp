/*
 * Checks that MakeIcon turns a picture of equal-length text rows into a byte buffer: the width,
 * the height, then one palette byte per pixel, row by row. It returns null for any malformed
 * picture. Without a legend, characters such as F, a and 0 give their hex value, and '.' gives the
 * transparent byte 0xFF. A legend of ICON_INK pairs maps each listed character to its colour
 * instead. Every icon made is released with FreeIcon.
 */
#include "qor/controls/icon_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qor;

namespace {

TEST(IconArtTest, APictureBecomesWidthHeightAndOnePaletteBytePerPixel) {
  static const char* const kArrow[] = {
      "..F..",
      ".F0F.",
      "F0a0F",
  };
  ICON* icon = MakeIcon(kArrow);
  ASSERT_NE(icon, nullptr);
  // The last row "F0a0F" becomes 15, 0, 10, 0, 15.
  const std::vector<uint8_t> want = {5, 3,  0xFF, 0xFF, 15, 0xFF, 0xFF, 0xFF, 15,
                                     0, 15, 0xFF, 15,   0,  10,   0,    15};
  EXPECT_EQ(std::vector<uint8_t>(icon, icon + want.size()), want);
  FreeIcon(icon);
}

TEST(IconArtTest, ALegendNamesItsOwnCharacters) {
  static const char* const kFlag[] = {"#r", "r "};
  static const ICON_INK kInks[] = {{'#', 0}, {'r', 4}, {' ', ICON_TRANSPARENT}};
  ICON* icon = MakeIcon(kFlag, kInks);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(icon, icon + 6), (std::vector<uint8_t>{2, 2, 0, 4, 4, 0xFF}));
  FreeIcon(icon);
}

TEST(IconArtTest, BadPicturesGiveNoIcon) {
  const std::string long_row(256, '1');
  const char* const ragged[] = {"111", "11"};
  const char* const unknown[] = {"1x1"};
  const char* const empty_row[] = {""};
  const char* const too_wide[] = {long_row.c_str()};
  const char* const with_null[] = {"11", nullptr};
  EXPECT_EQ(MakeIcon(ragged), nullptr);
  EXPECT_EQ(MakeIcon(unknown), nullptr);
  EXPECT_EQ(MakeIcon(empty_row), nullptr);
  EXPECT_EQ(MakeIcon(too_wide), nullptr);
  EXPECT_EQ(MakeIcon(with_null), nullptr);
  EXPECT_EQ(MakeIcon(nullptr, 1), nullptr);
  EXPECT_EQ(MakeIcon(ragged, 0), nullptr);
  std::vector<const char*> tall(256, "1");
  // Sizes sit in single bytes, so 256 rows are refused while 255 fit.
  EXPECT_EQ(MakeIcon(tall.data(), int16_t(tall.size())), nullptr);
  ICON* tallest = MakeIcon(tall.data(), 255);
  EXPECT_NE(tallest, nullptr) << "255 rows fit";
  FreeIcon(tallest);
  // A legend colour outside the palette is refused, not truncated.
  const ICON_INK bad_ink[] = {{'1', 16}};
  EXPECT_EQ(MakeIcon(unknown, bad_ink), nullptr);
  const char* const ones[] = {"11"};
  // Here the legend names '1', yet colour 16 still makes the picture fail.
  EXPECT_EQ(MakeIcon(ones, bad_ink), nullptr);
}

}  // namespace

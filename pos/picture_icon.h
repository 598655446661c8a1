#pragma once
// Icons kept as pictures in the source and turned into ICON bytes by the compiler, so that tables
// of constant data (the menu table) can point at them:
//
//   constexpr char CUP[3][5] = {
//       "0FF0",
//       "0..0",
//       "0000",
//   };
//   constexpr auto CUP_ICON = PictureIcon(CUP);  // CUP_ICON.data() is a `const ICON*`
//
// One character per pixel: the hexadecimal digits 0-9 and A-F are palette indexes, '.' is
// transparent. A row of the wrong length or an unknown character stops the compilation.

#include <array>
#include <cstddef>
#include <cstdint>

#include "qor/display/display_device.h"

using namespace qor;

namespace picture_icon_detail {

// Not constexpr on purpose: reaching it during constant evaluation is a compile error that names
// the fault.
inline void PictureRowHasWrongLength() {}
inline void PictureHasUnknownCharacter() {}

consteval ICON Ink(char c) {
  if (c >= '0' && c <= '9') return ICON(c - '0');
  if (c >= 'A' && c <= 'F') return ICON(c - 'A' + 10);
  if (c == '.') return ICON_TRANSPARENT;
  PictureHasUnknownCharacter();
  return ICON_TRANSPARENT;
}

}  // namespace picture_icon_detail

// H rows of W characters (each row a string literal, so N = W + 1).
template <size_t H, size_t N>
consteval std::array<ICON, 2 + (N - 1) * H> PictureIcon(const char (&rows)[H][N]) {
  constexpr size_t W = N - 1;
  static_assert(W >= 1 && W <= 255 && H >= 1 && H <= 255, "an icon's sides are 1 to 255 pixels");
  std::array<ICON, 2 + W * H> icon{};
  icon[0] = ICON(W);
  icon[1] = ICON(H);
  for (size_t y = 0; y < H; ++y)
    for (size_t x = 0; x < W; ++x) {
      // A short literal leaves its tail zero-filled.
      if (rows[y][x] == '\0') picture_icon_detail::PictureRowHasWrongLength();
      icon[2 + y * W + x] = picture_icon_detail::Ink(rows[y][x]);
    }
  return icon;
}

#pragma once
// Icons drawn as pictures in the source: one string per row, one character per pixel, turned
// into ICON bitmaps when the program starts.
//
//   static const char* const kCup[] = {
//       "..0000..",
//       ".0FFFF0.",
//       "..0000..",
//   };
//   ICON* cup = MakeIcon(kCup);
//
// With the default legend the hexadecimal digits 0-9 and A-F (or a-f) are palette indexes and
// '.' and ' ' are transparent. A custom legend maps any characters to palette indexes, with
// ICON_TRANSPARENT for see-through pixels.

#include <cstddef>
#include <cstdint>

#include "qor/display/display_device.h"

namespace qor {

struct ICON_INK {
  char symbol;
  uint8_t color;  // palette index 0 to 15, or ICON_TRANSPARENT
};

// Largest side of an icon: its size is kept in one byte.
constexpr int16_t ICON_MAX_SIDE = 255;

// Returns a new ICON (allocated with new[], release with FreeIcon), or null when the picture is
// not a rectangle of 1 to 255 rows of 1 to 255 characters, uses a character the legend does not
// name, maps to a colour above 15 other than ICON_TRANSPARENT, or memory runs out.
ICON* MakeIcon(const char* const rows[], int16_t row_count);
ICON* MakeIcon(const char* const rows[], int16_t row_count, const ICON_INK* legend,
               int16_t ink_count);

template <size_t N>
ICON* MakeIcon(const char* const (&rows)[N]) {
  return N > size_t(ICON_MAX_SIDE) ? nullptr : MakeIcon(rows, int16_t(N));
}
template <size_t N, size_t M>
ICON* MakeIcon(const char* const (&rows)[N], const ICON_INK (&legend)[M]) {
  if (N > size_t(ICON_MAX_SIDE) || M > 256) return nullptr;
  return MakeIcon(rows, int16_t(N), legend, int16_t(M));
}

void FreeIcon(ICON* icon);

}  // namespace qor

/*
 * Turns picture rows into ICON arrays: a width byte, a height byte, then one palette byte per
 * pixel, row by row. Each character goes through either the default hexadecimal legend or a linear
 * search of the caller's legend. Any unmapped character frees the partly filled array and yields
 * null.
 */
#include "qor/controls/icon_art.h"

#include <cstring>
#include <new>

namespace qor {

namespace {

// The default legend: hexadecimal digits are palette indexes, '.' and ' ' see-through.
int16_t DefaultInk(char c) {
  if (c >= '0' && c <= '9') return int16_t(c - '0');
  if (c >= 'A' && c <= 'F') return int16_t(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return int16_t(c - 'a' + 10);
  if (c == '.' || c == ' ') return ICON_TRANSPARENT;
  return -1;
}

int16_t LegendInk(char c, const ICON_INK* legend, int16_t ink_count) {
  for (int16_t i = 0; i < ink_count; ++i)
    if (legend[i].symbol == c) {
      const uint8_t color = legend[i].color;
      // The first entry with a matching symbol decides; a colour from 16 up that is not
      // ICON_TRANSPARENT rejects the character.
      return color <= 15 || color == ICON_TRANSPARENT ? int16_t(color) : int16_t(-1);
    }
  return -1;
}

}  // namespace

ICON* MakeIcon(const char* const rows[], int16_t row_count, const ICON_INK* legend,
               int16_t ink_count) {
  if (!rows || row_count < 1 || row_count > ICON_MAX_SIDE) return nullptr;
  // A null legend with count 0 selects the default legend.
  if (legend == nullptr && ink_count != 0) return nullptr;
  if (!rows[0]) return nullptr;
  // The first row fixes the width, and every row must match it exactly.
  const size_t width = std::strlen(rows[0]);
  if (width < 1 || width > size_t(ICON_MAX_SIDE)) return nullptr;
  for (int16_t r = 0; r < row_count; ++r)
    if (!rows[r] || std::strlen(rows[r]) != width) return nullptr;

  // At most 2 + 255 * 255 bytes, well inside size_t.
  ICON* icon = new (std::nothrow) ICON[2 + width * size_t(row_count)];
  if (!icon) return nullptr;
  icon[0] = uint8_t(width);
  icon[1] = uint8_t(row_count);
  ICON* out = icon + 2;
  for (int16_t r = 0; r < row_count; ++r) {
    for (size_t c = 0; c < width; ++c) {
      const int16_t ink =
          legend ? LegendInk(rows[r][c], legend, ink_count) : DefaultInk(rows[r][c]);
      if (ink < 0) {
        delete[] icon;
        return nullptr;
      }
      *out++ = uint8_t(ink);
    }
  }
  return icon;
}

ICON* MakeIcon(const char* const rows[], int16_t row_count) {
  return MakeIcon(rows, row_count, nullptr, 0);
}

void FreeIcon(ICON* icon) {
  delete[] icon;
}

}  // namespace qor

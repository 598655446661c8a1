/*
 * Defines the standard scheme table, ended by an entry with id 0, and CopySchemes, which
 * duplicates a table up to that end marker.
 */
#include "qor/core/scheme.h"

#include <algorithm>
#include <cstddef>

namespace qor {

// id, light, dark, fill, back, text, pattern
// clang-format off
SCHEME standard_schemes[STANDARD_SCHEME_COUNT + 1] = {
    {SCHEME_WINDOW, 11, 8, 3, 3, 0, 1},
    {SCHEME_FRAME, 11, 8, 3, 3, 0, 1},
    {SCHEME_TITLE, 9, 8, 1, 1, 14, 1},
    {SCHEME_BUTTON, 15, 8, 7, 7, 0, 1},
    {SCHEME_PLAIN, 0, 0, 0, 0, 0, 1},
    {SCHEME_LABEL, 0, 0, 3, 3, 14, 1},
    {SCHEME_FIELD, 15, 8, 14, 15, 0, 4},
    {SCHEME_LIST, 15, 8, 14, 15, 0, 4},
    {SCHEME_LIST_ITEM, 0, 0, 15, 0, 0, 1},
    {SCHEME_SCROLL_BAR, 15, 8, 7, 0, 7, 3},
    {SCHEME_DESKTOP, 15, 8, 3, 0, 0, 24},
    {SCHEME_PANEL_BLUE, 15, 8, 1, 0, 0, 3},
    {SCHEME_PANEL_CYAN, 15, 8, 3, 0, 0, 3},
    {SCHEME_PANEL_MAGENTA, 15, 8, 5, 0, 0, 3},
    {SCHEME_PANEL_GREEN, 15, 8, 2, 0, 0, 3},
    {SCHEME_PANEL_GREY, 15, 8, 7, 0, 0, 3},
    {SCHEME_KEY_BLUE, 9, 8, 1, 0, 15, 1},
    {SCHEME_KEY_GREEN, 10, 8, 2, 0, 15, 1},
    {SCHEME_KEY_CYAN, 11, 8, 3, 0, 15, 1},
    {SCHEME_KEY_RED, 12, 8, 4, 0, 15, 1},
    {SCHEME_KEY_BROWN, 12, 8, 6, 0, 14, 1},
    {SCHEME_KEY_MAGENTA, 13, 8, 5, 0, 14, 1},
    {SCHEME_CLOCK_HAND, 4, 1, 15, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

SCHEME* CopySchemes(const SCHEME* table) {
  if (!table) return nullptr;
  size_t count = 1;
  while (table[count - 1].id != 0) ++count;
  SCHEME* copy = new SCHEME[count];
  std::copy(table, table + count, copy);
  return copy;
}

}  // namespace qor

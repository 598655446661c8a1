#pragma once
// SCHEME: one colour scheme of the kernel's table, read by the display field by field.

#include <cstdint>

namespace qor {

struct SCHEME {
  uint16_t id;
  uint16_t light;    // highlight of bevels and grooves
  uint16_t dark;     // shadow of bevels and grooves
  uint16_t fill;     // pen colour of fills, band of grooves
  uint16_t back;     // background colour of patterned fills
  uint16_t text;     // callers' text colour
  uint16_t pattern;  // fill pattern number
};

// The standard scheme table's ids, by what each scheme is for: window parts, then text and
// entry, lists, the desktop, coloured panels and coloured keys.
// clang-format off
constexpr uint16_t SCHEME_WINDOW        = 1;   // window background
constexpr uint16_t SCHEME_FRAME         = 2;   // bevelled window frame
constexpr uint16_t SCHEME_TITLE         = 3;   // title bar: white text on blue
constexpr uint16_t SCHEME_BUTTON        = 4;   // push buttons
constexpr uint16_t SCHEME_PLAIN         = 5;   // black on black: plain text and captions
constexpr uint16_t SCHEME_LABEL         = 6;   // labels: yellow text on cyan
constexpr uint16_t SCHEME_FIELD         = 7;   // data-entry fields
constexpr uint16_t SCHEME_LIST          = 8;   // list background
constexpr uint16_t SCHEME_LIST_ITEM     = 9;   // list rows
constexpr uint16_t SCHEME_SCROLL_BAR    = 10;  // scroll bars and help bars
constexpr uint16_t SCHEME_DESKTOP       = 11;  // the desktop's pattern
constexpr uint16_t SCHEME_PANEL_BLUE    = 12;
constexpr uint16_t SCHEME_PANEL_CYAN    = 13;
constexpr uint16_t SCHEME_PANEL_MAGENTA = 14;
constexpr uint16_t SCHEME_PANEL_GREEN   = 15;
constexpr uint16_t SCHEME_PANEL_GREY    = 16;
constexpr uint16_t SCHEME_KEY_BLUE      = 17;  // coloured keys: white text
constexpr uint16_t SCHEME_KEY_GREEN     = 18;
constexpr uint16_t SCHEME_KEY_CYAN      = 19;
constexpr uint16_t SCHEME_KEY_RED       = 20;
constexpr uint16_t SCHEME_KEY_BROWN     = 21;  // coloured keys: yellow text
constexpr uint16_t SCHEME_KEY_MAGENTA   = 22;
constexpr uint16_t SCHEME_CLOCK_HAND    = 23;  // white fill, for XOR-drawn clock hands
// clang-format on
constexpr uint16_t STANDARD_SCHEME_COUNT = 23;

// The standard table: the ids above and an entry with id 0 that ends it. A program is given a
// copy of it (CopySchemes), so that changing a colour while it runs leaves the table as it is.
extern SCHEME standard_schemes[STANDARD_SCHEME_COUNT + 1];

// A copy of a scheme table up to and with the entry whose id is 0, made with new[] (a kernel
// with KF_OWNS_SCHEMES frees it); null for a null table.
SCHEME* CopySchemes(const SCHEME* table);

}  // namespace qor

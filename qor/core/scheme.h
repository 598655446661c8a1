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

}  // namespace qor

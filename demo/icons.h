#pragma once
// The demonstration's icons, drawn as pictures in demo/icons.cpp: the six 54 x 40 pictures of the
// main window's buttons and the 16 x 16 check mark and cross of the sample windows' buttons.

#include <cstdint>

#include "qor/display/display_device.h"

using namespace qor;

enum class DEMO_ICON : int16_t {
  EXIT_DOOR,     // 54 x 40: a door under an exit sign
  TWO_WINDOWS,   // 54 x 40: two overlapping windows
  FOUR_BUTTONS,  // 54 x 40: four raised grey buttons
  PAINT_CANS,    // 54 x 40: two paint cans
  TEXT_LINES,    // 54 x 40: lines of small text
  CLOCK_FACE,    // 54 x 40: an analog clock face
  CHECK_MARK,    // 16 x 16: green
  CROSS,         // 16 x 16: red
};
constexpr int16_t DEMO_ICON_COUNT = 8;

// The icon, made from its picture on first use and kept until the program ends, so windows
// refer to it without owning it. Null for an unknown value or when memory ran out.
const ICON* DemoIcon(DEMO_ICON which);

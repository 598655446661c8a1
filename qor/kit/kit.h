#pragma once
// The graphics kit: one current drawing state and the primitives that draw with it into
// `kit_surface`.
//
// Every drawing call clips to the clip rectangle and to the surface, marks what it may have
// changed dirty on the surface (one box per call) and does nothing while no surface exists.
// Rectangles are KIT_BOXes; whether right and bottom are inclusive depends on the call and is
// said with it. Pen patterns are 8 x 8 tiles anchored to the screen origin: a 1 bit takes the
// pen colour, a 0 bit the background colour. The pen pattern applies to lines and outlines as
// well as to areas (so set pattern 1 before a plain line); single pixels and text are drawn in
// the plain pen colour.

#include "qor/kit/kit_images.h"
#include "qor/kit/kit_mouse.h"
#include "qor/kit/kit_shapes.h"
#include "qor/kit/kit_state.h"
#include "qor/kit/kit_text.h"

namespace qor {

// Puts everything the kit keeps back as a fresh process has it, across all its parts: the drawing
// state, the patterns, the fonts and fallbacks, the time waited, and the scratch memory (freed).
// The surface, the host and the mouse state belong to the backend and are left alone.
void KitReset();

}  // namespace qor

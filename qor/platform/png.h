#pragma once
// PNG screenshots of the kit's surface: one image pixel per surface pixel, colours through
// KIT_PALETTE. The same surface always gives the same file, byte for byte.

#include "qor/kit/surface.h"

namespace qor {

// Writes the surface as an 8-bit palette PNG. False when the file cannot be created or written
// (errno tells why); a file that could not be completed is removed.
bool WriteSurfacePng(const KIT_SURFACE& surface, const char* path);

}  // namespace qor

#pragma once
// PNG screenshots of the kit's surface: one image pixel per surface pixel, colours through
// KIT_PALETTE. The same surface always gives the same file, byte for byte.

#include "qor/kit/surface.h"

namespace qor {

// Writes the surface as an 8-bit palette PNG, as HostWriteFile writes (a regular file through a
// temporary file renamed over it, so a failed write leaves the old one). False when the file
// cannot be written (errno tells why).
bool WriteSurfacePng(const KIT_SURFACE& surface, const char* path);

}  // namespace qor

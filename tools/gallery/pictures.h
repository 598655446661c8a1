#pragma once
// The galleries: every kit primitive, pattern and font on one screen, and every display operation
// on another, drawn for a person to look at (qor-gallery writes them as PNG files) and checked
// pixel by pixel by the kit's and the display's tests.

#include <string>

#include <qor/display/kit_display.h>

namespace gallery {

// The kit's gallery on the kit's surface, from the drawing state KitResetState leaves; the
// demonstration's three fonts are found on the font search path. Returns "", or what could not
// be drawn.
std::string DrawKitGallery();

// The display's gallery through `display`, on its surface; returns "", or what could not be
// drawn.
std::string DrawDisplayGallery(qor::KIT_DISPLAY& display);

}  // namespace gallery

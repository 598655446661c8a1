#pragma once
// Panel rotation: the program draws a logical screen, and the panel, mounted turned, shows it
// turned by 90, 180 or 270 degrees clockwise. A 640 x 480 panel turned by 90 shows a 480 x 640
// logical screen. Pictures are turned on their way to the panel; positions read on the panel are
// turned back before the program sees them.

#include <cstdint>

#include "qor/kit/surface.h"

namespace qor {

// 0, 90, 180 or 270.
bool ValidRotation(int32_t degrees);

// The rotation of the host's panel: graphics start-up sets it, the backend turns its pictures
// and the touch path its positions by it.
int16_t HostRotation();
void SetHostRotation(int16_t rotation);

// The panel's size for a logical screen: sides swapped at 90 and 270.
void PanelSize(int16_t rotation, int16_t width, int16_t height, int16_t& panel_width,
               int16_t& panel_height);

// A normalised panel position (0..1 each) to the normalised logical position.
void PanelToLogical(int16_t rotation, double panel_x, double panel_y, double& x, double& y);
// The pixel of the panel that shows logical pixel (x, y) of a width x height screen, and back.
void LogicalToPanelPixel(int16_t rotation, int16_t width, int16_t height, int16_t x, int16_t y,
                         int16_t& panel_x, int16_t& panel_y);
void PanelToLogicalPixel(int16_t rotation, int16_t width, int16_t height, int16_t panel_x,
                         int16_t panel_y, int16_t& x, int16_t& y);
// The panel's pixels that show a box of the logical screen.
KIT_BOX PanelBox(int16_t rotation, int16_t width, int16_t height, const KIT_BOX& box);

// Turns a box of the surface's colour indexes onto `panel`, a surface of the panel's size.
void TurnSurfaceIndexes(const KIT_SURFACE& surface, const KIT_BOX& box, int16_t rotation,
                        KIT_SURFACE& panel);
// Turns a box of the surface onto the panel's picture through the palette table into 32-bit
// pixels: `out` receives the top-left pixel of the box's panel box (PanelBox of the box clipped
// to the surface) and holds `out_pitch` pixels a row, as a texture locked at that box is.
void TurnSurfaceBox(const KIT_SURFACE& surface, const KIT_BOX& box, int16_t rotation,
                    const uint32_t table[16], uint32_t* out, int out_pitch);
// The whole surface as the panel shows it, in colour indexes (for the panel's screenshot).
void TurnSurface(const KIT_SURFACE& surface, int16_t rotation, KIT_SURFACE& panel);

}  // namespace qor

#pragma once
// The kit's mouse calls.

#include <cstdint>

#include "qor/kit/kit_state.h"

namespace qor {

// ---- Mouse (over kit_mouse; the backend composites the pointer, never the surface) ----------

// Starts the mouse with a driver code (at least 1); -1 when there is none to read.
int16_t KitMouseStart(int16_t driver);
void KitMouseStop();
void KitMouseTrack(int16_t on);
void KitMouseRead(int16_t& x, int16_t& y, uint16_t& buttons);
// The backend has just set a new button state (and its position): it is kept until read, so
// that each press and each release is seen however quickly they follow each other. When too many
// wait, the newest is not kept; the state itself still holds it.
void KitMouseButtonsChanged();
// Takes the oldest button change not yet read; false when none waits.
bool KitMouseTakeChange(int16_t& x, int16_t& y, uint16_t& buttons);
void KitShowPointer(int16_t show);  // 1 show, 0 hide
// Keeps the pointer hidden while it lies inside the box (corners in any order, inclusive);
// null cancels.
void KitProtectRect(const KIT_BOX* box);

}  // namespace qor

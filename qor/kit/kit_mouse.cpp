/*
 * Keeps kit_mouse, shared with the backend, in step with the mouse calls. Button changes wait in a
 * ring of CHANGES slots: first_change is the oldest and change_count how many wait.
 * KitMouseButtonsChanged appends, and KitMouseTakeChange removes from the front.
 */
#include "qor/kit/kit_mouse.h"

#include "qor/kit/kit_internal.h"

namespace qor {

using namespace kit_internal;

// ---- Mouse -----------------------------------------------------------------------------------

int16_t KitMouseStart(int16_t driver) {
  bool& started = KitGlobals().mouse_started;
  // Any driver code of 1 or more starts the mouse; zero or negative leaves it stopped.
  started = driver >= 1;
  // Starting discards button changes still waiting.
  kit_mouse.first_change = kit_mouse.change_count = 0;
  return started ? 0 : -1;
}

void KitMouseStop() {
  KitGlobals().mouse_started = false;
  kit_mouse.shown = 0;
  kit_mouse.protect_active = false;
}

void KitMouseTrack(int16_t on) {
  if (!on) kit_mouse.shown = 0;
}

void KitMouseRead(int16_t& x, int16_t& y, uint16_t& buttons) {
  x = kit_mouse.x;
  y = kit_mouse.y;
  buttons = kit_mouse.buttons;
}

void KitMouseButtonsChanged() {
  KIT_MOUSE_STATE& m = kit_mouse;
  if (m.change_count >= KIT_MOUSE_STATE::CHANGES) return;
  // The slot just past the newest; for example first_change 3 with two waiting writes slot 5
  // modulo CHANGES.
  m.changes[(m.first_change + m.change_count) % KIT_MOUSE_STATE::CHANGES] = {m.x, m.y, m.buttons};
  ++m.change_count;
}

bool KitMouseTakeChange(int16_t& x, int16_t& y, uint16_t& buttons) {
  KIT_MOUSE_STATE& m = kit_mouse;
  if (m.change_count <= 0) return false;
  const KIT_MOUSE_STATE::CHANGE& c = m.changes[m.first_change];
  x = c.x;
  y = c.y;
  buttons = c.buttons;
  m.first_change = (m.first_change + 1) % KIT_MOUSE_STATE::CHANGES;
  --m.change_count;
  return true;
}

void KitShowPointer(int16_t show) {
  // Any value other than 1 hides the pointer.
  kit_mouse.shown = show == 1 ? 1 : 0;
}

void KitProtectRect(const KIT_BOX* box) {
  if (!box) {
    kit_mouse.protect_active = false;
    return;
  }
  // Corners in any order; the corner pixels themselves are inside.
  kit_mouse.protect = {std::min(box->left, box->right), std::min(box->top, box->bottom),
                       int16_t(std::min(std::max(box->left, box->right) + 1, INT16_MAX)),
                       int16_t(std::min(std::max(box->top, box->bottom) + 1, INT16_MAX))};
  // The stored box is right/bottom exclusive: the larger corner plus one, capped at INT16_MAX, so
  // a corner at 32767 lies just outside.
  kit_mouse.protect_active = true;
}

}  // namespace qor

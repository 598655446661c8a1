#pragma once
// The PC keyboard behind the window: SDL's scan codes (USB usage numbers) turned into the PC's
// scan codes (set 1), which the key buffer turns into key words. One table holds every key the PC
// keyboard has; the keys it lacks (media keys, the Windows keys, Pause) give nothing.

#include <cstdint>

namespace qor {

// The PC scan code (set 1) of an SDL scan code, with `extended` set for the keys that send an E0
// prefix; 0, with `extended` clear, for keys the PC keyboard does not have and for numbers that
// are no SDL scan code.
uint8_t PcScanCode(int sdl_scancode, bool& extended);

}  // namespace qor

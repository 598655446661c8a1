/*
 * Checks PcScanCode, which turns an SDL scan code into a PC scan code and reports through its
 * second argument whether the key is an extended one; keys without a PC code, and numbers outside
 * SDL's range, give 0 and no extended flag.
 */
#include "qor/platform/sdl_scan_codes.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace qor;

namespace {

TEST(SdlKeys, PcScanCodes) {
  struct Case {
    int sdl;
    uint8_t scan;
    bool extended;
  };
  // Keypad 8 and the up arrow share 0x48, and Return and keypad Enter share 0x1C, differing only
  // in the extended flag, so both outputs are checked.
  const Case cases[] = {
      {SDL_SCANCODE_A, 0x1E, false},
      {SDL_SCANCODE_Z, 0x2C, false},
      {SDL_SCANCODE_1, 0x02, false},
      {SDL_SCANCODE_0, 0x0B, false},
      {SDL_SCANCODE_RETURN, 0x1C, false},
      {SDL_SCANCODE_ESCAPE, 0x01, false},
      {SDL_SCANCODE_BACKSPACE, 0x0E, false},
      {SDL_SCANCODE_SLASH, 0x35, false},
      {SDL_SCANCODE_F1, 0x3B, false},
      {SDL_SCANCODE_F10, 0x44, false},
      {SDL_SCANCODE_F12, 0x58, false},
      {SDL_SCANCODE_KP_8, 0x48, false},
      {SDL_SCANCODE_KP_0, 0x52, false},
      {SDL_SCANCODE_UP, 0x48, true},
      {SDL_SCANCODE_DELETE, 0x53, true},
      {SDL_SCANCODE_KP_ENTER, 0x1C, true},
      {SDL_SCANCODE_KP_DIVIDE, 0x35, true},
      {SDL_SCANCODE_RCTRL, 0x1D, true},
      {SDL_SCANCODE_LSHIFT, 0x2A, false},
      {SDL_SCANCODE_PAUSE, 0, false},
      {SDL_SCANCODE_AUDIOPLAY, 0, false},
      {SDL_SCANCODE_LGUI, 0, false},
      // Numbers that are no scan code stay outside the table.
      {-1, 0, false},
      {SDL_NUM_SCANCODES, 0, false},
      {0x7FFFFFFF, 0, false},
  };
  for (const auto& c : cases) {
    // Seeded with the opposite of the expected flag, so a call that leaves it unwritten fails the
    // second check, unmapped codes included.
    bool extended = !c.extended;
    EXPECT_EQ(PcScanCode(c.sdl, extended), c.scan) << "SDL scan code " << c.sdl;
    EXPECT_EQ(extended, c.extended) << "SDL scan code " << c.sdl;
  }
}

}  // namespace

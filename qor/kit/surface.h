#pragma once
// The kit's drawing target and its seam to the output backends.
//
// The kit draws into one KIT_SURFACE of colour indexes; an output backend (SDL2 window,
// headless) shows it through KIT_PALETTE. The backend registers itself as the KIT_HOST so that
// the kit can present before a wait and so that the pointer it composites follows the kit's
// mouse state. Nothing here knows about SDL or libpng.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qor {

constexpr int16_t KIT_DEFAULT_WIDTH = 640;
constexpr int16_t KIT_DEFAULT_HEIGHT = 480;

// The standard 16-colour VGA palette, red, green, blue.
extern const uint8_t KIT_PALETTE[16][3];

// A pixel area, right and bottom exclusive.
struct KIT_BOX {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

class KIT_SURFACE {
 public:
  KIT_SURFACE(int16_t width, int16_t height);

  int16_t Width() const { return width; }
  int16_t Height() const { return height; }
  uint8_t* Row(int16_t y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint8_t* Row(int16_t y) const { return pixels.data() + static_cast<size_t>(y) * width; }
  // Colour index at (x, y); 0 outside the surface.
  uint8_t PixelAt(int x, int y) const;

  // Grows the changed area by a box (clipped to the surface); backends upload only that area.
  void MarkDirty(int left, int top, int right, int bottom);
  void MarkAllDirty() { MarkDirty(0, 0, width, height); }
  // Hands out the changed area and clears it; false when nothing changed.
  bool TakeDirty(KIT_BOX& box);

 private:
  int16_t width, height;
  std::vector<uint8_t> pixels;
  KIT_BOX dirty;
};

// What the backend composites over the surface and what it feeds from host input.
struct KIT_MOUSE_STATE {
  int16_t x = 0, y = 0;  // pointer position in surface pixels
  uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int16_t shown = 0;     // 1 while the pointer is to be drawn
  bool protect_active = false;
  KIT_BOX protect;  // while active and the pointer lies inside, it is not drawn
  // Button changes the program has not read yet, oldest first, each with the position and
  // buttons right after it (KitMouseButtonsChanged, KitMouseTakeChange). A press and its release
  // that arrive together would otherwise leave nothing but the state before them to read.
  struct CHANGE {
    int16_t x, y;
    uint16_t buttons;
  };
  static constexpr int CHANGES = 16;
  CHANGE changes[CHANGES] = {};
  int first_change = 0, change_count = 0;
};

// Implemented by the output backend that shows the surface.
class KIT_HOST {
 public:
  virtual ~KIT_HOST() = default;
  // Show what changed on the surface now.
  virtual void Present() = 0;
  // Let `ms` milliseconds pass: presents first, then sleeps (window) or advances virtual time
  // (headless).
  virtual void Wait(int ms) = 0;
};

// The one surface and host of the program; null until the kit starts.
extern KIT_SURFACE* kit_surface;
extern KIT_HOST* kit_host;
extern KIT_MOUSE_STATE kit_mouse;

}  // namespace qor

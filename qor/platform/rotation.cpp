#include "qor/platform/rotation.h"

#include <algorithm>
#include <cstddef>

namespace qor {

namespace {

// Pixels are turned a square tile at a time, so that the column-wise writes of a quarter turn
// stay within a few cache lines.
constexpr int TILE = 32;

int16_t host_rotation = 0;

// Calls put(panel_x, panel_y, index) for every pixel of the box, tile by tile.
template <typename PUT>
void TurnBox(const KIT_SURFACE& surface, const KIT_BOX& box, int16_t rotation, PUT put) {
  const int w = surface.Width(), h = surface.Height();
  const int left = std::max<int>(box.left, 0), top = std::max<int>(box.top, 0);
  const int right = std::min<int>(box.right, w), bottom = std::min<int>(box.bottom, h);
  for (int ty = top; ty < bottom; ty += TILE) {
    const int tile_bottom = std::min(ty + TILE, bottom);
    for (int tx = left; tx < right; tx += TILE) {
      const int tile_right = std::min(tx + TILE, right);
      for (int y = ty; y < tile_bottom; ++y) {
        const uint8_t* row = surface.Row(int16_t(y));
        for (int x = tx; x < tile_right; ++x) {
          switch (rotation) {
            case 90:
              put(h - 1 - y, x, row[x]);
              break;
            case 180:
              put(w - 1 - x, h - 1 - y, row[x]);
              break;
            case 270:
              put(y, w - 1 - x, row[x]);
              break;
            default:
              put(x, y, row[x]);
              break;
          }
        }
      }
    }
  }
}

}  // namespace

int16_t HostRotation() {
  return host_rotation;
}

void SetHostRotation(int16_t rotation) {
  host_rotation = ValidRotation(rotation) ? rotation : 0;
}

bool ValidRotation(int32_t degrees) {
  return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
}

void PanelSize(int16_t rotation, int16_t width, int16_t height, int16_t& panel_width,
               int16_t& panel_height) {
  const bool quarter = rotation == 90 || rotation == 270;
  panel_width = quarter ? height : width;
  panel_height = quarter ? width : height;
}

void PanelToLogical(int16_t rotation, double panel_x, double panel_y, double& x, double& y) {
  switch (rotation) {
    case 90:
      x = panel_y, y = 1.0 - panel_x;
      break;
    case 180:
      x = 1.0 - panel_x, y = 1.0 - panel_y;
      break;
    case 270:
      x = 1.0 - panel_y, y = panel_x;
      break;
    default:
      x = panel_x, y = panel_y;
      break;
  }
}

void LogicalToPanelPixel(int16_t rotation, int16_t width, int16_t height, int16_t x, int16_t y,
                         int16_t& panel_x, int16_t& panel_y) {
  switch (rotation) {
    case 90:
      panel_x = int16_t(height - 1 - y), panel_y = x;
      break;
    case 180:
      panel_x = int16_t(width - 1 - x), panel_y = int16_t(height - 1 - y);
      break;
    case 270:
      panel_x = y, panel_y = int16_t(width - 1 - x);
      break;
    default:
      panel_x = x, panel_y = y;
      break;
  }
}

void PanelToLogicalPixel(int16_t rotation, int16_t width, int16_t height, int16_t panel_x,
                         int16_t panel_y, int16_t& x, int16_t& y) {
  switch (rotation) {
    case 90:
      x = panel_y, y = int16_t(height - 1 - panel_x);
      break;
    case 180:
      x = int16_t(width - 1 - panel_x), y = int16_t(height - 1 - panel_y);
      break;
    case 270:
      x = int16_t(width - 1 - panel_y), y = panel_x;
      break;
    default:
      x = panel_x, y = panel_y;
      break;
  }
}

KIT_BOX PanelBox(int16_t rotation, int16_t width, int16_t height, const KIT_BOX& box) {
  if (box.Empty()) return {};
  // The two corner pixels turn, and the box spans them.
  int16_t x1, y1, x2, y2;
  LogicalToPanelPixel(rotation, width, height, box.left, box.top, x1, y1);
  LogicalToPanelPixel(rotation, width, height, int16_t(box.right - 1), int16_t(box.bottom - 1), x2,
                      y2);
  return {std::min(x1, x2), std::min(y1, y2), int16_t(std::max(x1, x2) + 1),
          int16_t(std::max(y1, y2) + 1)};
}

void TurnSurfaceBox(const KIT_SURFACE& surface, const KIT_BOX& box, int16_t rotation,
                    const uint32_t table[16], uint32_t* panel, int panel_pitch) {
  TurnBox(surface, box, rotation, [&](int x, int y, uint8_t index) {
    panel[static_cast<ptrdiff_t>(y) * panel_pitch + x] = table[index & 15];
  });
}

void TurnSurface(const KIT_SURFACE& surface, int16_t rotation, KIT_SURFACE& panel) {
  const KIT_BOX all{0, 0, surface.Width(), surface.Height()};
  TurnBox(surface, all, rotation,
          [&](int x, int y, uint8_t index) { panel.Row(int16_t(y))[x] = index; });
  panel.MarkAllDirty();
}

}  // namespace qor

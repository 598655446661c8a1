// Panel rotation: pictures turn clockwise, positions turn back, and a box turns onto exactly the
// panel pixels that show it.

#include "qor/platform/rotation.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qor;

namespace {

constexpr int16_t ROTATIONS[] = {0, 90, 180, 270};

// A small surface whose every pixel differs from its neighbours.
KIT_SURFACE Pattern(int16_t w, int16_t h) {
  KIT_SURFACE s(w, h);
  for (int16_t y = 0; y < h; ++y)
    for (int16_t x = 0; x < w; ++x) s.Row(y)[x] = uint8_t((x * 3 + y * 7) % 16);
  return s;
}

}  // namespace

TEST(Rotation, OnlyQuarterTurns) {
  for (int32_t d : {0, 90, 180, 270}) EXPECT_TRUE(ValidRotation(d)) << d;
  for (int32_t d : {-90, 45, 360, 1}) EXPECT_FALSE(ValidRotation(d)) << d;
}

TEST(Rotation, PictureTurnsClockwiseAndPositionsTurnBack) {
  const int16_t w = 37, h = 21;  // odd sizes, and both smaller and larger than a tile
  const KIT_SURFACE logical = Pattern(w, h);
  // Where the logical screen's top-left pixel ends up on the panel.
  struct Case {
    int16_t rotation, corner_x, corner_y;
  };
  const Case cases[] = {{0, 0, 0}, {90, h - 1, 0}, {180, w - 1, h - 1}, {270, 0, w - 1}};
  for (const Case& c : cases) {
    int16_t pw, ph;
    PanelSize(c.rotation, w, h, pw, ph);
    EXPECT_EQ(pw * ph, w * h);
    EXPECT_EQ(pw, c.rotation % 180 ? h : w);
    KIT_SURFACE panel(pw, ph);
    TurnSurface(logical, c.rotation, panel);
    int16_t px, py;
    LogicalToPanelPixel(c.rotation, w, h, 0, 0, px, py);
    EXPECT_EQ(px, c.corner_x) << c.rotation;
    EXPECT_EQ(py, c.corner_y) << c.rotation;
    for (int16_t y = 0; y < h; ++y) {
      for (int16_t x = 0; x < w; ++x) {
        LogicalToPanelPixel(c.rotation, w, h, x, y, px, py);
        ASSERT_EQ(panel.PixelAt(px, py), logical.PixelAt(x, y))
            << c.rotation << " " << x << "," << y;
        int16_t bx, by;
        PanelToLogicalPixel(c.rotation, w, h, px, py, bx, by);
        ASSERT_EQ(bx, x);
        ASSERT_EQ(by, y);
        // A finger at the centre of that panel pixel is read at the centre of the logical one.
        double lx, ly;
        PanelToLogical(c.rotation, (px + 0.5) / pw, (py + 0.5) / ph, lx, ly);
        ASSERT_NEAR(lx * w, x + 0.5, 1e-9);
        ASSERT_NEAR(ly * h, y + 0.5, 1e-9);
      }
    }
  }
}

TEST(Rotation, ABoxTurnsOntoExactlyItsPanelBox) {
  const int16_t w = 70, h = 45;  // whole 16 x 16 blocks and strips left over
  const KIT_SURFACE logical = Pattern(w, h);
  uint32_t table[16];
  for (uint32_t i = 0; i < 16; ++i) table[i] = 0xFF000000u | (i + 1);
  const KIT_BOX boxes[] = {{0, 0, 70, 45}, {3, 4, 40, 33}, {69, 44, 70, 45}, {-5, 10, 90, 11}};
  for (int16_t rotation : ROTATIONS) {
    int16_t pw, ph;
    PanelSize(rotation, w, h, pw, ph);
    for (const KIT_BOX& box : boxes) {
      std::vector<uint32_t> panel(size_t(pw) * ph, 0);
      const KIT_BOX clipped{std::max<int16_t>(box.left, 0), box.top,
                            std::min<int16_t>(box.right, w), box.bottom};
      const KIT_BOX want = PanelBox(rotation, w, h, clipped);
      // As a texture locked at the panel box receives it.
      TurnSurfaceBox(logical, box, rotation, table, panel.data() + want.top * pw + want.left, pw);
      for (int16_t y = 0; y < ph; ++y) {
        for (int16_t x = 0; x < pw; ++x) {
          const bool inside = x >= want.left && x < want.right && y >= want.top && y < want.bottom;
          ASSERT_EQ(panel[size_t(y) * pw + x] != 0, inside)
              << rotation << " box " << box.left << "," << box.top << " at " << x << "," << y;
          if (!inside) continue;
          int16_t lx, ly;
          PanelToLogicalPixel(rotation, w, h, x, y, lx, ly);
          ASSERT_EQ(panel[size_t(y) * pw + x], table[logical.PixelAt(lx, ly)]) << rotation;
        }
      }
    }
  }
}

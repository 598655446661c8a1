// KIT_DISPLAY's icons and focus frames against the plain way of drawing them: each icon pixel
// set on its own with the pen in its colour, each dot of a frame inverted on its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "qor/display/kit_display.h"
#include "qor/input/mouse_device.h"
#include "qor/kit/kit.h"
#include "qor/kit/surface.h"

using namespace qor;

namespace {

constexpr int W = 80, H = 60;

class RECORDING_MOUSE : public MOUSE_DEVICE {
 public:
  int16_t HandleEvent(EVENT&) override { return 0; }
  void ShowPointer(int16_t) override {}
  void ProtectRect(const gRECT& rect) override { protects.push_back(rect); }
  std::vector<gRECT> protects;
};

class IconReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = kit_surface;
    kit_surface = nullptr;
    display = new KIT_DISPLAY(KIT_ON_SURFACE{&surface});
  }
  void TearDown() override {
    delete display;
    kit_surface = saved;
  }

  // A different colour on every pixel of a row, shifting from row to row.
  static void Texture(KIT_SURFACE& s) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) s.Row(int16_t(y))[x] = uint8_t((x * 5 + y * 3) & 15);
  }
  static std::vector<uint8_t> Pixels(const KIT_SURFACE& s) {
    std::vector<uint8_t> all;
    for (int y = 0; y < H; ++y) all.insert(all.end(), s.Row(int16_t(y)), s.Row(int16_t(y)) + W);
    return all;
  }
  // The icon as the display once drew it: the pen set to each pixel's colour and the pixel set,
  // onto `reference` under the same clip and raster operation.
  static void SlowIcon(KIT_SURFACE& reference, int x, int y, const std::vector<ICON>& icon) {
    KIT_SURFACE* mine = kit_surface;
    kit_surface = &reference;
    const ICON* pixel = icon.data() + 2;
    for (int row = 0; row < icon[1]; ++row)
      for (int col = 0; col < icon[0]; ++col, ++pixel) {
        if (*pixel == ICON_TRANSPARENT) continue;
        KitPenColor(*pixel);
        KitSetPixel(int16_t(std::min(x + col, int(INT16_MAX))),
                    int16_t(std::min(y + row, int(INT16_MAX))));
      }
    kit_surface = mine;
  }

  KIT_SURFACE surface{W, H};
  KIT_SURFACE* saved = nullptr;
  KIT_DISPLAY* display = nullptr;
};

std::vector<ICON> MakeIcon(int w, int h, uint32_t seed) {
  std::vector<ICON> icon = {ICON(w), ICON(h)};
  uint32_t r = seed * 2654435761u + 7;
  for (int i = 0; i < w * h; ++i) {
    r = r * 1103515245u + 12345u;
    const uint32_t v = r >> 16;
    icon.push_back(v % 4 == 0 ? ICON_TRANSPARENT : ICON(v % 255));
  }
  return icon;
}

}  // namespace

TEST_F(IconReferenceTest, IconsMatchSettingEachPixelWithThePen) {
  RECORDING_MOUSE mouse;
  mouse.pointer_shown = 1;
  display->mouse = &mouse;
  std::vector<std::vector<ICON>> icons = {MakeIcon(1, 1, 1), MakeIcon(5, 3, 2), MakeIcon(16, 16, 3),
                                          MakeIcon(23, 9, 4), MakeIcon(100, 70, 5)};
  // The last opaque pixel on the icon's bottom right corner, and every pixel transparent.
  std::vector<ICON> corner = MakeIcon(12, 12, 6);
  corner.back() = 9;
  icons.push_back(corner);
  icons.push_back({4, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  const int places[][2] = {{10, 10}, {-4, 20}, {70, 5},  {30, -6},       {20, 55},   {-30, -30},
                           {80, 10}, {10, 60}, {75, 55}, {32760, 32760}, {-32768, 0}};
  const gRECT clips[] = {{0, 0, 0, 0}, {15, 12, 50, 40}, {-5, -5, 20, 100}};
  KIT_SURFACE reference(W, H);
  for (const auto& icon : icons)
    for (const gRECT& clip : clips)
      for (int16_t op : {RASTER_REPLACE, RASTER_XOR})
        for (const auto& place : places) {
          const bool clipped = clip.right > 0;
          if (clipped) display->PushClip(clip);
          display->SetRasterOp(op);
          Texture(surface);
          Texture(reference);
          display->SetColor(6);
          SlowIcon(reference, place[0], place[1], icon);
          const uint8_t pen_after = KitState().pen_color;
          KitPenColor(6);
          mouse.protects.clear();
          display->DrawIcon(int16_t(place[0]), int16_t(place[1]), icon.data());
          std::ostringstream what;
          what << int(icon[0]) << "x" << int(icon[1]) << " at " << place[0] << "," << place[1]
               << " op " << op << " clip " << clip.left << "," << clip.top;
          ASSERT_EQ(Pixels(surface), Pixels(reference)) << what.str();
          EXPECT_EQ(KitState().pen_color, pen_after) << what.str();
          ASSERT_EQ(mouse.protects.size(), 1u) << what.str();
          EXPECT_EQ(mouse.protects[0],
                    (gRECT{int16_t(place[0]), int16_t(place[1]),
                           int16_t(std::min(place[0] + icon[0], int(INT16_MAX))),
                           int16_t(std::min(place[1] + icon[1], int(INT16_MAX)))}))
              << what.str();
          display->SetRasterOp(RASTER_REPLACE);
          if (clipped) display->PopClip();
        }
  display->mouse = nullptr;
}

// Width 1 and 2 draw a one-pixel dotted ring, 3 a ring of 2 x 2 dots; every dot is inverted
// with white once, wherever the ring crosses the clip or leaves the surface.
TEST_F(IconReferenceTest, FocusFramesInvertEveryOtherPixelOfTheirRing) {
  const gRECT frames[] = {
      {10, 10, 31, 21}, {-5, 3, 60, 70}, {20, 15, 21, 40}, {5, 5, 75, 55}, {30, 30, 31, 31}};
  const gRECT clips[] = {{0, 0, 0, 0}, {12, 12, 50, 40}};
  for (const gRECT& r : frames)
    for (const gRECT& clip : clips)
      for (int16_t width : {1, 2, 3}) {
        const bool clipped = clip.right > 0;
        if (clipped) display->PushClip(clip);
        Texture(surface);
        std::vector<uint8_t> want = Pixels(surface);
        // The ring clockwise from the top left corner, each pixel once, as the points of a
        // rectangle outline are numbered; the even ones carry a dot.
        std::vector<std::pair<int, int>> ring;
        const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
        if (l == rr || t == b) {
          for (int y = t; y <= b; ++y)
            for (int x = l; x <= rr; ++x) ring.push_back({x, y});
        } else {
          for (int x = l; x < rr; ++x) ring.push_back({x, t});
          for (int y = t; y < b; ++y) ring.push_back({rr, y});
          for (int x = rr; x > l; --x) ring.push_back({x, b});
          for (int y = b; y > t; --y) ring.push_back({l, y});
        }
        const int pen = std::max(1, width - 1);
        std::vector<bool> dot(size_t(W) * H, false);
        const int cl = clipped ? std::max<int>(clip.left, 0) : 0;
        const int ct = clipped ? std::max<int>(clip.top, 0) : 0;
        const int cr = clipped ? std::min<int>(clip.right, W) : W;
        const int cb = clipped ? std::min<int>(clip.bottom, H) : H;
        for (size_t i = 0; i < ring.size(); i += 2)
          for (int y = ring[i].second; y < ring[i].second + pen; ++y)
            for (int x = ring[i].first; x < ring[i].first + pen; ++x)
              if (x >= cl && x < cr && y >= ct && y < cb) dot[size_t(y) * W + x] = true;
        for (size_t at = 0; at < want.size(); ++at)
          if (dot[at]) want[at] ^= 15;
        display->DrawFocusFrame(r, width);
        ASSERT_EQ(Pixels(surface), want) << "frame " << r << " width " << width << " clip " << clip;
        if (clipped) display->PopClip();
      }
}

// The kit's straight lines, outlines and pixel blocks against a plain per-pixel reference: every
// point of a line worked out on its own from the rounding rule, clipped and written one at a
// time, on a small textured surface so that every edge, colour bit and pattern phase shows.

#include "qor/kit/kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "qor/kit/surface.h"
#include "tests/support/qor_test.h"

using namespace qor;

namespace {

constexpr int W = 96, H = 64;

KIT_BOX Box(int l, int t, int r, int b) {
  return {int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// The drawing state a case runs under.
struct PEN {
  int16_t op, pattern, dash, size;
  KIT_BOX clip;
};

std::string Describe(const PEN& p) {
  std::ostringstream s;
  s << "op " << p.op << " pattern " << p.pattern << " dash " << p.dash << " pen " << p.size
    << " clip " << p.clip.left << "," << p.clip.top << "-" << p.clip.right << "," << p.clip.bottom;
  return s.str();
}

constexpr uint8_t PEN_COLOR = 14, BACK_COLOR = 5;

// What the kit must draw, pixel by pixel: the points of each line, their dash bits and pen
// squares gathered into a coverage map, then each covered pixel inside the clip written once
// with its pattern colour under the raster operation.
class REFERENCE {
 public:
  REFERENCE(const std::vector<uint8_t>& before, const PEN& pen) : pixels(before), pen(pen) {
    covered.assign(pixels.size(), 0);
    dash_bits = pen.dash == KIT_DASH_DOTTED ? 0xAA : 0xFF;
  }
  // Points 0 to last of the line: the major coordinate steps by one, the minor one is the exact
  // one rounded to nearest with halves towards the start.
  void Line(int x1, int y1, int x2, int y2, bool include_end, uint32_t& index) {
    const int dx = x2 - x1, dy = y2 - y1, adx = std::abs(dx), ady = std::abs(dy);
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int major = std::max(adx, ady), minor = std::min(adx, ady);
    const int last = include_end ? major : major - 1;
    if (last < 0) return;
    for (int i = 0; i <= last; ++i) {
      const int offset =
          major ? int((2 * int64_t(i) * minor + major - 1) / (2 * int64_t(major))) : 0;
      const int x = adx >= ady ? x1 + sx * i : x1 + sx * offset;
      const int y = adx >= ady ? y1 + sy * offset : y1 + sy * i;
      if (x < -KIT_MAX_PEN || x >= W || y < -KIT_MAX_PEN || y >= H) continue;  // far off
      if (dash_bits & (0x80 >> ((index + uint32_t(i)) & 7))) Cover(x, y);
    }
    index += uint32_t(last + 1);
  }
  // The outline through the four corners, each pixel once, clockwise from the top left.
  void Frame(int x1, int y1, int x2, int y2) {
    const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2),
              b = std::max(y1, y2);
    uint32_t index = 0;
    if (l == r || t == b) {
      Line(l, t, r, b, true, index);
      return;
    }
    Line(l, t, r, t, false, index);
    Line(r, t, r, b, false, index);
    Line(r, b, l, b, false, index);
    Line(l, b, l, t, false, index);
  }
  void Poly(const std::vector<KIT_POINT>& points) {
    uint32_t index = 0;
    if (points.size() == 1) {
      Line(points[0].x, points[0].y, points[0].x, points[0].y, true, index);
      return;
    }
    for (size_t i = 0; i < points.size(); ++i) {
      const KIT_POINT& p = points[i];
      const KIT_POINT& q = points[(i + 1) % points.size()];
      if (p.x != q.x || p.y != q.y) Line(p.x, p.y, q.x, q.y, false, index);
    }
  }
  std::vector<uint8_t> Result() const {
    std::vector<uint8_t> out = pixels;
    const uint8_t* rows = KitPatternRows(pen.pattern);
    const uint8_t* cover = covered.data();
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if (!cover[y * W + x]) continue;
        const bool on = rows[y & 7] & (0x80 >> (x & 7));
        const uint8_t c = on ? PEN_COLOR : BACK_COLOR;
        uint8_t& at = out[size_t(y) * W + x];
        if (pen.op == KIT_OP_XOR)
          at ^= c;
        else if (pen.op == KIT_OP_REPLACE || on)
          at = c;
      }
    return out;
  }

 private:
  void Cover(int x, int y) {
    const int n = std::max<int>(pen.size, 1);
    if (x >= W || y >= H || x + n <= 0 || y + n <= 0) return;
    for (int py = y; py < y + n; ++py)
      for (int px = x; px < x + n; ++px) {
        const bool inside =
            px >= std::max<int>(pen.clip.left, 0) && px < std::min<int>(pen.clip.right, W) &&
            py >= std::max<int>(pen.clip.top, 0) && py < std::min<int>(pen.clip.bottom, H);
        if (inside) covered[size_t(py) * W + px] = 1;
      }
  }

  std::vector<uint8_t> pixels;
  PEN pen;
  std::vector<uint8_t> covered;
  uint8_t dash_bits;
};

class KitReferenceTest : public QOR_TEST {
 protected:
  void SetUp() override {
    QOR_TEST::SetUp();
    saved = kit_surface;
    kit_surface = &surface;
  }
  void TearDown() override {
    kit_surface = saved;
    QOR_TEST::TearDown();
  }

  // Colours 0 to 15 at random on every pixel, so that xor and transparency show in every bit.
  void Texture(KIT_SURFACE& s, uint32_t seed) {
    uint32_t r = seed * 2654435761u + 1;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) {
        r ^= r << 13;
        r ^= r >> 17;
        r ^= r << 5;
        s.Row(int16_t(y))[x] = uint8_t(r >> 28);
      }
    KIT_BOX ignored;
    s.TakeDirty(ignored);
  }
  static std::vector<uint8_t> Pixels(const KIT_SURFACE& s) {
    std::vector<uint8_t> all;
    for (int y = 0; y < s.Height(); ++y)
      all.insert(all.end(), s.Row(int16_t(y)), s.Row(int16_t(y)) + s.Width());
    return all;
  }
  void Use(const PEN& pen) {
    KitResetState();
    KitPenColor(PEN_COLOR);
    KitBackColor(BACK_COLOR);
    KitRasterOp(pen.op);
    KitPenPattern(pen.pattern);
    KitPenDash(pen.dash);
    KitPenSize(pen.size, pen.size);
    KitClipRect(pen.clip);
  }
  // Compares the surface with what the reference drew from `before`.
  void Expect(const std::vector<uint8_t>& before, const REFERENCE& reference,
              const std::string& what) {
    const std::vector<uint8_t> want = reference.Result(), got = Pixels(surface);
    for (size_t at = 0, shown = 0; got != want && at < got.size() && shown < 3; ++at)
      if (got[at] != want[at]) {
        ADD_FAILURE() << what << ": pixel " << at % W << "," << at / W << " is " << int(got[at])
                      << ", want " << int(want[at]);
        ++shown;
      }
    ExpectChangesDirty(before, got, what);
  }
  // Every pixel that differs from `before` lies inside what the drawing marked dirty.
  void ExpectChangesDirty(const std::vector<uint8_t>& before, const std::vector<uint8_t>& got,
                          const std::string& what) {
    KIT_BOX dirty;
    const bool marked = surface.TakeDirty(dirty);
    if (got == before) return;
    const uint8_t *g = got.data(), *b = before.data();
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if (g[y * W + x] == b[y * W + x]) continue;
        if (!marked || x < dirty.left || x >= dirty.right || y < dirty.top || y >= dirty.bottom) {
          ADD_FAILURE() << what << ": " << x << "," << y << " changed but is not marked dirty";
          return;
        }
      }
  }

  KIT_SURFACE surface{W, H};
  KIT_SURFACE* saved = nullptr;
};

// Clip rectangles: none, one inside the surface whose every edge the cases cross, one running
// off the surface, one a single column.
const KIT_BOX CLIPS[] = {{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX},
                         {13, 9, 70, 50},
                         {-10, 20, 50, 200},
                         {30, 0, 31, 64}};
const int16_t OPS[] = {KIT_OP_REPLACE, KIT_OP_XOR, KIT_OP_TRANSPARENT};
// Solid, half tone, the desktop's, vertical lines (a pattern that varies along x only) and
// horizontal lines (along y only).
const int16_t PATTERNS[] = {1, 2, KIT_PATTERN_DESKTOP, 6, 5};

template <class F>
void ForEachPen(F&& f) {
  uint32_t seed = 1;
  for (const KIT_BOX& clip : CLIPS)
    for (int16_t op : OPS)
      for (int16_t pattern : PATTERNS)
        for (int16_t dash : {KIT_DASH_SOLID, KIT_DASH_DOTTED})
          for (int16_t size : {1, 2}) {
            f(PEN{op, pattern, dash, size, clip}, seed++);
            if (::testing::Test::HasFailure()) return;  // the first pen that fails is enough
          }
}

}  // namespace

TEST_F(KitReferenceTest, LinesMatchThePerPixelReference) {
  // Horizontal and vertical, both ways, inside, over the surface's and the clips' edges and off
  // them; points; diagonals, shallow and steep, both ways; lines from far off the surface.
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {{5, 10, 90, 10},
                        {90, 11, 5, 11},
                        {-20, 30, 120, 30},
                        {120, 31, -20, 31},
                        {3, 9, 80, 9},
                        {80, 49, 3, 49},
                        {3, 50, 80, 50},
                        {0, -1, 95, -1},
                        {0, 64, 95, 64},
                        {96, 5, 200, 5},
                        {-32768, 40, 32767, 40},
                        {29, 20, 31, 20},
                        {20, 2, 20, 60},
                        {21, 60, 21, 2},
                        {40, -30, 40, 100},
                        {41, 100, 41, -30},
                        {13, 0, 13, 63},
                        {69, 63, 69, 0},
                        {70, 0, 70, 63},
                        {-1, 0, -1, 63},
                        {96, 0, 96, 63},
                        {30, -32768, 30, 32767},
                        {20, 20, 20, 20},
                        {-5, -5, -5, -5},
                        {30, 15, 30, 15},
                        {-10, -5, 100, 70},
                        {95, 2, 3, 60},
                        {40, -20, 47, 90},
                        {50, 63, 10, 0},
                        {-30000, 5, 30000, 60},
                        {0, 0, 10, 4}};
  ForEachPen([&](const PEN& pen, uint32_t seed) {
    for (const Case& c : cases) {
      Texture(surface, seed);
      const std::vector<uint8_t> before = Pixels(surface);
      Use(pen);
      KitMoveTo(int16_t(c.x1), int16_t(c.y1));
      KitLineTo(int16_t(c.x2), int16_t(c.y2));
      REFERENCE want(before, pen);
      uint32_t index = 0;
      want.Line(c.x1, c.y1, c.x2, c.y2, true, index);
      std::ostringstream what;
      what << "line " << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << ", "
           << Describe(pen);
      Expect(before, want, what.str());
      if (HasFailure()) return;
    }
  });
}

TEST_F(KitReferenceTest, OutlinesMatchThePerPixelReference) {
  const KIT_BOX frames[] = {Box(10, 8, 80, 55),
                            Box(80, 55, 10, 8),
                            Box(-5, -5, 100, 70),
                            Box(13, 9, 69, 49),
                            Box(12, 8, 70, 50),
                            Box(20, 30, 60, 30),
                            Box(20, 10, 20, 40),
                            Box(5, 5, 5, 5),
                            Box(29, 3, 31, 61),
                            Box(-40, 20, 50, 90),
                            Box(-32768, -32768, 32767, 32767)};
  const std::vector<std::vector<KIT_POINT>> polys = {
      {{10, 5}, {60, 5}, {60, 30}, {35, 30}, {35, 58}, {10, 58}},  // an L, all axis-aligned
      {{-10, 40}, {50, 2}, {110, 40}},                             // over the edges
      {{20, 20}, {40, 20}, {20, 20}},                              // doubles back on itself
      {{7, 7}}};
  ForEachPen([&](const PEN& pen, uint32_t seed) {
    for (const KIT_BOX& f : frames) {
      Texture(surface, seed);
      const std::vector<uint8_t> before = Pixels(surface);
      Use(pen);
      KitFrameRect(f);
      REFERENCE want(before, pen);
      want.Frame(f.left, f.top, f.right, f.bottom);
      std::ostringstream what;
      what << "frame " << f.left << "," << f.top << "-" << f.right << "," << f.bottom << ", "
           << Describe(pen);
      Expect(before, want, what.str());
      if (HasFailure()) return;
    }
    for (const auto& points : polys) {
      // Xor outlines that can meet themselves are gathered first so that a pixel is inverted
      // once; the reference's coverage map does the same.
      Texture(surface, seed);
      const std::vector<uint8_t> before = Pixels(surface);
      Use(pen);
      KitFramePoly(points.data(), int16_t(points.size()));
      REFERENCE want(before, pen);
      want.Poly(points);
      Expect(before, want, "polygon of " + std::to_string(points.size()) + ", " + Describe(pen));
      if (HasFailure()) return;
    }
  });
}

// A bevel is its rings' four lines each, drawn one after the other: the corners two lines share
// are written twice, which shows under xor.
TEST_F(KitReferenceTest, BevelsMatchTheirLinesDrawnOneByOne) {
  struct Case {
    KIT_BOX box;
    int16_t width;
  };
  const Case cases[] = {{Box(10, 8, 80, 55), 2},
                        {Box(13, 9, 69, 49), 1},
                        {Box(-5, -5, 100, 70), 3},
                        {Box(20, 20, 22, 23), 3},
                        {Box(29, 3, 32, 61), 2}};
  ForEachPen([&](const PEN& pen, uint32_t seed) {
    for (const Case& c : cases) {
      Texture(surface, seed);
      const std::vector<uint8_t> before = Pixels(surface);
      Use(pen);
      KitBevel(c.box, c.width, PEN_COLOR, PEN_COLOR);
      const int L = c.box.left, T = c.box.top, R = c.box.right, B = c.box.bottom;
      std::vector<uint8_t> drawn = before;
      const auto line = [&](int x1, int y1, int x2, int y2) {
        REFERENCE one(drawn, pen);
        uint32_t index = 0;
        one.Line(x1, y1, x2, y2, true, index);
        drawn = one.Result();
      };
      for (int i = 0; i + 1 < c.width; ++i) {
        line(L + i, T + i, R - i - 1, T + i);
        line(L + i, T + i, L + i, B - i - 1);
        line(R - i - 1, T + i, R - i - 1, B - i - 1);
        line(L + i, B - i - 1, R - i - 1, B - i - 1);
      }
      // The last ring goes through Expect's reference.
      const int i = c.width - 1;
      line(L + i, T + i, R - i - 1, T + i);
      line(L + i, T + i, L + i, B - i - 1);
      line(R - i - 1, T + i, R - i - 1, B - i - 1);
      REFERENCE want(drawn, pen);
      uint32_t index = 0;
      want.Line(L + i, B - i - 1, R - i - 1, B - i - 1, true, index);
      std::ostringstream what;
      what << "bevel " << L << "," << T << "-" << R << "," << B << " width " << c.width << ", "
           << Describe(pen);
      Expect(before, want, what.str());
      if (HasFailure()) return;
    }
  });
}

// Every dash style draws the same on and off pixels along a straight run as along a 45-degree
// diagonal, which goes point by point.
TEST_F(KitReferenceTest, EveryDashStyleRunsLikeTheDiagonal) {
  for (int16_t dash = 0; dash < KIT_DASH_COUNT; ++dash)
    for (int16_t op : {KIT_OP_REPLACE, KIT_OP_XOR}) {
      KitResetState();
      // One colour that is not the pen's, so that every pixel drawn shows.
      for (int y = 0; y < H; ++y) std::fill_n(surface.Row(int16_t(y)), W, uint8_t(3));
      KitRasterOp(op);
      KitPenDash(dash);
      KitPenColor(PEN_COLOR);
      const std::vector<uint8_t> before = Pixels(surface);
      auto drawn = [&](int x, int y) { return surface.PixelAt(x, y) != before[size_t(y) * W + x]; };
      KitMoveTo(80, 2);
      KitLineTo(80, 61);  // down
      KitMoveTo(95, 1);
      KitLineTo(36, 1);  // right to left
      KitMoveTo(0, 0);
      KitLineTo(59, 59);
      int on = 0;
      for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(drawn(80, 2 + i), drawn(i, i)) << "dash " << dash << " op " << op << " at " << i;
        ASSERT_EQ(drawn(95 - i, 1), drawn(i, i)) << "dash " << dash << " op " << op << " at " << i;
        on += drawn(i, i);
      }
      EXPECT_GT(on, 0) << dash;
      if (dash == KIT_DASH_SOLID) {
        EXPECT_EQ(on, 60);
      } else if (dash == KIT_DASH_DOTTED) {
        EXPECT_EQ(on, 30);
      }
    }
}

// A block of pixels is drawn as KitSetPixel would draw each of its bytes in turn.
TEST_F(KitReferenceTest, PixelBlocksMatchSettingEachPixel) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1, 1}, {7, 3}, {8, 8}, {9, 5}, {17, 11}, {33, 20}, {100, 70}};
  const int places[][2] = {{10, 10}, {-5, 4},  {90, 30},  {40, -3}, {50, 60}, {-40, -30},
                           {96, 10}, {10, 64}, {-100, 0}, {12, 8},  {65, 45}};
  KIT_SURFACE reference(W, H);
  std::mt19937 random(3);
  uint32_t seed = 100;
  for (const Size& s : sizes) {
    // Opaque runs, holes and whole transparent words; every other byte value may come, those
    // above 15 drawn modulo 16 (0x7F and 0xFE look most like the transparent byte).
    std::vector<uint8_t> block(size_t(s.w) * s.h);
    for (size_t i = 0; i < block.size(); ++i)
      block[i] = random() % 10 < 3 ? KIT_SKIP_PIXEL : uint8_t(random() % 255);
    for (size_t i = 0; i + 8 < block.size() && i < 24; ++i) block[i] = KIT_SKIP_PIXEL;
    for (const KIT_BOX& clip : CLIPS)
      for (int16_t op : OPS)
        for (const auto& place : places) {
          Texture(surface, seed);
          Texture(reference, seed++);
          const std::vector<uint8_t> before = Pixels(surface);
          KitResetState();
          KitRasterOp(op);
          KitClipRect(clip);
          KitPenColor(3);
          KitPenPattern(2);  // pixels ignore the pattern
          KitDrawPixels(int16_t(place[0]), int16_t(place[1]), int16_t(s.w), int16_t(s.h),
                        block.data());
          EXPECT_EQ(KitState().pen_color, 3);
          kit_surface = &reference;
          for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
              const uint8_t c = block[size_t(y) * s.w + x];
              if (c == KIT_SKIP_PIXEL) continue;
              KitPenColor(c);
              KitSetPixel(int16_t(place[0] + x), int16_t(place[1] + y));
            }
          kit_surface = &surface;
          std::ostringstream what;
          what << s.w << "x" << s.h << " at " << place[0] << "," << place[1] << " op " << op
               << " clip " << clip.left << "," << clip.top;
          ASSERT_EQ(Pixels(surface), Pixels(reference)) << what.str();
          ExpectChangesDirty(before, Pixels(surface), what.str());
        }
  }
  // Nothing to draw: no pixels, no size, no surface.
  Texture(surface, 1);
  const std::vector<uint8_t> before = Pixels(surface);
  const uint8_t one = 9;
  KitDrawPixels(0, 0, 1, 1, nullptr);
  KitDrawPixels(0, 0, 0, 5, &one);
  KitDrawPixels(0, 0, 5, -1, &one);
  kit_surface = nullptr;
  KitDrawPixels(0, 0, 1, 1, &one);
  kit_surface = &surface;
  EXPECT_EQ(Pixels(surface), before);
}

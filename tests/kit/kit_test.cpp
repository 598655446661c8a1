// Pixel contracts of the kit's primitives, read straight from the surface.

#include "qor/kit/kit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/kit/kit_fixture.h"

using namespace qor;

namespace {

// Draws from (x1, y1) to (x2, y2) as a move followed by a line, so the kit's pen ends at the
// second point, which the line tests check afterwards. Coordinates are narrowed to int16_t, so
// callers stay within -32768..32767.
void Line(int x1, int y1, int x2, int y2) {
  KitMoveTo(int16_t(x1), int16_t(y1));
  KitLineTo(int16_t(x2), int16_t(y2));
}

// Picks the pattern row by y & 7 and the bit by x & 7, with the most significant bit at x = 0, so
// every pattern tiles every 8 pixels from the screen origin. For example, x = 9 and y = 10 read
// row 2 with mask 0x40.
bool PatternBit(int pattern, int x, int y) {
  return KitPatternRows(int16_t(pattern))[y & 7] & (0x80 >> (x & 7));
}

// Records how often Present runs and every wait it is given, so tests can check that KitWait and
// KitPresent reach kit_host.
class FakeHost : public KIT_HOST {
 public:
  void Present() override { ++presents; }
  void Wait(int ms) override { waits.push_back(ms); }
  int presents = 0;
  std::vector<int> waits;
};

}  // namespace

// Each case checks that both end points are lit and that exactly max(|dx|, |dy|) + 1 pixels are
// drawn, one per step along the longer axis. For (100,100) to (140,117) that is max(40, 17) + 1 =
// 41 pixels. The cases cover reversed directions, steep and shallow slopes, and a single point,
// which gives 0 + 1 = 1 pixel.
TEST_F(KitTest, LinesDrawBothEndsAndOnePixelPerStep) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {{10, 10, 50, 10},     {50, 20, 10, 20},     {30, 30, 30, 80},
                        {30, 80, 35, 30},     {100, 100, 140, 117}, {140, 117, 100, 100},
                        {200, 200, 200, 200}, {300, 100, 250, 160}, {400, 50, 430, 80}};
  for (const auto& c : cases) {
    // The surface is cleared for every case so that Count sees only this line.
    Clear(0);
    KitPenColor(12);
    Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(PixelAt(c.x1, c.y1), 12) << c.x1 << "," << c.y1;
    EXPECT_EQ(PixelAt(c.x2, c.y2), 12) << c.x2 << "," << c.y2;
    int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(Count(12), steps + 1) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    EXPECT_EQ(KitState().pen.x, c.x2);
    EXPECT_EQ(KitState().pen.y, c.y2);
  }
}

TEST_F(KitTest, LineFollowsTheNearestPixel) {
  Clear(0);
  KitPenColor(15);
  // The slope is 4/10, so x = 4 gives 1.6 and lands on row 2, and x = 7 gives 2.8 and lands on row
  // 3, as the table below expects.
  Line(0, 0, 10, 4);
  // y = round(x * 4 / 10), halves towards the start.
  const int want[] = {0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4};
  for (int x = 0; x <= 10; ++x) EXPECT_EQ(PixelAt(x, want[x]), 15) << x;
}

// Each line is 20 pixels long, from 10 to 29 and from 30 to 49. Even offsets from the start take
// the pen colour and odd ones stay 0, so the dash counts from each line's own first pixel, both
// across and down.
TEST_F(KitTest, DottedLineDrawsEveryOtherPixel) {
  Clear(0);
  KitPenColor(15);
  KitPenDash(KIT_DASH_DOTTED);
  Line(10, 10, 29, 10);
  Line(50, 30, 50, 49);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(PixelAt(10 + i, 10), i % 2 == 0 ? 15 : 0) << i;
    EXPECT_EQ(PixelAt(50, 30 + i), i % 2 == 0 ? 15 : 0) << i;
  }
}

// Set pattern bits take the pen colour 15 and clear bits take the back colour 1. Row 10 is the
// line, and row 30 is the bottom edge of the frame, which includes its bottom coordinate.
TEST_F(KitTest, LinesAndOutlinesUseThePenPattern) {
  Clear(0);
  KitPenColor(15);
  KitBackColor(1);
  KitPenPattern(2);
  Line(10, 10, 40, 10);
  KitFrameRect(Box(10, 20, 40, 30));
  for (int x = 10; x <= 40; ++x) {
    EXPECT_EQ(PixelAt(x, 10), PatternBit(2, x, 10) ? 15 : 1) << x;
    EXPECT_EQ(PixelAt(x, 30), PatternBit(2, x, 30) ? 15 : 1) << x;
  }
  // Pixels are the plain pen colour.
  KitSetPixel(50, 50);
  KitSetPixel(51, 50);
  EXPECT_EQ(PixelAt(50, 50), 15);
  EXPECT_EQ(PixelAt(51, 50), 15);
}

// A 3×3 pen at a single point covers 9 pixels, with (100,100) and (102,102) lit, so the square
// reaches right and down from the pen point. Along 100..109 the square spans columns 100..111,
// which gives 12 columns × 3 rows = 36 pixels.
TEST_F(KitTest, PenOfSizeNDrawsNByNSquares) {
  Clear(0);
  KitPenColor(14);
  KitPenSize(3, 3);
  Line(100, 100, 100, 100);
  EXPECT_EQ(Count(14), 9);
  EXPECT_EQ(PixelAt(100, 100), 14);
  EXPECT_EQ(PixelAt(102, 102), 14);
  Clear(0);
  Line(100, 100, 109, 100);
  EXPECT_EQ(Count(14), 12 * 3);
  // Sizes 0 and 1 are both one pixel.
  for (int size : {0, 1}) {
    // Clearing first makes each size count on its own. Both sizes must leave exactly one pixel.
    Clear(0);
    KitPenSize(int16_t(size), int16_t(size));
    Line(5, 5, 5, 5);
    EXPECT_EQ(Count(14), 1) << size;
  }
}

// This test checks that every primitive, drawn twice under xor with pen colour 15, flips all four
// colour bits back to where they started.
TEST_F(KitTest, XorDrawnTwiceRestoresTheScreen) {
  // A textured background so that every colour bit matters.
  KitPenColor(3);
  KitBackColor(6);
  KitPenPattern(KIT_PATTERN_DESKTOP);
  // The desktop pattern in colours 3 and 6 fills the screen with mixed values, so a primitive that
  // skipped or doubled a pixel would show up in the snapshot compare.
  KitPaintRect(KitScreenLimits());
  std::vector<uint8_t> before = Snapshot();
  const KIT_POINT star[] = {{300, 100}, {330, 200}, {250, 140}, {350, 140}, {270, 200}};
  // The lambda sets the raster op, colour, pattern, dash and pen size itself, because the second
  // call starts from the state the first one left: pattern 2 and size 1. Both passes must
  // therefore draw the very same pixels.
  auto draw = [&] {
    KitRasterOp(KIT_OP_XOR);
    KitPenColor(15);
    KitPenPattern(KIT_PATTERN_SOLID);
    Line(10, 10, 200, 77);
    KitPenSize(3, 3);
    Line(20, 300, 180, 250);
    KitPenSize(1, 1);
    KitPenDash(KIT_DASH_DOTTED);
    KitFrameRect(Box(40, 40, 120, 90));
    KitFramePoly(star, 5);
    KitPenDash(KIT_DASH_SOLID);
    KitFrameOval(Box(400, 50, 470, 101));
    KitFrameArc(Box(400, 150, 480, 230), 450, 1800);
    KitPaintOval(Box(500, 300, 560, 331));
    KitPaintArc(Box(400, 300, 480, 380), 300, 2000);
    KitPenPattern(2);
    KitPaintRect(Box(100, 400, 300, 470));
    KitPaintPoly(star, 5);
    KitMoveTo(20, 460);
    KitDrawString("Xor text");
  };
  draw();
  // The first pass must change the screen, or the equality after the second pass would prove
  // nothing.
  EXPECT_NE(Snapshot(), before);
  draw();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(KitTest, RectangleFillCoversLeftToRightMinusOne) {
  Clear(0);
  KitPenColor(4);
  // The fill covers columns left..right-1 and rows top..bottom-1, so Box(10,20,30,40) gives 20 ×
  // 20 = 400 pixels. The probes check both excluded edges and the column before the left edge.
  KitPaintRect(Box(10, 20, 30, 40));
  EXPECT_EQ(Count(4), 20 * 20);
  EXPECT_EQ(PixelAt(10, 20), 4);
  EXPECT_EQ(PixelAt(29, 39), 4);
  EXPECT_EQ(PixelAt(30, 39), 0);
  EXPECT_EQ(PixelAt(29, 40), 0);
  EXPECT_EQ(PixelAt(9, 20), 0);
  // Empty and inverted rectangles fill nothing.
  KitPenColor(5);
  // A zero-width box and a box with left > right both fill nothing. FrameRect, in contrast, sorts
  // its corners, as the swapped-corner case further down shows.
  KitPaintRect(Box(50, 50, 50, 60));
  KitPaintRect(Box(80, 80, 70, 90));
  EXPECT_EQ(Count(5), 0);
}

// Every non-zero pixel must equal the pattern bit at its absolute screen position, whatever the
// fill's start offset. Back colour 1 makes sure drawn pixels are never 0, so skipping 0 skips only
// untouched pixels.
TEST_F(KitTest, PatternsAreAnchoredToTheScreenOrigin) {
  for (int pattern : {2, 3, 4, 7, 14, 24, 31}) {
    Clear(0);
    KitPenColor(11);
    KitBackColor(1);
    KitPenPattern(int16_t(pattern));
    // Small and large fills (the large one takes the row-copy path) at odd offsets.
    KitPaintRect(Box(3, 5, 14, 9));
    KitPaintRect(Box(37, 21, 300, 200));
    KitPaintOval(Box(400, 300, 450, 350));
    const KIT_POINT tri[] = {{500, 20}, {600, 40}, {520, 120}};
    KitPaintPoly(tri, 3);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        int c = PixelAt(x, y);
        if (c == 0) continue;
        // ASSERT stops at the first wrong pixel instead of reporting up to 307200 failures for
        // each pattern.
        ASSERT_EQ(c, PatternBit(pattern, x, y) ? 11 : 1)
            << "pattern " << pattern << " at " << x << "," << y;
      }
  }
}

TEST_F(KitTest, PatternsHaveTheirDocumentedLooks) {
  // Counts the set bits in the pattern's 8×8 tile, from 0 to 64.
  auto ones = [](int p) {
    int n = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) n += PatternBit(p, x, y);
    return n;
  };
  EXPECT_EQ(ones(KIT_PATTERN_CLEAR), 0);
  EXPECT_EQ(ones(KIT_PATTERN_SOLID), 64);
  // Every texture differs from the plain ones and from each other.
  for (int p = 2; p < KIT_PATTERN_COUNT; ++p) {
    EXPECT_GT(ones(p), 0) << p;
    EXPECT_LT(ones(p), 64) << p;
    for (int q = 2; q < p; ++q)
      EXPECT_NE(std::memcmp(KitPatternRows(int16_t(p)), KitPatternRows(int16_t(q)), 8), 0)
          << p << " " << q;
  }
  // The desktop texture is mostly the fill colour, so the desktop reads as that colour.
  EXPECT_GE(ones(KIT_PATTERN_DESKTOP), 48);
}

TEST_F(KitTest, UserPatternsAreEightToThirtyOne) {
  const uint8_t rows[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
  // Indexes outside 8..31 must leave the table alone. std::clamp keeps the read-back index inside
  // 0..31, so -1 is checked against pattern 0 and 32 against pattern 31.
  for (int p : {0, 1, 7, 32, -1}) {
    std::vector<uint8_t> before(KitPatternRows(int16_t(std::clamp(p, 0, 31))),
                                KitPatternRows(int16_t(std::clamp(p, 0, 31))) + 8);
    KitDefinePattern(int16_t(p), rows);
    EXPECT_EQ(std::memcmp(KitPatternRows(int16_t(std::clamp(p, 0, 31))), before.data(), 8), 0) << p;
  }
  // The first and last user slots both take the new rows.
  for (int p : {8, 31}) {
    KitDefinePattern(int16_t(p), rows);
    EXPECT_EQ(std::memcmp(KitPatternRows(int16_t(p)), rows, 8), 0) << p;
  }
  KitDefinePattern(31, nullptr);  // ignored
  EXPECT_EQ(std::memcmp(KitPatternRows(31), rows, 8), 0);
}

// Under the transparent op, set pattern bits become pen colour 15, while clear bits keep the
// underlying 5 instead of taking back colour 0.
TEST_F(KitTest, TransparentFillLeavesTheZeroBitsAlone) {
  Clear(5);
  KitPenColor(15);
  KitBackColor(0);
  KitPenPattern(2);
  KitRasterOp(KIT_OP_TRANSPARENT);
  KitPaintRect(Box(0, 0, 16, 16));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(PixelAt(x, y), PatternBit(2, x, y) ? 15 : 5);
}

// Each call returns the op that was in force before it. The unknown op 7 returns XOR and leaves
// XOR in place, so the next call still reports XOR as the previous op.
TEST_F(KitTest, RasterOpReturnsThePreviousAndIgnoresUnknownOnes) {
  EXPECT_EQ(KitRasterOp(KIT_OP_XOR), KIT_OP_REPLACE);
  EXPECT_EQ(KitRasterOp(7), KIT_OP_XOR);
  EXPECT_EQ(KitState().raster_op, KIT_OP_XOR);
  EXPECT_EQ(KitRasterOp(KIT_OP_TRANSPARENT), KIT_OP_XOR);
  EXPECT_EQ(KitRasterOp(KIT_OP_REPLACE), KIT_OP_TRANSPARENT);
}

TEST_F(KitTest, RectangleOutlineGoesThroughItsFourCorners) {
  Clear(0);
  KitPenColor(15);
  KitRasterOp(KIT_OP_XOR);  // each pixel exactly once, or a corner would vanish
  KitFrameRect(Box(10, 10, 20, 15));
  // Corners are inclusive: x 10..20 gives 11 pixels per horizontal edge, and y 11..14 leaves 4
  // more per vertical edge, so 2×11 + 2×4 = 30. Under xor, a corner drawn by two edges would
  // cancel out, which makes this count prove that each corner is drawn once.
  EXPECT_EQ(Count(15), 2 * 11 + 2 * 4);
  for (auto [x, y] : {std::pair{10, 10}, {20, 10}, {10, 15}, {20, 15}})
    EXPECT_EQ(PixelAt(x, y), 15);
  // The interior, columns 11..19 and rows 11..14, stays empty.
  EXPECT_EQ(Count(15, 11, 11, 20, 15), 0);
  // Corners given in any order draw the same outline.
  Clear(0);
  KitRasterOp(KIT_OP_REPLACE);
  KitFrameRect(Box(20, 15, 10, 10));
  EXPECT_EQ(Count(15), 30);
  // Degenerate rectangles are lines.
  Clear(0);
  KitFrameRect(Box(5, 5, 5, 9));
  // A box with left == right draws a single column from y 5 to 9, which is 5 pixels.
  EXPECT_EQ(Count(15), 5);
}

TEST_F(KitTest, EllipseTouchesTheMiddleOfEachSideOfItsBox) {
  struct Case {
    int l, t, r, b;
  };
  // The cases cover even and odd sizes, a box one pixel wide, a box of zero height and a single
  // point. For {100,100,141,121}, integer division gives cx = 120 and cy = 110.
  const Case cases[] = {{100, 100, 140, 120}, {100, 100, 141, 121}, {50, 50, 51, 90},
                        {200, 200, 260, 200}, {300, 300, 300, 300}, {10, 10, 90, 90}};
  for (const auto& c : cases) {
    Clear(0);
    KitPenColor(10);
    KitFrameOval(Box(c.l, c.t, c.r, c.b));
    int cx = (c.l + c.r) / 2, cy = (c.t + c.b) / 2;
    EXPECT_EQ(PixelAt(cx, c.t), 10) << c.l << "," << c.t;
    EXPECT_EQ(PixelAt(cx, c.b), 10) << c.l << "," << c.t;
    EXPECT_EQ(PixelAt(c.l, cy), 10) << c.l << "," << c.t;
    EXPECT_EQ(PixelAt(c.r, cy), 10) << c.l << "," << c.t;
    // The oval's box is inclusive, so the counting box adds 1 to right and bottom. Equal counts
    // mean nothing was drawn outside the box.
    int inside = Count(10, c.l, c.t, c.r + 1, c.b + 1);
    EXPECT_EQ(inside, Count(10)) << "nothing outside the box";
    // The fill covers every outline pixel.
    KitPenColor(9);
    // The fill must paint over every outline pixel, so no colour 10 is left, and it must also stay
    // inside the inclusive box.
    KitPaintOval(Box(c.l, c.t, c.r, c.b));
    EXPECT_EQ(Count(10), 0) << c.l << "," << c.t;
    EXPECT_EQ(Count(9, 0, 0, 640, 480), Count(9, c.l, c.t, c.r + 1, c.b + 1));
  }
}

TEST_F(KitTest, EllipseOutlineIsSymmetric) {
  Clear(0);
  KitPenColor(15);
  // The mirror of x is 100 + 160 - x = 260 - x, and the mirror of y is 100 + 140 - y = 240 - y.
  // Every pixel in the box must match both of its mirror images.
  KitFrameOval(Box(100, 100, 160, 140));
  for (int y = 100; y <= 140; ++y)
    for (int x = 100; x <= 160; ++x) {
      ASSERT_EQ(PixelAt(x, y), PixelAt(260 - x, y)) << x << "," << y;
      ASSERT_EQ(PixelAt(x, y), PixelAt(x, 240 - y)) << x << "," << y;
    }
}

// Angles are in tenths of a degree, so 900 is a quarter turn. The sign pairs are screen quadrants,
// with y growing downwards, so 0..900 lies at x ≥ 200 and y ≤ 200, the upper right.
TEST_F(KitTest, ArcAnglesRunCounterClockwiseFromThreeOClock) {
  // Circle of radius 50 about (200, 200).
  const KIT_BOX box = Box(150, 150, 250, 250);
  struct Case {
    int start, sweep;
    int x_sign, y_sign;
  };  // quadrant the arc lies in
  const Case cases[] = {{0, 900, 1, -1},   {900, 900, -1, -1}, {1800, 900, -1, 1},
                        {2700, 900, 1, 1}, {-900, 900, 1, 1},  {900, -900, 1, -1}};
  for (const auto& c : cases) {
    Clear(0);
    KitPenColor(15);
    KitFrameArc(box, int16_t(c.start), int16_t(c.sweep));
    int total = Count(15);
    EXPECT_GT(total, 60) << c.start;
    int in_quadrant = 0;
    for (int y = 150; y <= 250; ++y)
      for (int x = 150; x <= 250; ++x)
        if (PixelAt(x, y) == 15 && (x - 200) * c.x_sign >= 0 && (y - 200) * c.y_sign >= 0)
          ++in_quadrant;
    EXPECT_EQ(in_quadrant, total) << c.start << " " << c.sweep;
  }
  // 450 is upper right, 2250 lower left.
  Clear(0);
  // A 2-degree arc around 45 degrees must lie at x ≥ 201 and y ≤ 199, with nothing in the left
  // half or the lower right. The 2240 case mirrors this into the lower left.
  KitFrameArc(box, 440, 20);
  EXPECT_GT(Count(15, 201, 150, 251, 200), 0);
  EXPECT_EQ(Count(15, 150, 150, 200, 251) + Count(15, 200, 200, 251, 251), 0);
  Clear(0);
  KitFrameArc(box, 2240, 20);
  EXPECT_GT(Count(15, 150, 201, 200, 251), 0);
  EXPECT_EQ(Count(15, 200, 150, 251, 251) + Count(15, 150, 150, 200, 200), 0);
  // A full sweep is the whole ellipse.
  Clear(0);
  // A 3600 sweep must match FrameOval pixel for pixel.
  KitFrameArc(box, 0, 3600);
  std::vector<uint8_t> arc = Snapshot();
  Clear(0);
  KitFrameOval(box);
  EXPECT_EQ(Snapshot(), arc);
}

TEST_F(KitTest, SectorFillCoversItsArcAndRadii) {
  const KIT_BOX box = Box(150, 150, 250, 230);
  // The cases include sweeps past 180 degrees and starts whose sweep runs past 3600, such as 3000
  // + 1500.
  for (auto [start, sweep] : {std::pair{0, 900}, {450, 1800}, {3000, 1500}, {1200, 3000}}) {
    Clear(0);
    KitPenColor(15);
    KitFrameArc(box, int16_t(start), int16_t(sweep));
    std::vector<uint8_t> arc = Snapshot();
    KitPenColor(2);
    KitPaintArc(box, int16_t(start), int16_t(sweep));
    EXPECT_EQ(Count(15), 0) << start << " " << sweep << ": the fill covers the arc";
    // (200, 190) is the centre of the box: (150+250)/2 and (150+230)/2.
    EXPECT_EQ(PixelAt(200, 190), 2) << "the centre";
  }
  // A quarter: inside to the upper right, nothing to the lower left.
  Clear(0);
  KitPenColor(2);
  // A quarter from 0 to 900 fills toward the upper right. Rows from 192 downwards, two below the
  // centre row, stay empty.
  KitPaintArc(box, 0, 900);
  EXPECT_EQ(PixelAt(220, 170), 2);
  EXPECT_EQ(PixelAt(180, 210), 0);
  EXPECT_EQ(Count(2, 150, 192, 260, 240), 0);
}

TEST_F(KitTest, PolygonFillCoversItsOutlineAndInside) {
  // The shapes cover a convex triangle, a concave shape, a self-crossing star, a sliver one pixel
  // wide and a two-point polygon.
  const std::vector<std::vector<KIT_POINT>> shapes = {
      {{10, 10}, {100, 30}, {40, 90}},
      {{200, 20}, {300, 20}, {300, 120}, {250, 60}, {200, 120}},     // concave
      {{400, 100}, {430, 200}, {350, 140}, {450, 140}, {370, 200}},  // star
      {{100, 300}, {101, 301}, {100, 302}},                          // thin
      {{500, 300}, {600, 300}},                                      // a line
  };
  for (const auto& s : shapes) {
    Clear(0);
    KitPenColor(15);
    KitFramePoly(s.data(), int16_t(s.size()));
    int outline = Count(15);
    EXPECT_GT(outline, 0);
    KitPenColor(6);
    KitPaintPoly(s.data(), int16_t(s.size()));
    EXPECT_EQ(Count(15), 0) << "shape at " << s[0].x << "," << s[0].y;
    EXPECT_GE(Count(6), outline);
  }
  // Inside: the triangle's centroid.
  EXPECT_EQ(PixelAt(50, 43), 0);
  Clear(0);
  KitPaintPoly(shapes[0].data(), 3);
  EXPECT_EQ(PixelAt(50, 43), 6);
}

TEST_F(KitTest, NeighbouringQuadrilateralsLeaveNoGaps) {
  // A rectangle cut into four quadrilaterals along slanted lines, each in its own colour.
  Clear(0);
  const KIT_POINT c{137, 96};
  const KIT_POINT corners[4] = {{100, 50}, {200, 57}, {190, 150}, {95, 140}};
  for (int k = 0; k < 4; ++k) {
    const KIT_POINT& a = corners[k];
    const KIT_POINT& b = corners[(k + 1) % 4];
    // Each piece is the triangle corner, next corner and centre, with a fourth vertex at the
    // integer midpoint between the corner and the centre. The four pieces fan around c to fill the
    // outer shape.
    const KIT_POINT quad[4] = {a, b, c, {int16_t((a.x + c.x) / 2), int16_t((a.y + c.y) / 2)}};
    KitPenColor(int16_t(9 + k));
    KitPaintPoly(quad, 4);
  }
  // Every pixel whose centre is inside the outer shape is coloured.
  const KIT_POINT outer[4] = {corners[0], corners[1], corners[2], corners[3]};
  // The outer shape is painted alone on a separate 640×480 surface, and kit_surface is swapped
  // back before the compare, so the tiled image is not disturbed.
  KIT_SURFACE* mine = kit_surface;
  KIT_SURFACE reference(640, 480);
  kit_surface = &reference;
  KitPenColor(15);
  KitPaintPoly(outer, 4);
  kit_surface = mine;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (reference.PixelAt(x, y)) {
        // Any reference pixel that none of the four pieces coloured would show up here as a gap
        // along a shared edge.
        ASSERT_NE(PixelAt(x, y), 0) << x << "," << y;
      }
}

TEST_F(KitTest, DrawingStaysInsideTheClipRectangle) {
  Clear(0);
  KitClipRect(Box(50, 60, 70, 90));
  KitPenColor(15);
  KitPaintRect(KitScreenLimits());
  // The clip is half-open, 20 × 30 = 600 pixels, so painting the whole screen fills exactly the
  // clip.
  EXPECT_EQ(Count(15), 20 * 30);
  EXPECT_EQ(Count(15, 50, 60, 70, 90), 20 * 30);
  Clear(0);
  // Lines, an oval, a thick pen and text all cross the clip, and none of them may leave a pixel
  // outside it.
  Line(0, 0, 639, 479);
  KitFrameOval(Box(0, 0, 639, 479));
  KitPenSize(5, 5);
  Line(0, 75, 639, 75);
  KitMoveTo(40, 70);
  KitDrawString("Clipped text");
  KitClipRect(KitScreenLimits());
  EXPECT_GT(Count(15), 0);
  EXPECT_EQ(Count(15), Count(15, 50, 60, 70, 90));
  // An empty clip draws nothing.
  Clear(0);
  // A clip of zero size must block even a full-screen fill.
  KitClipRect(Box(10, 10, 10, 10));
  KitPaintRect(KitScreenLimits());
  EXPECT_EQ(Count(15), 0);
}

TEST_F(KitTest, EachCallMarksWhatItChangedDirty) {
  KIT_BOX box;
  // TakeDirty hands back the area changed since the last call and clears it. This first call
  // throws away whatever setup left.
  surface->TakeDirty(box);
  KitPenColor(1);
  KitPaintRect(Box(-20, 10, 30, 40));
  ASSERT_TRUE(surface->TakeDirty(box));
  // The area is clipped to the screen, so left -20 becomes 0.
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.right, 30);
  EXPECT_EQ(box.bottom, 40);
  Line(100, 200, 110, 190);
  ASSERT_TRUE(surface->TakeDirty(box));
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.top, 190);
  // The line covers x 100..110 and y 190..200, and the dirty box is one past the last pixel on
  // each side, which gives right 111 and bottom 201.
  EXPECT_EQ(box.right, 111);
  EXPECT_EQ(box.bottom, 201);
  KitMoveTo(300, 300);
  KitDrawString("AB");
  ASSERT_TRUE(surface->TakeDirty(box));
  EXPECT_EQ(box.left, 300);
  // Two characters make the box 16 pixels wide, and its bottom is at 308.
  EXPECT_EQ(box.right, 316);
  EXPECT_EQ(box.bottom, 308);
  // Nothing drawn off-screen, nothing dirty.
  KitPaintRect(Box(700, 0, 800, 10));
  // A fill wholly past the right edge changes nothing and marks nothing.
  EXPECT_FALSE(surface->TakeDirty(box));
}

TEST_F(KitTest, BadInputNeverCrashes) {
  Clear(0);
  KitPenColor(15);
  // These lines reach the full int16_t range, and the pen size has an oversized width and a
  // negative height.
  Line(-32768, -32768, 32767, 32767);
  Line(32767, -32768, -32768, 32767);
  KitPenSize(300, -5);
  Line(-30000, 5, 30000, 6);
  KitPenSize(1, 1);
  KitFrameRect(Box(-32768, -32768, 32767, 32767));
  KitPaintRect(Box(-32768, -32768, 32767, 32767));
  KitFrameOval(Box(-32768, -32768, 32767, 32767));
  KitPaintOval(Box(-32768, -32768, 32767, 32767));
  KitFrameArc(Box(-32768, -32768, 32767, 32767), -32768, 32767);
  KitPaintArc(Box(-32768, -32768, 32767, 32767), 32767, -32768);
  KitPaintOval(Box(32767, 32767, -32768, -32768));
  // Polygons are tried with null vertices, zero and negative counts, a single vertex, and vertices
  // at the extremes.
  KitFramePoly(nullptr, 5);
  KitPaintPoly(nullptr, 5);
  const KIT_POINT one[1] = {{5, 5}};
  KitFramePoly(one, 0);
  KitPaintPoly(one, -3);
  KitFramePoly(one, 1);
  KitPaintPoly(one, 1);
  const KIT_POINT far[3] = {{-32768, -32768}, {32767, 0}, {0, 32767}};
  KitFramePoly(far, 3);
  KitPaintPoly(far, 3);
  // The colour, pattern and dash values here are out of range.
  KitPenColor(-1);
  KitPenPattern(99);
  KitPenPattern(-4);
  KitPenDash(77);
  KitMoveTo(600, 470);
  KitDrawString(nullptr);
  KitDrawString("", 5);
  KitDrawString("text", 0);
  KitDrawString("far away text");
  KitMoveTo(-32768, -32768);
  KitDrawString("far away text");
  EXPECT_EQ(KitStringWidth(nullptr), 0);
  KitReadImage(Box(0, 0, 10, 10), nullptr);
  KitWriteImage(Box(0, 0, 10, 10), nullptr);
  KitScrollRect(Box(-32768, -32768, 32767, 32767), 32767, -32768);
  KitCopyRect(Box(-32768, -32768, 32767, 32767), Box(100, 100, 0, 0));
  KitProtectRect(nullptr);
  // Without a surface nothing is drawn and nothing fails.
  kit_surface = nullptr;
  Line(0, 0, 10, 10);
  KitPaintRect(Box(0, 0, 10, 10));
  KitPaintOval(Box(0, 0, 10, 10));
  KitPaintPoly(far, 3);
  KitDrawString("nothing");
  EXPECT_EQ(KitSetPixel(1, 1), 0);
  EXPECT_EQ(KitImageSize(Box(0, 0, 10, 10)), KitImageSize(Box(0, 0, 0, 0)));
  kit_surface = surface;
}

TEST_F(KitTest, ImageSizeIsExactlyWhatTheReadWrites) {
  Clear(0);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) surface->Row(int16_t(y))[x] = uint8_t((x * 7 + y * 3) & 15);
  std::vector<uint8_t> before = Snapshot();
  // The boxes cover one inside the screen, boxes partly and wholly off-screen, the full screen and
  // a box of zero width.
  const KIT_BOX boxes[] = {Box(10, 10, 50, 30), Box(-5, -5, 5, 5),   Box(630, 470, 700, 500),
                           Box(0, 0, 640, 480), Box(20, 20, 20, 40), Box(700, 700, 710, 710)};
  for (const auto& box : boxes) {
    int32_t size = KitImageSize(box);
    // Even off-screen and empty boxes report a positive size.
    ASSERT_GT(size, 0);
    // Sixteen guard bytes of 0xA5 follow the reported size, and a read that overran would change
    // them.
    std::vector<uint8_t> buffer(size_t(size) + 16, 0xA5);
    KitReadImage(box, buffer.data());
    // The read wrote the last byte of its size and nothing beyond.
    for (size_t i = size_t(size); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xA5);
    // Draw over the area, then put the image back.
    KitPenColor(0);
    KitPaintRect(box);
    KitWriteImage(box, buffer.data());
    EXPECT_EQ(Snapshot(), before) << box.left << "," << box.top;
  }
  // A saved image can be shown elsewhere.
  const KIT_BOX from = Box(0, 0, 4, 4);
  std::vector<uint8_t> buffer(size_t(KitImageSize(from)));
  KitReadImage(from, buffer.data());
  KitWriteImage(Box(100, 100, 104, 104), buffer.data());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(100 + x, 100 + y), PixelAt(x, y));
  // Under xor the image inverts the screen's colours and a second time restores them.
  std::vector<uint8_t> now = Snapshot();
  // Writing the same image twice under xor must leave the screen exactly as it was.
  KitRasterOp(KIT_OP_XOR);
  KitWriteImage(Box(200, 200, 204, 204), buffer.data());
  KitWriteImage(Box(200, 200, 204, 204), buffer.data());
  EXPECT_EQ(Snapshot(), now);
}

TEST_F(KitTest, ScrollMovesPixelsAndFillsTheGapWithTheBackgroundPattern) {
  Clear(0);
  for (int y = 100; y < 200; ++y)
    for (int x = 100; x < 200; ++x) surface->Row(int16_t(y))[x] = uint8_t(1 + (x + y) % 14);
  std::vector<uint8_t> before = Snapshot();
  auto was = [&](int x, int y) { return before[size_t(y) * 640 + x]; };
  struct Case {
    int dx, dy;
  };
  for (const auto& c : {Case{0, 5}, Case{0, -7}, Case{3, 0}, Case{-4, 2}, Case{6, -6}}) {
    // Every case starts from the saved picture, restored row by row.
    for (int y = 0; y < 480; ++y)
      std::memcpy(surface->Row(int16_t(y)), &before[size_t(y) * 640], 640);
    KitPenColor(15);
    KitBackColor(0);
    // The solid back pattern has every bit set, so the exposed strip takes pen colour 15, not back
    // colour 0.
    KitBackPattern(KIT_PATTERN_SOLID);
    KitScrollRect(Box(100, 100, 200, 200), int16_t(c.dx), int16_t(c.dy));
    // The checked window reaches 5 pixels past each edge, to prove the scroll stays inside its
    // box.
    for (int y = 95; y < 205; ++y)
      for (int x = 95; x < 205; ++x) {
        bool inside = x >= 100 && x < 200 && y >= 100 && y < 200;
        int sx = x - c.dx, sy = y - c.dy;
        bool moved = inside && sx >= 100 && sx < 200 && sy >= 100 && sy < 200;
        // A pixel inside the box comes from (x-dx, y-dy) when that source is also inside the box;
        // otherwise it is gap. Pixels outside the box keep their old value.
        int want = !inside ? was(x, y) : moved ? was(sx, sy) : 15;
        ASSERT_EQ(PixelAt(x, y), want) << c.dx << "," << c.dy << " at " << x << "," << y;
      }
  }
}

TEST_F(KitTest, CopyRectIsSafeWhenTheAreasOverlap) {
  Clear(0);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) surface->Row(int16_t(y))[x] = uint8_t((x / 3 + y) & 15);
  std::vector<uint8_t> before = Snapshot();
  for (auto [dx, dy] : {std::pair{5, 3}, {-4, -6}, {0, 10}, {7, 0}}) {
    for (int y = 0; y < 480; ++y)
      std::memcpy(surface->Row(int16_t(y)), &before[size_t(y) * 640], 640);
    // Source and destination overlap in every case, and in all four directions. Each destination
    // pixel must hold the original source value, as if the whole source were read before any
    // write.
    KitCopyRect(Box(50, 50, 150, 120), Box(50 + dx, 50 + dy, 150 + dx, 120 + dy));
    for (int y = 50; y < 120; ++y)
      for (int x = 50; x < 150; ++x)
        ASSERT_EQ(PixelAt(x + dx, y + dy), before[size_t(y) * 640 + x]) << dx << "," << dy;
  }
}

// A window that sticks out past an edge is copied from a source partly or wholly off the
// surface: what has a source arrives, the rest becomes 0, and nothing outside is touched.
TEST_F(KitTest, CopyRectFromOffTheSurface) {
  struct Case {
    KIT_BOX from;
    int16_t dx, dy;
  };
  // The cases cover a source wholly off the left edge, partly off the left edge, off the right and
  // bottom, and wholly above the top.
  const Case cases[] = {{{-300, 10, -100, 60}, 250, 0},    // wholly off the left edge
                        {{-50, 10, 100, 60}, 60, 0},       // partly off the left edge
                        {{600, 400, 700, 500}, -70, -50},  // off the right and bottom
                        {{10, -90, 60, -10}, 0, 100}};     // wholly above the top
  for (const Case& c : cases) {
    Clear(0);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) surface->Row(int16_t(y))[x] = uint8_t(1 + (x + y) % 15);
    const std::vector<uint8_t> before = Snapshot();
    const KIT_BOX to =
        Box(c.from.left + c.dx, c.from.top + c.dy, c.from.right + c.dx, c.from.bottom + c.dy);
    KitCopyRect(c.from, to);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool in_to = x >= to.left && x < to.right && y >= to.top && y < to.bottom;
        const int sx = x - c.dx, sy = y - c.dy;
        const bool has_source = sx >= 0 && sx < 640 && sy >= 0 && sy < 480;
        // A pixel outside the destination is unchanged. A pixel inside takes the source value when
        // the source is on the surface, and 0 otherwise.
        const int want = !in_to       ? before[size_t(y) * 640 + x]
                         : has_source ? before[size_t(sy) * 640 + sx]
                                      : 0;
        ASSERT_EQ(PixelAt(x, y), want)
            << c.from.left << "," << c.from.top << " at " << x << "," << y;
      }
  }
}

TEST_F(KitTest, SetPixelUsesThePenAndTheRasterOp) {
  Clear(3);
  KitPenColor(12);
  KitPenPattern(0);  // patterns are for areas: a pixel is the plain pen colour
  // SetPixel returns 1 for a pixel on the screen and 0 for one off it, as the calls at -1 and 640
  // show.
  EXPECT_EQ(KitSetPixel(5, 5), 1);
  EXPECT_EQ(PixelAt(5, 5), 12);
  KitRasterOp(KIT_OP_XOR);
  KitSetPixel(6, 6);
  // 3 xor 12 is 15, and a second xor brings the pixel back to 3.
  EXPECT_EQ(PixelAt(6, 6), 3 ^ 12);
  KitSetPixel(6, 6);
  EXPECT_EQ(PixelAt(6, 6), 3);
  EXPECT_EQ(KitSetPixel(-1, 5), 0);
  EXPECT_EQ(KitSetPixel(640, 5), 0);
  EXPECT_EQ(KitGetPixel(5, 5), 12);
}

TEST_F(KitTest, ThePointerIsStateOnlyAndNeverDrawn) {
  Clear(2);
  std::vector<uint8_t> before = Snapshot();
  // Starting with 1 returns 0, and starting with 0 returns -1.
  EXPECT_EQ(KitMouseStart(1), 0);
  EXPECT_EQ(KitMouseStart(0), -1);
  KitMouseStart(1);
  KitMouseTrack(1);
  // The tracked fields are set directly to stand for movement and a pressed button, which
  // KitMouseRead must then report.
  kit_mouse.x = 10;
  kit_mouse.y = 20;
  kit_mouse.buttons = 1;
  int16_t x, y;
  uint16_t buttons;
  KitMouseRead(x, y, buttons);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(buttons, 1);
  KitShowPointer(1);
  EXPECT_EQ(kit_mouse.shown, 1);
  const KIT_BOX swapped = Box(30, 40, 10, 20);
  // The corners are sorted and made half-open: (30,40,10,20) becomes left 10, top 20, right 31,
  // bottom 41.
  KitProtectRect(&swapped);
  EXPECT_TRUE(kit_mouse.protect_active);
  EXPECT_EQ(kit_mouse.protect.left, 10);
  EXPECT_EQ(kit_mouse.protect.top, 20);
  EXPECT_EQ(kit_mouse.protect.right, 31);
  EXPECT_EQ(kit_mouse.protect.bottom, 41);
  KitProtectRect(nullptr);
  EXPECT_FALSE(kit_mouse.protect_active);
  KitShowPointer(0);
  EXPECT_EQ(kit_mouse.shown, 0);
  // Showing the pointer and protecting an area must not touch a single pixel.
  EXPECT_EQ(Snapshot(), before);
  KitMouseStop();
}

TEST_F(KitTest, WaitsGoThroughTheHostWhenThereIsOne) {
  KitWait(5);  // no host: nothing happens
  FakeHost host;
  // host is a local, so kit_host is cleared before the checks, and before the host goes out of
  // scope.
  kit_host = &host;
  KitWait(5);
  KitPresent();
  kit_host = nullptr;
  ASSERT_EQ(host.waits.size(), 1u);
  EXPECT_EQ(host.waits[0], 5);
  EXPECT_EQ(host.presents, 1);
}

TEST_F(KitTest, LimitsColoursAndAspect) {
  KIT_BOX limits = KitScreenLimits();
  EXPECT_EQ(limits.left, 0);
  EXPECT_EQ(limits.top, 0);
  // The limits are half-open: 640 × 480.
  EXPECT_EQ(limits.right, 640);
  EXPECT_EQ(limits.bottom, 480);
  EXPECT_EQ(KitMaxColor(), 15);
  int16_t ax = 0, ay = 0;
  KitAspect(ax, ay);
  // A positive aspect with equal parts means square pixels.
  EXPECT_GT(ax, 0);
  EXPECT_EQ(ax, ay);
}

// A bevel's top and left lines take the first colour and its right and bottom lines the second,
// which wins the two corners they share; the pen ends at the last line's end in that colour.
TEST_F(KitTest, BevelsColourTopLeftThenBottomRight) {
  // The box is half-open, so the outer ring runs along columns 10 and 29 and rows 20 and 39. With
  // width 2, (12,22) is the first untouched pixel. Top-right (29,20) and bottom-left (10,39) are
  // shared corners and take 8, while the inner ring at (27,21) and (11,30) takes 15, and at
  // (11,38) and (28,30) takes 8.
  KitBevel(Box(10, 20, 30, 40), 2, 15, 8);
  const struct {
    int x, y, color;
  } pixels[] = {{10, 20, 15}, {27, 21, 15}, {29, 20, 8}, {10, 39, 8}, {11, 38, 8},
                {11, 30, 15}, {28, 30, 8},  {12, 22, 0}, {20, 30, 0}};
  for (const auto& p : pixels) EXPECT_EQ(PixelAt(p.x, p.y), p.color) << p.x << "," << p.y;
  EXPECT_EQ(KitState().pen_color, 8);
  EXPECT_EQ(KitState().pen.x, 28);
  EXPECT_EQ(KitState().pen.y, 38);
}

// Everything the kit keeps goes back to what a fresh process has: the drawing state, the
// patterns, the fonts and their fallbacks, and the time waited.
TEST_F(KitTest, ResetForgetsEverythingTheKitKept) {
  // Pattern 8 and the built-in font height are saved here to be compared after the reset.
  const std::vector<uint8_t> rows(KitPatternRows(8), KitPatternRows(8) + 8);
  const int16_t builtin_height = KitFontHeight();
  std::vector<uint8_t> font = ReadFile(BuildPath("SYSTEM64.FNT"));
  ASSERT_FALSE(font.empty());
  const uint8_t* images[] = {font.data()};
  const uint32_t sizes[] = {uint32_t(font.size())};
  // Whether the euro, which the built-in font lacks, is drawn from a font of its own.
  auto euro_found = [&] {
    auto draw = [&](const char* text) {
      Clear(0);
      KitMoveTo(10, 10);
      KitDrawString(text);
      return Snapshot();
    };
    // True when the euro is drawn differently from "?".
    return draw("\u20AC") != draw("?");
  };
  ASSERT_FALSE(euro_found());
  FakeHost host;
  kit_host = &host;
  KitWait(7);
  kit_host = nullptr;
  // KitResetState clears the drawing state but keeps the waited time.
  KitResetState();
  EXPECT_EQ(KitWaitedMs(), 7) << "the drawing state's reset keeps the time waited";
  // Change every piece.
  ASSERT_EQ(KitSetFont(font.data(), uint32_t(font.size())), 1);
  ASSERT_EQ(KitSetFallbackFonts(images, sizes, 1), 1);
  // The comma operator runs these setters in order, each one changing a field away from its
  // default.
  KitPenColor(3), KitBackColor(4), KitPenPattern(9), KitBackPattern(10), KitRasterOp(KIT_OP_XOR);
  KitPenDash(3), KitPenSize(4, 5), KitClipRect(Box(1, 2, 3, 4)), KitMoveTo(7, 8);
  KitTextFace(KIT_FACE_PROPORTIONAL), KitTextAlign(KIT_ALIGN_RIGHT, KIT_ALIGN_BOTTOM);
  const uint8_t mine[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  KitDefinePattern(8, mine);
  KitReset();
  const KIT_STATE& s = KitState();
  const KIT_STATE fresh;
  // Each of the 17 fields must equal its value in a default-constructed KIT_STATE.
  const int16_t got[] = {s.pen_color,  s.back_color,  s.pen_pattern, s.back_pattern, s.raster_op,
                         s.dash,       s.pen_width,   s.pen_height,  s.clip.left,    s.clip.top,
                         s.clip.right, s.clip.bottom, s.pen.x,       s.pen.y,        s.face,
                         s.align_x,    s.align_y};
  const int16_t want[] = {fresh.pen_color, fresh.back_color, fresh.pen_pattern, fresh.back_pattern,
                          fresh.raster_op, fresh.dash,       fresh.pen_width,   fresh.pen_height,
                          fresh.clip.left, fresh.clip.top,   fresh.clip.right,  fresh.clip.bottom,
                          fresh.pen.x,     fresh.pen.y,      fresh.face,        fresh.align_x,
                          fresh.align_y};
  for (size_t i = 0; i < std::size(got); ++i) EXPECT_EQ(got[i], want[i]) << "field " << i;
  EXPECT_EQ(std::vector<uint8_t>(KitPatternRows(8), KitPatternRows(8) + 8), rows);
  EXPECT_EQ(KitFontHeight(), builtin_height);
  // Loading a font and a fallback made the euro drawable, and KitReset must remove both of them.
  EXPECT_FALSE(euro_found()) << "neither the font nor the fallback is left";
  EXPECT_EQ(KitWaitedMs(), 0);
  // The same image is taken again after a reset, not mistaken for the one already open.
  EXPECT_EQ(KitSetFont(font.data(), uint32_t(font.size())), 1);
  EXPECT_NE(KitFontHeight(), builtin_height);
}

/*
 * Tests gRECT geometry: moving a rectangle in corner or size form, overlap and point tests,
 * cutting a hole into pieces, intersection, span, centring and growing or shrinking.
 */
#include "qor/core/rect.h"

#include <gtest/gtest.h>

using namespace qor;

TEST(Rect, TranslateResolvesSizeForm) {
  // Offset moves only the first corner here, while Translate reads a negative second corner as a
  // size, so -100 wide from 15 ends at 115.
  gRECT r{10, 40, -100, -32};
  r.Offset(3, 3);
  EXPECT_EQ(r, (gRECT{13, 43, -100, -32}));
  gRECT s{10, 40, -100, -32};
  s.Translate(5, 5);
  EXPECT_EQ(s, (gRECT{15, 45, 115, 77}));
  gRECT t{1, 2, 3, 4};
  t.Translate(5, 5);
  EXPECT_EQ(t, (gRECT{6, 7, 8, 9}));
}

TEST(Rect, OverlapsAndContains) {
  struct Case {
    gRECT a, b;
    int16_t want;
  };
  // Rectangles sharing only an edge, such as right 10 against left 10, do not overlap; full
  // containment counts either way round.
  const Case cases[] = {
      {{0, 0, 10, 10}, {10, 0, 20, 10}, 0}, {{0, 0, 10, 10}, {9, 0, 20, 10}, 1},
      {{0, 0, 10, 10}, {2, 2, 5, 5}, 1},    {{2, 2, 5, 5}, {0, 0, 10, 10}, 1},
      {{0, 0, 10, 10}, {0, 10, 10, 20}, 0}, {{0, 0, 10, 10}, {20, 20, 30, 30}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.a.Overlaps(c.b), c.want) << c.a << " vs " << c.b;
  gRECT r{0, 0, 10, 10};
  // A point on the right and bottom edges counts as inside, unlike the shared edges that Overlaps
  // rejects.
  EXPECT_EQ(r.Contains(10, 10), 1);
  EXPECT_EQ(r.Contains(11, 10), 0);
  EXPECT_EQ(r.Contains(-1, 0), 0);
}

TEST(Rect, SubtractGivesPiecesInOrder) {
  gRECT out[4];
  // Pieces come left at full height, then top, right at full height, then bottom between the
  // hole's sides.
  ASSERT_EQ(gRECT::Subtract({0, 0, 100, 100}, {20, 20, 50, 50}, out), 4);
  EXPECT_EQ(out[0], (gRECT{0, 0, 20, 100}));
  EXPECT_EQ(out[1], (gRECT{20, 0, 100, 20}));
  EXPECT_EQ(out[2], (gRECT{50, 20, 100, 100}));
  EXPECT_EQ(out[3], (gRECT{20, 50, 50, 100}));
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(out[i].Overlaps({20, 20, 50, 50}));
  EXPECT_EQ(gRECT::Subtract({0, 0, 100, 100}, {0, 0, 100, 100}, out), 0);
  ASSERT_EQ(gRECT::Subtract({0, 0, 10, 10}, {20, 20, 30, 30}, out), 1);
  EXPECT_EQ(out[0], (gRECT{0, 0, 10, 10}));
}

TEST(Rect, IntersectAndCentre) {
  // Disjoint inputs give an empty result whose right equals its left.
  EXPECT_EQ(gRECT::Intersect({0, 0, 10, 10}, {20, 0, 30, 10}), (gRECT{0, 0, 0, 10}));
  EXPECT_EQ(gRECT::Intersect({0, 0, 10, 10}, {5, 5, 30, 30}), (gRECT{5, 5, 10, 10}));
  EXPECT_EQ(gRECT::Span({0, 5, 10, 10}, {-3, 7, 4, 30}), (gRECT{-3, 5, 10, 30}));
  gRECT c{};
  // 639 minus 10 halves to 314, so the result spans 314 to 324.
  EXPECT_EQ(c.Centre({0, 0, 639, 479}, 10, 10), (gRECT{314, 234, 324, 244}));
  // An odd negative difference halves toward zero.
  EXPECT_EQ(c.Centre({0, 0, 5, 5}, 10, 10), (gRECT{-2, -2, 8, 8}));
  EXPECT_EQ(gRECT::FromCorners(5, 1, 2, 9), (gRECT{2, 1, 5, 9}));
  gRECT base{1, 2, 3, 4};
  EXPECT_EQ(base.Inflate(1), (gRECT{0, 1, 4, 5}));
  EXPECT_EQ(base.Inset(1), (gRECT{2, 3, 2, 3}));
  EXPECT_EQ(base, (gRECT{1, 2, 3, 4}));
}

// STARFIELD: its measures, the random numbers, the star arithmetic, and what a showing leaves on
// the real display: a black screen with nothing white but the stars, which keep their number and
// stay on the screen.

#include "qor/saver/starfield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/platform/host.h"
#include "tests/support/display_fixture.h"

using namespace qor;

namespace {

SCHEME star_schemes[] = {
    {1, 15, 8, 15, 0, 0, 24},  // a desktop with white in its pattern, for the stars to cover
    {0, 0, 0, 0, 0, 0, 0},
};

class StarfieldTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    kernel->schemes = star_schemes;
    auto* desktop = new WINDOW;
    desktop->flags = WF_BACKGROUND | OF_AUTO_DELETE | WF_OPAQUE;
    desktop->scheme = kernel->GetScheme(1);
    kernel->OpenWindow(desktop);
  }
  // Opens a star field the way the screen saver does: attached, drawn, then activated.
  STARFIELD* Show(int16_t count, int16_t trail) {
    auto* field = new STARFIELD(count, trail);
    field->flags &= uint16_t(~OF_AUTO_DELETE);  // kept over closing, as the saver keeps it
    kernel->OpenWindow(field);
    return field;
  }
  void Step(STARFIELD* field) {
    EVENT step;
    step.code = EV_SAVER_STEP;
    field->HandleEvent(step);
  }
  int CountWhite() const { return Count(15); }
  // Pixels other than black that no star of the field covers.
  static bool Covers(const STARFIELD::STAR& s, int x, int y) {
    if (x == s.x && y == s.y) return true;
    if (s.size > 1 && x == s.x + 1 && y == s.y) return true;
    if (s.size > 2 && x == s.x && y == s.y + 1) return true;
    return s.size > 3 && x == s.x + 1 && y == s.y + 1;
  }
  int Strays(const STARFIELD* field) const {
    int strays = 0;
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) {
        const uint8_t p = surface.PixelAt(x, y);
        if (p == 0) continue;
        bool covered = false;
        for (int16_t j = 0; j < field->star_count && !covered; ++j)
          covered = p == 15 && Covers(field->stars[j], x, y);
        strays += !covered;
      }
    }
    return strays;
  }
};

TEST_F(StarfieldTest, MeasuresComeFromTheDisplay) {
  STARFIELD field(50, 25);
  EXPECT_EQ(field.rect, (gRECT{0, 0, 640, 480}));
  EXPECT_EQ(field.max_x, 639);
  EXPECT_EQ(field.max_y, 479);
  EXPECT_EQ(field.centre_x, 319);
  EXPECT_EQ(field.centre_y, 239);
  EXPECT_EQ(field.size_width, 639);
  EXPECT_EQ(field.spread, 319);
  EXPECT_EQ(field.size_scale, 10);
  EXPECT_EQ(field.accel, 15.0);
  EXPECT_EQ(field.min_speed, 0.5);
  EXPECT_EQ(field.star_count, 50);
  EXPECT_EQ(field.trail_steps, 25);
  EXPECT_EQ(field.stars, nullptr);
  EXPECT_DOUBLE_EQ(DEG_TO_RAD, 0.017444444444444446);
}

TEST(StarRandom, RangeAndRepeatability) {
  for (int16_t n :
       {int16_t(1), int16_t(2), int16_t(7), int16_t(319), int16_t(360), int16_t(32767)}) {
    SeedRandom(12345);
    int16_t low = n, high = -1;
    for (int i = 0; i < 20000; ++i) {
      const int16_t r = Random(n);
      ASSERT_GE(r, 0) << n;
      ASSERT_LT(r, n) << n;
      low = std::min(low, r);
      high = std::max(high, r);
    }
    // Spread over the whole range, not stuck in part of it.
    if (n <= 360) {
      EXPECT_EQ(low, 0) << n;
      EXPECT_EQ(high, n - 1) << n;
    }
  }
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-3), 0);
  std::vector<int16_t> a, b;
  SeedRandom(77);
  for (int i = 0; i < 10; ++i) a.push_back(Random(1000));
  SeedRandom(77);
  for (int i = 0; i < 10; ++i) b.push_back(Random(1000));
  EXPECT_EQ(a, b);
}

TEST_F(StarfieldTest, StarArithmetic) {
  STARFIELD field(1, 0);
  // Own speed: travelled += (15 - 15 * base / 319) * travelled / 639 + 0.5; then the size.
  const struct {
    int16_t base;
    double travelled, step;
    double want;
    int16_t size;
  } moves[] = {
      {0, 0.0, 0, 0.5, 0},
      {0, 100.0, 0, 100.0 + 15.0 * 100.0 / 639 + 0.5, 1},
      {319, 100.0, 0, 100.5, 1},  // a star from the edge of the spread: the minimum speed
      {100, 300.0, 0, 300.0 + (15.0 - 15.0 * 100 / 319) * 300.0 / 639 + 0.5, 4},
      {50, 10.0, 4, 14.0, 0},
      {50, 124.0, 4, 128.0, 2},
  };
  for (const auto& m : moves) {
    STARFIELD::STAR s;
    s.base = m.base;
    s.travelled = m.travelled;
    s.sin_a = 0;
    s.cos_a = 1;
    field.AdvanceStar(s, int16_t(m.step));
    EXPECT_DOUBLE_EQ(s.travelled, m.want) << m.base << " " << m.travelled;
    EXPECT_EQ(s.size, m.size) << m.base << " " << m.travelled;
    EXPECT_EQ(s.x, 319);
    EXPECT_EQ(s.y, int16_t(239 + int(m.base + m.want)));
  }
  // Positions are truncated toward zero, on both sides of the centre.
  const struct {
    double sin_a, cos_a;
    int16_t base;
    double travelled;
    int16_t x, y;
  } places[] = {
      {0.5, -0.5, 3, 0.0, 320, 238},  // +1.5 -> 1, -1.5 -> -1
      {-0.5, 0.5, 3, 0.0, 318, 240},
      {-0.99, 0.0, 0, 400.0, int16_t(319 - 396), 239},
  };
  for (const auto& p : places) {
    STARFIELD::STAR s;
    s.sin_a = p.sin_a;
    s.cos_a = p.cos_a;
    s.base = p.base;
    s.travelled = p.travelled;
    field.PlaceStar(s);
    EXPECT_EQ(s.x, p.x) << p.sin_a;
    EXPECT_EQ(s.y, p.y) << p.cos_a;
  }
  // Off the screen strictly outside 0..max on either axis.
  const struct {
    int16_t x, y;
    bool off;
  } edges[] = {{0, 0, false},   {639, 479, false}, {-1, 10, true},
               {640, 10, true}, {10, -1, true},    {10, 480, true}};
  for (const auto& e : edges) {
    STARFIELD::STAR s;
    s.x = e.x;
    s.y = e.y;
    EXPECT_EQ(field.OffScreen(s), e.off) << e.x << "," << e.y;
  }
  // A fresh star starts within the spread, in a whole-degree direction, not yet moved.
  SeedRandom(5);
  for (int i = 0; i < 200; ++i) {
    STARFIELD::STAR s;
    s.travelled = 50;
    s.size = 3;
    field.ResetStar(s);
    EXPECT_GE(s.base, 0);
    EXPECT_LT(s.base, 319);
    EXPECT_EQ(s.travelled, 0);
    EXPECT_EQ(s.size, 0);
    double radians = std::atan2(s.sin_a, s.cos_a);
    if (radians < 0) radians += 2 * M_PI;
    const double degrees = radians / DEG_TO_RAD;
    EXPECT_NEAR(degrees, std::round(degrees), 1e-6);
    EXPECT_LT(degrees, 359.5);
  }
}

// A star grows from one pixel to a 2 x 2 block.
TEST_F(StarfieldTest, StarSizes) {
  STARFIELD field(1, 0);
  const struct {
    int16_t size;
    int pixels;
  } sizes[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 4}};
  const auto black = [] {
    // Drawing a pixel sets the pen's colour, so the pen is set for every wipe.
    the_display->SetPen(PATTERN_SOLID, 0, 0, nullptr);
    the_display->FillRect(the_display->screen, nullptr);
  };
  for (const auto& c : sizes) {
    black();
    STARFIELD::STAR s;
    s.x = 100;
    s.y = 50;
    s.size = c.size;
    field.DrawStar(s, 15);
    EXPECT_EQ(CountWhite(), c.pixels) << c.size;
  }
  // At the very edge the parts beyond the screen are simply not drawn.
  black();
  STARFIELD::STAR corner;
  corner.x = 639;
  corner.y = 479;
  corner.size = 4;
  field.DrawStar(corner, 15);
  EXPECT_EQ(CountWhite(), 1);
}

// After the opening streak and through many steps: black everywhere but under the stars, their
// number unchanged, and stars that left the screen come back near the middle.
TEST_F(StarfieldTest, ShowingLeavesOnlyTheStars) {
  const auto desktop = Snapshot();
  STARFIELD* field = Show(50, 25);
  ASSERT_NE(field->stars, nullptr);
  EXPECT_EQ(Strays(field), 0);
  EXPECT_GT(CountWhite(), 25);
  int restarts = 0;
  for (int step = 1; step <= 1500; ++step) {
    std::vector<double> before;
    for (int16_t j = 0; j < field->star_count; ++j) before.push_back(field->stars[j].travelled);
    Step(field);
    for (int16_t j = 0; j < field->star_count; ++j) {
      const STARFIELD::STAR& s = field->stars[j];
      if (s.travelled < before[size_t(j)]) {
        ++restarts;
        EXPECT_EQ(s.travelled, 0);
        EXPECT_LT(std::abs(s.x - 319), 319) << step;
      }
    }
    if (step % 250 == 0) {
      EXPECT_EQ(Strays(field), 0) << step;
      EXPECT_LE(CountWhite(), 4 * 50) << step;
    }
  }
  EXPECT_GT(restarts, 50);
  EXPECT_EQ(field->star_count, 50);
  kernel->CloseWindow(field);
  EXPECT_EQ(field->stars, nullptr);
  EXPECT_EQ(Snapshot(), desktop);
  delete field;
}

// The streak is painted and wiped within the activation: nothing of it stays. Without a streak
// only the stars appear.
TEST_F(StarfieldTest, StreakLeavesNothingBehind) {
  for (int16_t trail : {int16_t(0), int16_t(1), int16_t(25), int16_t(200)}) {
    STARFIELD* field = Show(50, trail);
    EXPECT_EQ(Strays(field), 0) << trail;
    EXPECT_GT(CountWhite(), 0) << trail;
    kernel->CloseWindow(field);
    delete field;
  }
}

// Every showing starts from the time of day: the same time gives the same sky, another time
// another one.
TEST_F(StarfieldTest, EachShowingStartsFromTheTimeOfDay) {
  STARFIELD* field = Show(50, 25);
  const auto first = Snapshot();
  kernel->CloseWindow(field);
  kernel->OpenWindow(field);
  EXPECT_EQ(Snapshot(), first);
  kernel->CloseWindow(field);
  HostAdvanceTicks(1);
  kernel->OpenWindow(field);
  EXPECT_NE(Snapshot(), first);
  kernel->CloseWindow(field);
  delete field;
}

// No stars at all (none asked for): the screen is black and steps do nothing.
TEST_F(StarfieldTest, WithoutStarsTheScreenStaysBlack) {
  for (int16_t count : {int16_t(0), int16_t(-4)}) {
    STARFIELD* field = Show(count, 25);
    EXPECT_EQ(field->stars, nullptr);
    Step(field);
    EXPECT_EQ(CountWhite(), 0);
    EXPECT_EQ(Strays(field), 0);
    kernel->CloseWindow(field);
    delete field;
  }
}

}  // namespace

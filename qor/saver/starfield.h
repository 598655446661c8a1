#pragma once
// STARFIELD: the demonstration's saver window. Stars stream out of the middle of a black screen,
// growing from one pixel to a 2 x 2 block as they move outward and starting again near the
// middle, in a new direction, when they leave the screen. Each showing opens with a streak: every
// star's path is painted ahead of it and wiped away from the inner end.

#include <cstdint>

#include "qor/window/window.h"

namespace qor {

// Radians of one whole degree, the way the stars' directions were always computed.
constexpr double DEG_TO_RAD = 3.14 / 180;

// 0 .. n - 1 from the demonstration's pseudo-random generator (0 for n below 1).
int16_t Random(int16_t n);
// Starts the generator's sequence again from a seed.
void SeedRandom(uint32_t seed);

class STARFIELD : public WINDOW {
 public:
  struct STAR {
    int16_t x = 0, y = 0;  // screen position
    int16_t size = 0;      // 0 to 1: one pixel; 2, 3, 4 and more: up to a 2 x 2 block
    int16_t base = 0;      // start distance from the centre
    double sin_a = 0, cos_a = 0;
    double travelled = 0;  // distance moved so far
  };

  // Covers the display's screen; the measures come from the display.
  STARFIELD(int16_t count, int16_t trail_steps);
  ~STARFIELD() override;
  STARFIELD(const STARFIELD&) = delete;
  STARFIELD& operator=(const STARFIELD&) = delete;

  int16_t HandleEvent(EVENT& event) override;
  // The whole screen black.
  void Draw() override;

  const char* ClassName() const override { return "STARFIELD"; }

  STAR* stars = nullptr;  // star_count records while the window is open
  int16_t star_count;
  int16_t trail_steps;  // steps of the opening streak; 0: no streak
  int16_t centre_x = 0, centre_y = 0;
  int16_t size_scale = 10;
  int16_t size_width = 0;
  int16_t spread = 0;  // start distances are 0 .. spread - 1
  int16_t max_x = 0, max_y = 0;
  double accel = 15.0;
  double min_speed = 0.5;

  void ResetStar(STAR& s) const;
  void PlaceStar(STAR& s) const;
  // Step 0: the star's own speed, faster for stars that start near the centre; otherwise
  // `step` units further.
  void AdvanceStar(STAR& s, int16_t step) const;
  void DrawStar(const STAR& s, int16_t color) const;
  bool OffScreen(const STAR& s) const;

 private:
  void Streak();
  void Step();
};

}  // namespace qor

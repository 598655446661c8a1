#include "qor/saver/starfield.h"

#include <cmath>
#include <new>

#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"

namespace qor {

namespace {

constexpr int16_t STAR_WHITE = 15;
constexpr int16_t STAR_BLACK = 0;
constexpr int16_t STREAK_STEP = 4;

// The classic portable generator of the C library's examples: 15 bits out of a 32-bit state.
uint32_t random_state = 1;

int16_t NextRandom() {
  random_state = random_state * 1103515245u + 12345u;
  return int16_t((random_state >> 16) & 0x7FFF);
}

// A coordinate as the star's position keeps it: truncated toward zero, held inside 16 bits
// (anything that far out is off the screen anyway).
int16_t ToCoordinate(double v) {
  if (!(v > -30000.0)) return -30000;
  if (v > 30000.0) return 30000;
  return int16_t(v);
}

}  // namespace

int16_t Random(int16_t n) {
  if (n < 1) return 0;
  // r * n stays below 2^15 * 2^15: 32 bits are enough.
  return int16_t(int32_t(NextRandom()) * n / 32768);
}

void SeedRandom(uint32_t seed) {
  random_state = seed;
}

STARFIELD::STARFIELD(int16_t count, int16_t trail_steps)
    : star_count(count), trail_steps(trail_steps) {
  if (the_display) {
    max_x = the_display->max_x;
    max_y = the_display->max_y;
    rect = the_display->screen;
  }
  centre_x = int16_t(max_x / 2);
  centre_y = int16_t(max_y / 2);
  size_width = max_x;
  spread = int16_t(max_x / 2);
}

STARFIELD::~STARFIELD() {
  delete[] stars;
}

void STARFIELD::ResetStar(STAR& s) const {
  const double angle = Random(360) * DEG_TO_RAD;
  s.sin_a = std::sin(angle);
  s.cos_a = std::cos(angle);
  s.base = Random(spread);
  s.size = 0;
  s.travelled = 0;
  PlaceStar(s);
}

void STARFIELD::PlaceStar(STAR& s) const {
  const double r = s.base + s.travelled;
  s.x = int16_t(ToCoordinate(r * s.sin_a) + centre_x);
  s.y = int16_t(ToCoordinate(r * s.cos_a) + centre_y);
}

void STARFIELD::AdvanceStar(STAR& s, int16_t step) const {
  if (step == 0) {
    // A screen too small to have a spread or a width leaves every star at the minimum speed.
    const double near = spread > 0 ? accel - accel * s.base / spread : 0.0;
    const double width = size_width > 0 ? double(size_width) : 1.0;
    s.travelled += near * s.travelled / width + min_speed;
  } else {
    s.travelled += step;
  }
  const double width = size_width > 0 ? double(size_width) : 1.0;
  s.size = ToCoordinate(s.travelled * size_scale / width);
  PlaceStar(s);
}

void STARFIELD::DrawStar(const STAR& s, int16_t color) const {
  the_display->PutPixel(s.x, s.y, color);
  if (s.size > 1) the_display->PutPixel(int16_t(s.x + 1), s.y, color);
  if (s.size > 2) the_display->PutPixel(s.x, int16_t(s.y + 1), color);
  if (s.size > 3) the_display->PutPixel(int16_t(s.x + 1), int16_t(s.y + 1), color);
}

bool STARFIELD::OffScreen(const STAR& s) const {
  return s.x < 0 || s.x > max_x || s.y < 0 || s.y > max_y;
}

void STARFIELD::Draw() {
  if (!the_display) return;
  the_display->SetPen(PATTERN_SOLID, 0, 0, nullptr);
  the_display->FillRect(the_display->screen, nullptr);
}

// Each star's path is first painted ahead of it in white dots four units apart, then wiped from
// the inner end while the star itself starts moving.
void STARFIELD::Streak() {
  STAR* trail = trail_steps > 0 ? new (std::nothrow) STAR[star_count] : nullptr;
  for (int16_t j = 0; j < star_count; ++j) {
    ResetStar(stars[j]);
    DrawStar(stars[j], STAR_WHITE);
  }
  if (!trail) return;
  for (int16_t j = 0; j < star_count; ++j) trail[j] = stars[j];
  for (int16_t round = 0; round < trail_steps; ++round) {
    for (int16_t j = 0; j < star_count; ++j) {
      DrawStar(trail[j], STAR_WHITE);
      AdvanceStar(trail[j], STREAK_STEP);
    }
  }
  for (int16_t j = 0; j < star_count; ++j) trail[j] = stars[j];
  for (int16_t round = 0; round < trail_steps; ++round) {
    for (int16_t j = 0; j < star_count; ++j) {
      DrawStar(trail[j], STAR_BLACK);
      AdvanceStar(trail[j], STREAK_STEP);
      DrawStar(stars[j], STAR_BLACK);
      AdvanceStar(stars[j], 0);
      if (OffScreen(stars[j])) ResetStar(stars[j]);
      DrawStar(stars[j], STAR_WHITE);
    }
  }
  delete[] trail;
}

void STARFIELD::Step() {
  for (int16_t j = 0; j < star_count; ++j) {
    STAR& s = stars[j];
    DrawStar(s, STAR_BLACK);
    AdvanceStar(s, 0);
    if (OffScreen(s)) ResetStar(s);
    DrawStar(s, STAR_WHITE);
  }
}

int16_t STARFIELD::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH: {
      // Fresh stars for every showing, from a sequence that starts at the time of day.
      delete[] stars;
      stars = star_count > 0 ? new (std::nothrow) STAR[star_count] : nullptr;
      SeedRandom(uint32_t(HostTicks()));
      break;
    }
    case EV_ACTIVATE:
      if (stars && the_display) Streak();
      break;
    case EV_SAVER_STEP:
      if (stars && the_display) Step();
      break;
    case EV_DETACH:
      delete[] stars;
      stars = nullptr;
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qor

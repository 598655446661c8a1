#include "qor/kit/kit_state.h"

#include "qor/kit/kit.h"
#include "qor/kit/kit_internal.h"

namespace qor {

using namespace kit_internal;

namespace {

// Patterns 0 to 31, eight rows each, most significant bit leftmost. 0 and 1 are plain; the
// low textures are the ones the library's schemes name (3 window backgrounds, 4 text areas,
// 24 the desktop); the rest give the pattern chooser a useful range.
constexpr uint8_t DEFAULT_PATTERNS[KIT_PATTERN_COUNT][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 0 background
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 1 solid
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // 2 half tone
    {0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF, 0x77},  // 3 fine grain
    {0xFF, 0xF7, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF},  // 4 paper
    {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00},  // 5 horizontal lines
    {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA},  // 6 vertical lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // 7 rising diagonals
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // 8 falling diagonals
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // 9 grid
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // 10 diagonal grid
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // 11 quarter tone
    {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF},  // 12 three-quarter tone
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // 13 sparse dots
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},  // 14 bricks
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // 15 wide horizontal lines
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},  // 16 wide vertical lines
    {0x0F, 0x1E, 0x3C, 0x78, 0xF0, 0xE1, 0xC3, 0x87},  // 17 wide rising diagonals
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // 18 wide falling diagonals
    {0x10, 0x28, 0x44, 0x82, 0x44, 0x28, 0x10, 0x00},  // 19 diamonds
    {0x80, 0x41, 0x22, 0x1C, 0x08, 0x14, 0x22, 0xC1},  // 20 scales
    {0xF8, 0x74, 0x22, 0x47, 0x8F, 0x17, 0x22, 0x71},  // 21 weave
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},  // 22 wide grid
    {0x00, 0x18, 0x3C, 0x7E, 0x7E, 0x3C, 0x18, 0x00},  // 23 large dots
    {0xEE, 0xDD, 0xFF, 0xFF, 0x77, 0xBB, 0xFF, 0xFF},  // 24 desktop: herringbone
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},  // 25 fine rising diagonals
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},  // 26 fine falling diagonals
    {0xFF, 0x81, 0xBD, 0xA5, 0xA5, 0xBD, 0x81, 0xFF},  // 27 squares
    {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00},  // 28 light dots
    {0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF},  // 29 dense dots
    {0xC3, 0x66, 0x3C, 0x18, 0xC3, 0x66, 0x3C, 0x18},  // 30 chevrons
    {0x18, 0x18, 0xFF, 0x18, 0x18, 0x00, 0x00, 0x00},  // 31 crosses
};

KIT_GLOBALS globals;

}  // namespace

namespace kit_internal {

KIT_GLOBALS& KitGlobals() {
  return globals;
}

void EnsurePatterns(KIT_GLOBALS& g) {
  if (g.patterns_ready) return;
  std::memcpy(g.patterns, DEFAULT_PATTERNS, sizeof g.patterns);
  g.patterns_ready = true;
}

}  // namespace kit_internal

// ---- Start, limits, waits -------------------------------------------------------------------

void KitReset() {
  globals = KIT_GLOBALS{};
}

void KitResetState() {
  KIT_GLOBALS& g = globals;
  g.state = KIT_STATE{};
  g.patterns_ready = false;
  EnsurePatterns(g);
  g.font.UseBuiltIn();
  g.font_size = 0;
  g.fallback_count = 0;
}

const KIT_STATE& KitState() {
  return globals.state;
}

void KitSetDisplay(int16_t page) {
  // Our surface has one page and no text mode: entering graphics shows it whole again.
  if (page == KIT_GRAPHICS_PAGE0 && kit_surface) kit_surface->MarkAllDirty();
}

KIT_BOX KitScreenLimits() {
  if (!kit_surface) return {};
  return {0, 0, kit_surface->Width(), kit_surface->Height()};
}

int16_t KitMaxColor() {
  return KIT_MAX_COLOR;
}

void KitAspect(int16_t& x, int16_t& y) {
  // Square pixels at every size the surface offers.
  x = 100;
  y = 100;
}

void KitPresent() {
  if (kit_host) kit_host->Present();
}

void KitWait(int ms) {
  if (!kit_host || ms <= 0) return;
  globals.waited_ms += ms;
  kit_host->Wait(ms);
}

int64_t KitWaitedMs() {
  return globals.waited_ms;
}

// ---- State -----------------------------------------------------------------------------------

void KitPenColor(int16_t color) {
  globals.state.pen_color = uint8_t(color & KIT_MAX_COLOR);
}
void KitBackColor(int16_t color) {
  globals.state.back_color = uint8_t(color & KIT_MAX_COLOR);
}

void KitPenPattern(int16_t pattern) {
  if (pattern >= 0 && pattern < KIT_PATTERN_COUNT) globals.state.pen_pattern = pattern;
}

void KitBackPattern(int16_t pattern) {
  if (pattern >= 0 && pattern < KIT_PATTERN_COUNT) globals.state.back_pattern = pattern;
}

void KitDefinePattern(int16_t pattern, const uint8_t* rows) {
  if (!rows || pattern < KIT_FIRST_USER_PATTERN || pattern >= KIT_PATTERN_COUNT) return;
  EnsurePatterns(globals);
  std::memcpy(globals.patterns[pattern], rows, 8);
}

const uint8_t* KitPatternRows(int16_t pattern) {
  EnsurePatterns(globals);
  if (pattern < 0 || pattern >= KIT_PATTERN_COUNT) pattern = KIT_PATTERN_SOLID;
  return globals.patterns[pattern];
}

int16_t KitRasterOp(int16_t op) {
  int16_t previous = globals.state.raster_op;
  if (op == KIT_OP_REPLACE || op == KIT_OP_XOR || op == KIT_OP_TRANSPARENT)
    globals.state.raster_op = op;
  return previous;
}

void KitPenDash(int16_t dash) {
  if (dash >= 0 && dash < KIT_DASH_COUNT) globals.state.dash = dash;
}

void KitPenSize(int16_t width, int16_t height) {
  globals.state.pen_width = std::clamp<int16_t>(width, 1, KIT_MAX_PEN);
  globals.state.pen_height = std::clamp<int16_t>(height, 1, KIT_MAX_PEN);
}

void KitClipRect(const KIT_BOX& box) {
  globals.state.clip = box;
}

}  // namespace qor

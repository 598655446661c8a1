/*
 * Compares the live screen with a fresh full repaint made in a copy of the process. CheckRepaint
 * sizes a buffer from the kit surface and has HostRunInCopy fill it by running RepaintEverything
 * there. It then walks both images row by row, counting differing pixels, their bounds and the
 * first few. Describe turns the report into one line.
 */
#include "qor/app/repaint_check.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "qor/platform/png.h"

#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/platform/isolate.h"
#include "qor/window/window.h"

namespace qor {

namespace {

// Caps report.first; further differences are only counted.
constexpr size_t FIRST_PIXELS = 8;

// Runs in the copy: every window is clipped only to its own rectangle, the caret is off, and
// the stack is painted bottom first onto the copy's surface, which is then handed back.
void RepaintEverything(uint8_t* out) {
  KERNEL& k = *the_kernel;
  DISPLAY_DEVICE& d = *the_display;
  d.mouse = nullptr;
  while (d.clip_stack.Count()) d.PopClip();
  k.caret_on = k.caret_drawn = 0;
  const gRECT screen = d.screen;
  for (int16_t i = 0; i < k.windows.Count(); ++i) {
    WINDOW* w = k.windows.At(i);
    // Each window's regions become its whole rectangle, so visible-region clipping plays no part;
    // the PushClip below limits each window to its own area.
    w->regions.Clear();
    w->regions.Append(w->rect);
  }
  k.RedrawArea(&screen, nullptr, 0, DEPTH_ALL);
  for (int16_t i = 0; i < k.windows.Count(); ++i) {
    WINDOW* w = k.windows.At(i);
    const gRECT area = gRECT::Intersect(w->rect, screen);
    if (area.Width() <= 0 || area.Height() <= 0) continue;
    d.PushClip(area);
    EVENT redraw;
    redraw.code = EV_REDRAW;
    redraw.rect = area;
    w->HandleEvent(redraw);
    d.PopClip();
  }
  if (k.drag_outline_drawn) d.DrawFocusFrame(k.drag_rect, 1);
  if (const char* debug = std::getenv("QOR_REPAINT_PNG")) WriteSurfacePng(*kit_surface, debug);
  const size_t width = size_t(kit_surface->Width());
  // Rows are packed `width` bytes apart, the layout CheckRepaint indexes `fresh` by.
  for (int16_t y = 0; y < kit_surface->Height(); ++y)
    std::memcpy(out + size_t(y) * width, kit_surface->Row(y), width);
}

}  // namespace

REPAINT_REPORT CheckRepaint() {
  REPAINT_REPORT report;
  if (!the_kernel || !the_display || !kit_surface) return report;
  const int16_t width = kit_surface->Width(), height = kit_surface->Height();
  std::vector<uint8_t> fresh(size_t(width) * size_t(height));
  // Without a copy, `checked` stays false and nothing is compared.
  if (!HostRunInCopy(RepaintEverything, fresh.data(), fresh.size())) return report;
  report.checked = true;
  const KERNEL& k = *the_kernel;
  // Where the caret is drawn the screen shows it; a repaint shows what lies under it.
  const bool caret = k.caret_on && k.caret_drawn;
  int16_t left = width, top = height, right = 0, bottom = 0;
  for (int16_t y = 0; y < height; ++y) {
    const uint8_t* row = kit_surface->Row(y);
    const uint8_t* want = fresh.data() + size_t(y) * size_t(width);
    // Identical rows are skipped with one memcmp; only differing rows are scanned pixel by pixel.
    if (std::memcmp(row, want, size_t(width)) == 0) continue;
    for (int16_t x = 0; x < width; ++x) {
      // The extra tests keep x below right and y below bottom, so pixels on the caret rectangle's
      // right and bottom edges are still compared.
      if (row[x] == want[x] || (caret && k.caret_rect.Contains(x, y) && x < k.caret_rect.right &&
                                y < k.caret_rect.bottom))
        continue;
      ++report.differing;
      if (report.first.size() < FIRST_PIXELS) report.first.push_back({x, y, row[x], want[x]});
      left = std::min(left, x);
      top = std::min(top, y);
      // Right and bottom are one past the last differing pixel: a lone difference at 3,5 gives
      // bounds 3,5,4,6.
      right = std::max(right, int16_t(x + 1));
      bottom = std::max(bottom, int16_t(y + 1));
    }
  }
  // Bounds stay 0,0,0,0 when nothing differs, since left and top start at width and height.
  if (report.differing) report.bounds = {left, top, right, bottom};
  return report;
}

std::string REPAINT_REPORT::Describe() const {
  if (!differing) return "";
  const gRECT& b = bounds;
  std::string text = std::to_string(differing) + " pixels differ within " + std::to_string(b.left) +
                     "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," +
                     std::to_string(b.bottom) + "; first at";
  for (size_t i = 0; i < first.size(); ++i) {
    const REPAINT_PIXEL& p = first[i];
    // Entries after the first get a leading comma, e.g. " 3,5 screen 7 repaint 0, 4,5 screen 7
    // repaint 0".
    text += std::string(i ? "," : "") + " " + std::to_string(p.x) + "," + std::to_string(p.y) +
            " screen " + std::to_string(p.screen) + " repaint " + std::to_string(p.repaint);
  }
  return text;
}

}  // namespace qor

/*
 * Keeps a picture, a per-pixel paint count and a call log that tests read back, and clear between
 * phases with Reset. Pixel-writing operations go through Fill, Line or Outline, which end in Plot.
 * Plot only writes inside the screen and inside `limit`, the rectangle that Limit recomputes from
 * the top of the clip stack and, while InRegions runs, one of the window's regions. Each logged
 * line starts with the operation's name, which Calls matches.
 */
#pragma once
// RECORDING_DISPLAY: a display for tests. It keeps an 8-bit picture of the screen, counts how often
// every pixel was painted, and logs every call with its arguments, so a test can prove what was
// drawn and, as much, what was not.
//
// Fills, lines, bevels, icons and the focus frame write real pixels under the clip stack and the
// window regions, as the display contracts say; text, ellipses, polygon fills and the zoom are
// logged only. Pixels moved by ScrollRect or restored by WriteImage are not counted as painted.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qor/kit/utf8.h"
#include "qor/display/display_device.h"
#include "qor/window/window.h"

using namespace qor;

class RECORDING_DISPLAY : public DISPLAY_DEVICE {
 public:
  // The pattern, line and raster constants are the values this display reports. `screen` spans the
  // whole picture, and its right edge is also the row stride used by Index.
  explicit RECORDING_DISPLAY(int16_t width = 640, int16_t height = 480)
      : pixels(size_t(width) * height, 0), paints(size_t(width) * height, 0) {
    PATTERN_SOLID = 1;
    LINE_SOLID = 0;
    LINE_DOTTED = 4;
    LINE_THIN = 0;
    LINE_THICK = 3;
    RASTER_REPLACE = 0;
    RASTER_XOR = 2;
    ready = 1;
    max_x = int16_t(width - 1);
    max_y = int16_t(height - 1);
    color_count = 16;
    default_char_width = default_char_height = 8;
    current_font = -1;
    char_width = char_height = 8;
    screen = {0, 0, width, height};
    aspect = 1.0;
  }

  // --- what tests read ---
  std::vector<uint8_t> pixels;   // colour index per pixel
  // Only replace-mode Plot increments a count, so exclusive-or drawing leaves the counts
  // unchanged.
  std::vector<uint32_t> paints;  // times each pixel was painted since the last Reset
  std::vector<std::string> log;  // one line per call, e.g. "FillRect 0,0,10,10"

  uint8_t PixelAt(int16_t x, int16_t y) const { return pixels[Index(x, y)]; }
  uint32_t PaintsAt(int16_t x, int16_t y) const { return paints[Index(x, y)]; }
  // Pixels painted at least once inside `area` (all of the screen by default).
  int32_t PaintedIn(const gRECT& area) const {
    int32_t n = 0;
    // Clamping to the screen keeps an area larger than the picture from indexing outside the
    // vectors.
    const gRECT a = gRECT::Intersect(area, screen);
    for (int16_t y = a.top; y < a.bottom; ++y)
      for (int16_t x = a.left; x < a.right; ++x) n += paints[Index(x, y)] ? 1 : 0;
    return n;
  }
  int32_t PaintedPixels() const { return PaintedIn(screen); }
  // Matches the whole first word, so Calls("FillRect") counts "FillRect 0,0,9,9" but not
  // "FillRectIn 0,0,9,9".
  int32_t Calls(const char* name) const {
    const size_t n = std::strlen(name);
    int32_t count = 0;
    for (const auto& line : log)
      if (line.compare(0, n, name) == 0 && (line.size() == n || line[n] == ' ')) ++count;
    return count;
  }
  // The picture is kept; only the counts and the log start over.
  void Reset() {
    std::fill(paints.begin(), paints.end(), 0);
    log.clear();
  }
  // Fills the picture without counting, to set a scene.
  void Clear(uint8_t colour) {
    std::fill(pixels.begin(), pixels.end(), colour);
    Reset();
  }
  // The innermost clip pushed, or the whole screen when no clip is pushed.
  gRECT CurrentClip() {
    return clip_stack.Count() ? clip_stack.At(clip_stack.Count() - 1) : screen;
  }

  // --- the display operations ---
  void SetColor(int16_t c) override {
    color = c;
    pen = c;
  }
  void SetBackColor(int16_t c) override { back = c; }
  void SetPen(int16_t pattern, int16_t c, int16_t back_color, const uint8_t*) override {
    pen = c;
    back = back_color;
  }
  // Returns the previous operation so a caller can put it back.
  int16_t SetRasterOp(int16_t op) override {
    const int16_t old = raster;
    raster = op;
    return old;
  }
  void SetLineStyle(int16_t dash, int16_t width, int16_t c) override {
    if (c >= 0) pen = c;
  }
  int16_t PutPixel(int16_t x, int16_t y, int16_t c) override {
    pen = c;
    // Plot checks the cached `limit`, so it is refreshed before plotting.
    Limit();
    Plot(x, y);
    return 1;
  }
  void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c) override {
    Log("DrawLine", gRECT{x1, y1, x2, y2});
    pen = c;
    Line(x1, y1, x2, y2);
  }
  void DrawLineIn(WINDOW* window, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                  int16_t c) override {
    Log("DrawLineIn", gRECT{x1, y1, x2, y2});
    pen = c;
    // The corners may come in any order; FromCorners gives the box that is tested against each
    // region.
    InRegions(window, gRECT::FromCorners(x1, y1, x2, y2), [&] { Line(x1, y1, x2, y2); });
  }
  void FrameRect(const gRECT& r, int16_t c, int16_t rounded) override {
    Log("FrameRect", r);
    pen = c;
    Outline(r);
  }
  void FrameEllipse(const gPOINT&, int16_t, int16_t, int16_t) override {
    log.push_back("FrameEllipse");
  }
  void FrameArc(const gPOINT&, int16_t, int16_t, int16_t, int16_t, int16_t) override {
    log.push_back("FrameArc");
  }
  // The modulo closes the outline from the last point back to the first. A count of 0 draws
  // nothing.
  void FramePolygon(const gPOINT* p, int16_t count, int16_t c) override {
    log.push_back("FramePolygon");
    pen = c;
    for (int16_t i = 0; i < count; ++i) {
      const gPOINT& a = p[i];
      const gPOINT& b = p[(i + 1) % count];
      Line(a.x, a.y, b.x, b.y);
    }
  }
  void FillRect(const gRECT& r, const SCHEME* s) override {
    Log("FillRect", r);
    // With no scheme the fill uses the current pen colour.
    Fill(r, s ? int16_t(s->fill) : pen);
  }
  void FillRectIn(WINDOW* window, const gRECT& r, const SCHEME* s) override {
    Log("FillRectIn", r);
    const int16_t c = s ? int16_t(s->fill) : pen;
    InRegions(window, r, [&] { Fill(r, c); });
  }
  void FillEllipse(const gPOINT&, int16_t, int16_t, const SCHEME*) override {
    log.push_back("FillEllipse");
  }
  void FillPolygon(const gPOINT*, int16_t, const SCHEME*) override { log.push_back("FillPolygon"); }
  void FillPie(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, const SCHEME*) override {
    log.push_back("FillPie");
  }
  void DrawBevel(const gRECT& r, const SCHEME* s, int16_t width, int16_t sunken) override {
    Log("DrawBevel", r);
    // Ring i is inset by i pixels. For {0,0,10,10} with width 2, the rings run along 0 and 9, then
    // 1 and 8. Raised bevels are light on the top and left and dark on the bottom and right;
    // sunken ones swap these. A scheme is required whenever width is above 0.
    for (int16_t i = 0; i < width; ++i) {
      const int16_t a = int16_t(sunken ? s->dark : s->light),
                    b = int16_t(sunken ? s->light : s->dark);
      const int16_t L = int16_t(r.left + i), T = int16_t(r.top + i);
      const int16_t R = int16_t(r.right - i - 1), B = int16_t(r.bottom - i - 1);
      pen = a;
      Line(L, T, R, T);
      Line(L, T, L, B);
      pen = b;
      Line(R, T, R, B);
      Line(L, B, R, B);
    }
  }
  void DrawDoubleBevel(const gRECT& r, const SCHEME*) override { Log("DrawDoubleBevel", r); }
  void DrawGroove(const gRECT& r, const SCHEME* s, int16_t) override {
    Log("DrawGroove", r);
    pen = int16_t(s->dark);
    Outline(r);
  }
  // Exclusive-or in colour 15: drawing the same frame twice restores the picture.
  void DrawFocusFrame(const gRECT& r, int16_t) override {
    Log("DrawFocusFrame", r);
    const int16_t old = raster;
    raster = RASTER_XOR;
    pen = 15;
    Outline(r);
    // Exclusive-or plots are not counted, so a focus frame adds nothing to `paints`.
    raster = old;
  }
  void ZoomRect(const gRECT& from, const gRECT& to) override {
    char text[96];
    std::snprintf(text, sizeof text, "ZoomRect %d,%d,%d,%d %d,%d,%d,%d", from.left, from.top,
                  from.right, from.bottom, to.left, to.top, to.right, to.bottom);
    log.push_back(text);
  }
  void DrawChar(int16_t, int16_t, char, int16_t) override { log.push_back("DrawChar"); }
  void DrawText(int16_t x, int16_t y, const char* text, int16_t, int16_t) override {
    log.push_back(std::string("DrawText ") + (text ? text : ""));
  }
  void DrawTextIn(WINDOW*, int16_t, int16_t, const char* text, int16_t, int16_t) override {
    log.push_back(std::string("DrawTextIn ") + (text ? text : ""));
  }
  void DrawTextVertical(int16_t, int16_t, const char*, int16_t) override {
    log.push_back("DrawTextVertical");
  }
  void SetFont(int16_t font) override {
    current_font = font;
    char_width = 8;
    // Font 0 and below are 8 pixels tall; any loaded font is 16.
    char_height = int16_t(font > 0 ? 16 : 8);
  }
  int16_t FontHeight(int16_t font) override { return int16_t(font > 0 ? 16 : 8); }
  int16_t FontWidth(int16_t) override { return 8; }
  // 8 pixels a character; a UTF-8 text counts characters, as the real display does.
  int16_t TextWidth(const char* text, int16_t length) override {
    if (!text) return 0;
    const int16_t n = int16_t(Utf8Count(text, std::strlen(text)));
    // A negative length, or one past the end, measures the whole text. For a five-character text
    // this gives 40, and a length of 2 gives 16.
    return int16_t(8 * (length < 0 || length > n ? n : length));
  }
  int16_t TextHeight(const char*) override { return char_height; }
  void DrawIcon(int16_t x, int16_t y, const ICON* icon) override {
    log.push_back("DrawIcon");
    Limit();
    // The icon holds its width and height, then w*h colour indexes row by row. Pixels equal to
    // ICON_TRANSPARENT are skipped.
    const int16_t w = icon[0], h = icon[1];
    for (int16_t j = 0; j < h; ++j)
      for (int16_t i = 0; i < w; ++i) {
        const uint8_t c = icon[2 + j * w + i];
        if (c == ICON_TRANSPARENT) continue;
        pen = c;
        Plot(int16_t(x + i), int16_t(y + j));
      }
  }
  void PushClip(const gRECT& r) override {
    Log("PushClip", r);
    clip_stack.Append(r);
    // While any clip is active, the *In operations ignore window regions; see InRegions.
    clip_active = 1;
  }
  int16_t PopClip() override {
    log.push_back("PopClip");
    if (clip_stack.Count()) {
      clip_stack.Last();
      clip_stack.Remove();
    }
    // Returns 1 while clips remain. When the stack empties, it returns 0 and clears clip_active; a
    // pop on an empty stack also returns 0.
    if (clip_stack.Count()) return 1;
    clip_active = 0;
    return 0;
  }
  int16_t PushClipIntersect(const gRECT& r) override {
    if (!clip_stack.Count()) {
      PushClip(r);
      return 1;
    }
    const gRECT last = CurrentClip();
    // A disjoint rectangle pushes nothing and returns 0, so the caller must not pop for it. For
    // example, {50,50,150,150} inside {0,0,100,100} pushes {50,50,100,100}.
    if (!r.Overlaps(last)) return 0;
    PushClip(gRECT::Intersect(r, last));
    return 1;
  }
  // Our image format: width and height as two 16-bit words, then one byte per pixel.
  int32_t ImageSize(const gRECT& r) override {
    // Negative sizes count as 0, so a 10 by 5 rectangle takes 54 bytes and an inverted one takes
    // 4.
    return 4 + int32_t(std::max(0, int(r.Width()))) * std::max(0, int(r.Height()));
  }
  uint8_t* SaveImage(const gRECT& r, int16_t now) override {
    // The caller owns the array from new[]. With `now` 0 the pixel bytes are left unset.
    uint8_t* buffer = new uint8_t[size_t(ImageSize(r))];
    if (now) ReadImage(r, buffer);
    return buffer;
  }
  void ReadImage(const gRECT& r, uint8_t* buffer) override {
    Log("ReadImage", r);
    const int16_t w = std::max<int16_t>(0, r.Width()), h = std::max<int16_t>(0, r.Height());
    std::memcpy(buffer, &w, 2);
    std::memcpy(buffer + 2, &h, 2);
    for (int16_t j = 0; j < h; ++j)
      for (int16_t i = 0; i < w; ++i) {
        const int16_t x = int16_t(r.left + i), y = int16_t(r.top + j);
        // Pixels outside the screen read as 0.
        buffer[4 + j * w + i] = Inside(screen, x, y) ? pixels[Index(x, y)] : 0;
      }
  }
  void WriteImage(const gRECT& r, const uint8_t* buffer, int16_t op) override {
    Log("WriteImage", r);
    int16_t w, h;
    // The size comes from the buffer's header, not from `r`.
    std::memcpy(&w, buffer, 2);
    std::memcpy(&h, buffer + 2, 2);
    // Only the clip stack limits the write: regions are not applied and no paints are counted.
    const gRECT clip = CurrentClip();
    for (int16_t j = 0; j < h; ++j)
      for (int16_t i = 0; i < w; ++i) {
        const int16_t x = int16_t(r.left + i), y = int16_t(r.top + j);
        if (!Inside(clip, x, y)) continue;
        uint8_t& p = pixels[Index(x, y)];
        p = op == RASTER_XOR ? uint8_t(p ^ buffer[4 + j * w + i]) : buffer[4 + j * w + i];
      }
  }
  void ScrollRect(const gRECT& r, int16_t dx, int16_t dy, const SCHEME* s) override {
    char text[80];
    std::snprintf(text, sizeof text, "ScrollRect %d,%d,%d,%d %d %d", r.left, r.top, r.right,
                  r.bottom, dx, dy);
    log.push_back(text);
    // Copying from a snapshot keeps overlapping source and destination from reading pixels that
    // were already moved.
    const std::vector<uint8_t> before = pixels;
    const gRECT clip = CurrentClip();
    // With a scheme, a pixel that would leave `r` is dropped. Without one, it may land anywhere on
    // the screen.
    const gRECT bounds = s ? r : screen;  // with a scheme the pixels stay inside r
    for (int16_t y = r.top; y < r.bottom; ++y)
      for (int16_t x = r.left; x < r.right; ++x) {
        const int16_t tx = int16_t(x + dx), ty = int16_t(y + dy);
        if (!Inside(bounds, tx, ty) || !Inside(clip, tx, ty) || !Inside(screen, x, y)) continue;
        pixels[Index(tx, ty)] = before[Index(x, y)];
      }
    if (s) {
      gRECT kept = r;
      kept.left = int16_t(kept.left + dx);
      kept.right = int16_t(kept.right + dx);
      kept.top = int16_t(kept.top + dy);
      kept.bottom = int16_t(kept.bottom + dy);
      gRECT strips[4];
      // The strips of `r` that no moved pixel covers take the scheme's fill. For r {0,0,100,100}
      // and dy -10, `kept` is {0,-10,100,90}, leaving {0,90,100,100}. These fills are counted as
      // paints.
      const int16_t n = gRECT::Subtract(r, kept, strips);
      for (int16_t i = 0; i < n; ++i) Fill(strips[i], int16_t(s->fill));
    }
  }

 private:
  // Row-major order with no bounds check. Callers test Inside first; on 640 columns, (3,2) maps to
  // 1283.
  size_t Index(int16_t x, int16_t y) const { return size_t(y) * size_t(screen.right) + size_t(x); }
  static bool Inside(const gRECT& r, int16_t x, int16_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  }
  void Log(const char* name, const gRECT& r) {
    char text[80];
    std::snprintf(text, sizeof text, "%s %d,%d,%d,%d", name, r.left, r.top, r.right, r.bottom);
    log.push_back(text);
  }
  void Plot(int16_t x, int16_t y) {
    // `limit` is whatever the last Limit call cached.
    if (!Inside(screen, x, y) || !Inside(limit, x, y)) return;
    uint8_t& p = pixels[Index(x, y)];
    if (raster == RASTER_XOR) {
      p = uint8_t(p ^ pen);
    } else {
      p = uint8_t(pen);
      ++paints[Index(x, y)];
    }
  }
  void Fill(const gRECT& r, int16_t c) {
    const int16_t old = pen;
    pen = c;
    // Intersecting first confines the loop to allowed pixels. Restoring the pen means a scheme
    // fill does not change the colour of later lines.
    const gRECT a = gRECT::Intersect(r, Limit());
    for (int16_t y = a.top; y < a.bottom; ++y)
      for (int16_t x = a.left; x < a.right; ++x) Plot(x, y);
    pen = old;
  }
  void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    limit = Limit();
    // Integer Bresenham covers every direction and plots both endpoints. From (0,0) to (3,1) it
    // plots (0,0), (1,0), (2,1) and (3,1).
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1, err = dx + dy;
    int x = x1, y = y1;
    for (;;) {
      Plot(int16_t(x), int16_t(y));
      if (x == x2 && y == y2) break;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  }
  void Outline(const gRECT& r) {
    // Right and bottom edges are exclusive. A one-row rectangle draws only its top line, and a
    // one-column one plots each side pixel once. For {0,0,4,3}, the lines are on rows 0 and 2, and
    // the sides are at x 0 and 3 on row 1.
    const int16_t R = int16_t(r.right - 1), B = int16_t(r.bottom - 1);
    Line(r.left, r.top, R, r.top);
    if (B > r.top) Line(r.left, B, R, B);
    for (int16_t y = int16_t(r.top + 1); y < B; ++y) {
      Plot(r.left, y);
      if (R > r.left) Plot(R, y);
    }
  }
  // Where drawing may go now: the innermost clip (or the screen), narrowed to a region while
  // drawing for a window.
  gRECT Limit() {
    const gRECT clip = CurrentClip();
    limit = region_limit ? gRECT::Intersect(clip, *region_limit) : clip;
    return limit;
  }
  // The window clipping of the *In operations: an explicit clip or no window draws plainly;
  // otherwise once per visible region that meets the drawing's box, none for no regions.
  template <typename F>
  void InRegions(WINDOW* window, const gRECT& box, F draw) {
    // A window with no regions gets nothing drawn.
    if (clip_active || !window) {
      draw();
      return;
    }
    for (int16_t i = 0; i < window->regions.Count(); ++i) {
      const gRECT region = window->regions.At(i);
      if (!region.Overlaps(box)) continue;
      // Points at a loop-local copy, so it is cleared again before the next iteration.
      region_limit = &region;
      draw();
      region_limit = nullptr;
    }
  }

  // `pen` is the colour Plot writes. `raster` is compared only against RASTER_XOR; anything else
  // replaces.
  int16_t pen = 0;
  int16_t back = 0;
  int16_t raster = 0;
  // Starts empty, so a Plot before any Limit call draws nothing.
  gRECT limit{0, 0, 0, 0};
  const gRECT* region_limit = nullptr;
};

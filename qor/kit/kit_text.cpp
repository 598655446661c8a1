/*
 * Measures and draws UTF-8 text on the kit surface with the selected font, its fallbacks and the
 * drawing state. KitDrawString measures the text with StringWidth, moves the start point by the
 * alignment, advances the pen, then DrawGlyphs decodes the text again to paint each cell inside
 * the clip. FindGlyph is the one place a glyph and its advance are chosen, so measured and drawn
 * widths agree. Selecting a different font clears the fallback list in the shared globals.
 */
#include "qor/kit/kit_text.h"

#include "qor/kit/kit_internal.h"
#include "qor/kit/utf8.h"

namespace qor {

using namespace kit_internal;

namespace {

bool Proportional(const KIT_STATE& s) {
  return (s.face & KIT_FACE_PROPORTIONAL) != 0;
}

// The glyph of a code point: the font's own, else the first fallback's that has one (moved so
// that the baselines meet), else the font's default character. `advance` is the one to draw with.
KIT_GLYPH FindGlyph(const KIT_GLOBALS& k, char32_t code, bool prop) {
  KIT_GLYPH g;
  if (k.font.Find(code, g)) {
    // In a fixed-pitch face every character advances by the nominal width: five characters at
    // width 8 measure 40.
    if (!prop) g.advance = k.font.NominalWidth();
    return g;
  }
  for (int16_t i = 0; i < k.fallback_count; ++i) {
    if (!k.fallbacks[i].Find(code, g)) continue;
    // Sets the offset to the difference of ascents: font ascent 12, fallback ascent 9 puts the
    // glyph 3 rows lower.
    g.y_offset = int16_t(k.font.Ascent() - k.fallbacks[i].Ascent());
    if (!prop) g.advance = k.fallbacks[i].NominalWidth();
    return g;
  }
  g = k.font.Glyph(code);
  if (!prop) g.advance = k.font.NominalWidth();
  return g;
}

// Pixel width as int, the sum of FindGlyph advances, stepping by the byte count Utf8Decode
// reports.
int StringWidth(const KIT_GLOBALS& k, const char* text, size_t n) {
  int w = 0;
  bool prop = Proportional(k.state);
  char32_t code;
  for (size_t i = 0; i < n;) {
    i += Utf8Decode(text + i, n - i, code);
    w += FindGlyph(k, code, prop).advance;
  }
  return w;
}

// Writes a glyph's set pixels in the pen colour, its bitmap at (gx, top): columns c0..c1-1 and
// surface rows r0..r1-1, which the caller has clipped.
void GlyphPixels(const KIT_GLYPH& g, int gx, int top, int c0, int c1, int r0, int r1, uint8_t pen,
                 int16_t op) {
  for (int r = r0; r < r1; ++r) {
    // r - top is the glyph's own row; each row is `stride` bytes.
    const uint8_t* bits = g.bits + size_t(r - top) * g.stride;
    uint8_t* dst = kit_surface->Row(int16_t(r));
    for (int c = c0; c < c1; ++c) {
      uint8_t byte = bits[c >> 3];
      if (!byte) {
        // Jumps to the byte's last column so the loop's ++c lands on the next byte: c = 3 becomes
        // 7, then 8.
        c |= 7;  // eight clear pixels at once
        continue;
      }
      // Bit 7 is the leftmost column of each byte.
      if (!(byte & (0x80 >> (c & 7)))) continue;
      // Replace and transparent both write the pen colour here; they differ only in the background
      // fill.
      if (op == KIT_OP_XOR)
        dst[gx + c] ^= pen;
      else
        dst[gx + c] = pen;
    }
  }
}

// Draws the characters of text[0, n) with the cell of the first at (x, y).
void DrawGlyphs(const KIT_GLOBALS& k, const char* text, size_t n, int x, int y) {
  const KIT_STATE& state = k.state;
  AREA clip = Clip(state);
  int height = k.font.Height();
  bool prop = Proportional(state);
  // The cell background is solid back colour, painted only under replace.
  PAINT back{state.back_color, state.back_color, SOLID_ROWS, KIT_OP_REPLACE};
  int16_t op = state.raster_op;
  // lo and hi track the touched columns, including glyphs that overhang left of their cell or past
  // their advance.
  int lo = x, hi = x;
  // Cell rows inside the clip; an empty range draws no glyph rows.
  int row0 = std::max(y, clip.top), row1 = std::min(y + height, clip.bottom);
  char32_t code;
  for (size_t i = 0; i < n;) {
    i += Utf8Decode(text + i, n - i, code);
    KIT_GLYPH g = FindGlyph(k, code, prop);
    int advance = g.advance;
    if (op == KIT_OP_REPLACE)
      FillArea(back, {std::max(x, clip.left), row0, std::min(x + advance, clip.right), row1});
    int gx = x + g.x_offset;
    lo = std::min(lo, gx);
    hi = std::max({hi, x + advance, gx + g.width});
    // Glyph columns inside the clip, in glyph coordinates: gx = -3 with clip.left = 0 gives c0 =
    // 3.
    int c0 = std::max(0, clip.left - gx), c1 = std::min<int>(g.width, clip.right - gx);
    // A fallback's rows may start lower or higher than the cell's; only the cell's rows show.
    const int top = y + g.y_offset;
    const int g0 = std::max(row0, top), g1 = std::min(row1, top + g.rows);
    if (g.bits && c0 < c1) GlyphPixels(g, gx, top, c0, c1, g0, g1, state.pen_color, op);
    x += advance;
  }
  // Marks one box over every cell and glyph, cut to the clip.
  MarkDirty(clip.And({lo, y, hi, y + height}));
}

}  // namespace

// ---- Text ------------------------------------------------------------------------------------

int16_t KitSetFont(const uint8_t* image, uint32_t size) {
  KIT_GLOBALS& k = KitGlobals();
  // The same image and size already selected keeps the fallbacks and reports success.
  if (image && k.font.Image() == image && k.font_size == size) return 1;
  // Cleared before Open, so a failed open leaves the built-in font with size 0 and no fallbacks.
  k.font_size = 0;
  k.fallback_count = 0;
  if (!image) {
    k.font.UseBuiltIn();
    return 1;
  }
  if (!k.font.Open(image, size)) {
    k.font.UseBuiltIn();
    return 0;
  }
  k.font_size = size;
  return 1;
}

int16_t KitSetFallbackFonts(const uint8_t* const* images, const uint32_t* sizes, int16_t count) {
  KIT_GLOBALS& k = KitGlobals();
  // A negative count becomes 0.
  count = std::clamp<int16_t>(count, 0, KIT_MAX_FALLBACKS);
  if (count == k.fallback_count && std::equal(images, images + count, k.fallback_images))
    return count;
  k.fallback_count = 0;
  for (int16_t i = 0; i < count; ++i) {
    // Images that are null or fail to open are skipped and the rest packed to the front: [A, null,
    // B] gives fallbacks A, B and returns 2.
    if (!images[i] || !k.fallbacks[k.fallback_count].Open(images[i], sizes[i])) continue;
    k.fallback_images[k.fallback_count++] = images[i];
  }
  return k.fallback_count;
}

void KitTextFace(int16_t face) {
  KitGlobals().state.face = face;
}

void KitTextAlign(int16_t horizontal, int16_t vertical) {
  KIT_STATE& state = KitGlobals().state;
  state.align_x = horizontal;
  state.align_y = vertical;
}

int16_t KitFontHeight() {
  return KitGlobals().font.Height();
}
int16_t KitFontWidth() {
  return KitGlobals().font.NominalWidth();
}

void KitDrawChar(char32_t code) {
  // Zero-filled so the encoded character is terminated; length 1 counts characters.
  char text[UTF8_MAX_BYTES + 1] = {};
  Utf8Encode(code, text);
  KitDrawString(text, 1);
}

void KitDrawString(const char* text, int32_t length) {
  // Turns the character limit into a byte count.
  size_t n = Utf8Bytes(text, length);
  if (n == 0) return;
  KIT_GLOBALS& k = KitGlobals();
  KIT_STATE& state = k.state;
  int width = StringWidth(k, text, n);
  int x = state.pen.x, y = state.pen.y;
  // Centring rounds toward zero: width 41 moves x left by 20.
  if (state.align_x == KIT_ALIGN_CENTER)
    x -= width / 2;
  else if (state.align_x == KIT_ALIGN_RIGHT)
    x -= width;
  // Top and unknown values leave y as the cell's top.
  if (state.align_y == KIT_ALIGN_BASELINE)
    y -= k.font.Ascent();
  else if (state.align_y == KIT_ALIGN_BOTTOM)
    y -= k.font.Height();
  else if (state.align_y == KIT_ALIGN_MIDDLE)
    y -= k.font.Height() / 2;
  // The pen moves by the full width whatever the alignment, even with no surface.
  state.pen.x = int16_t(state.pen.x + width);
  if (kit_surface) DrawGlyphs(k, text, n, x, y);
}

int16_t KitCharWidth(char32_t code) {
  const KIT_GLOBALS& k = KitGlobals();
  return FindGlyph(k, code, Proportional(k.state)).advance;
}

int16_t KitStringWidth(const char* text, int32_t length) {
  // Clamped before narrowing to int16_t.
  return int16_t(
      std::min(StringWidth(KitGlobals(), text, Utf8Bytes(text, length)), int(INT16_MAX)));
}

}  // namespace qor

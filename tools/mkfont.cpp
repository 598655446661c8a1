// mkfont FONT.ttf PIXELS OUT.FNT: renders a TrueType font into a .FNT bitmap font (kit/font.h)
// whose cells are PIXELS rows high, without anti-aliasing. Characters 32 to 126 and 160 to 255
// (Latin-1) get glyphs; 127 to 159 have none.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qor/kit/font.h"
#include "qor/platform/host_files.h"
#include "qor/platform/quote.h"

using namespace qor;

namespace {

constexpr int MIN_PIXELS = 6, MAX_PIXELS = 128;
constexpr int FIRST = 32, LAST = 255;

bool HasGlyph(int code) {
  return (code >= 32 && code <= 126) || code >= 160;
}

struct GLYPH {
  int x_offset = 0, width = 0, advance = 0;
  std::vector<uint8_t> rows;  // cell height rows of (width + 7) / 8 bytes
};

void Put16(std::vector<uint8_t>& out, size_t at, int value) {
  out[at] = uint8_t(value);
  out[at + 1] = uint8_t(value >> 8);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "mkfont: %s\n", message.c_str());
  return 1;
}

// Loads and renders one character as a one-bit bitmap; false when FreeType refuses.
bool Render(FT_Face face, int code) {
  if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_TARGET_MONO)) return false;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) return false;
  return face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO || face->glyph->bitmap.rows == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: mkfont FONT.ttf PIXELS OUT.FNT\n"
                 "  renders FONT.ttf into a bitmap font whose cells are PIXELS rows high "
                 "(%d to %d)\n",
                 MIN_PIXELS, MAX_PIXELS);
    return 2;
  }
  const char* ttf = argv[1];
  const char* out_path = argv[3];
  char* end = nullptr;
  errno = 0;
  long pixels = std::strtol(argv[2], &end, 10);
  if (errno || end == argv[2] || *end || pixels < MIN_PIXELS || pixels > MAX_PIXELS)
    return Fail("PIXELS must be a whole number from " + std::to_string(MIN_PIXELS) + " to " +
                std::to_string(MAX_PIXELS) + ", not \"" + argv[2] + "\"");

  if (FILE* probe = std::fopen(ttf, "rb")) {
    std::fclose(probe);
  } else {
    return Fail(std::string("cannot open ") + ttf + ": " + std::strerror(errno));
  }
  FT_Library library;
  if (FT_Init_FreeType(&library)) return Fail("FreeType could not start");
  FT_Face face;
  if (FT_Error error = FT_New_Face(library, ttf, 0, &face)) {
    FT_Done_FreeType(library);
    return Fail(std::string(ttf) + ": not a font FreeType can read (error " +
                std::to_string(error) + ")");
  }
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_FreeType(library);
    return Fail(std::string(ttf) + ": not a scalable font");
  }

  // The largest size whose ASCII glyphs, above and below the baseline, fit the cell.
  int size = int(pixels), ascent = 0, descent = 0;
  for (; size >= MIN_PIXELS / 2; --size) {
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size))) continue;
    ascent = descent = 0;
    for (int code = 33; code <= 126; ++code) {
      if (!Render(face, code)) continue;
      const FT_GlyphSlot slot = face->glyph;
      ascent = std::max(ascent, slot->bitmap_top);
      descent = std::max(descent, int(slot->bitmap.rows) - slot->bitmap_top);
    }
    if (ascent + descent <= pixels) break;
  }
  if (size < MIN_PIXELS / 2 || ascent <= 0) {
    FT_Done_FreeType(library);
    return Fail(std::string(ttf) + ": no glyphs fit a cell of " + std::to_string(pixels) + " rows");
  }
  const int height = int(pixels);
  const int baseline = (height - ascent - descent) / 2 + ascent;

  std::vector<GLYPH> glyphs(LAST - FIRST + 1);
  int max_advance = 0;
  for (int code = FIRST; code <= LAST; ++code) {
    if (!HasGlyph(code)) continue;
    if (FT_Get_Char_Index(face, FT_ULong(code)) == 0 && code != 32) continue;
    if (!Render(face, code)) continue;
    const FT_GlyphSlot slot = face->glyph;
    GLYPH& g = glyphs[code - FIRST];
    g.advance = std::clamp(int((slot->advance.x + 32) >> 6), 1, 255);
    g.x_offset = std::clamp(int(slot->bitmap_left), -128, 127);
    g.width = std::min(int(slot->bitmap.width), 255);
    max_advance = std::max(max_advance, g.advance);
    if (g.width == 0) continue;
    const int stride = (g.width + 7) / 8;
    g.rows.assign(size_t(stride) * height, 0);
    // Rows that fall outside the cell (accents on capitals at small sizes) are left out.
    for (int r = 0; r < int(slot->bitmap.rows); ++r) {
      int y = baseline - slot->bitmap_top + r;
      if (y < 0 || y >= height) continue;
      const uint8_t* src = slot->bitmap.buffer + ptrdiff_t(r) * slot->bitmap.pitch;
      std::memcpy(&g.rows[size_t(y) * stride], src, size_t(stride));
    }
    // Bits past the width are padding in FreeType's rows; keep them clear.
    if (g.width % 8)
      for (int y = 0; y < height; ++y)
        g.rows[size_t(y) * stride + stride - 1] &= uint8_t(0xFF << (8 - g.width % 8));
    // A glyph without a set pixel (the spaces) needs no bitmap.
    if (std::all_of(g.rows.begin(), g.rows.end(), [](uint8_t b) { return b == 0; })) {
      g.width = 0;
      g.rows.clear();
    }
  }
  std::string name = std::string(face->family_name ? face->family_name : "") + " " +
                     (face->style_name ? face->style_name : "") + " " + std::to_string(pixels);
  FT_Done_FreeType(library);

  const GLYPH& zero = glyphs['0' - FIRST];
  if (zero.advance == 0) return Fail(std::string(ttf) + ": has no glyph for the digit 0");

  size_t table = KIT_FNT_HEADER_SIZE;
  size_t bitmaps = table + glyphs.size() * KIT_FNT_ENTRY_SIZE;
  size_t bitmap_size = 0;
  for (const GLYPH& g : glyphs) bitmap_size += g.rows.size();
  size_t total = bitmaps + bitmap_size;
  if (total > KIT_FNT_MAX_SIZE)
    return Fail("a " + std::to_string(pixels) + "-row font of " + ttf + " takes " +
                std::to_string(total) + " bytes, more than the " +
                std::to_string(KIT_FNT_MAX_SIZE) + " a font file may have; use fewer PIXELS");

  std::vector<uint8_t> out(total, 0);
  std::memcpy(out.data(), KIT_FNT_SIGNATURE, sizeof KIT_FNT_SIGNATURE);
  Put16(out, KIT_FNT_AT_VERSION, KIT_FNT_VERSION);
  Put16(out, KIT_FNT_AT_HEADER_SIZE, int(KIT_FNT_HEADER_SIZE));
  Put16(out, KIT_FNT_AT_FIRST, FIRST);
  Put16(out, KIT_FNT_AT_LAST, LAST);
  Put16(out, KIT_FNT_AT_ASCENT, baseline);
  Put16(out, KIT_FNT_AT_PIXELS, size);
  Put16(out, KIT_FNT_AT_DEFAULT, '?');
  Put16(out, KIT_FNT_AT_MAX_ADVANCE, max_advance);
  std::memcpy(&out[KIT_FNT_AT_NAME], name.data(), std::min(name.size(), KIT_FNT_NAME_SIZE - 1));
  // The nominal width is the digits' width: fields sized in characters mostly hold numbers.
  Put16(out, KIT_FNT_AT_WIDTH, zero.advance);
  Put16(out, KIT_FNT_AT_HEIGHT, height);
  Put16(out, KIT_FNT_AT_TABLE, int(table));
  Put16(out, KIT_FNT_AT_BITMAPS, int(bitmaps));
  Put16(out, KIT_FNT_AT_BITMAP_SIZE, int(bitmap_size));
  size_t at = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const GLYPH& g = glyphs[i];
    uint8_t* entry = &out[table + i * KIT_FNT_ENTRY_SIZE];
    entry[0] = uint8_t(int8_t(g.x_offset));
    entry[1] = uint8_t(g.width);
    entry[2] = uint8_t(g.advance);
    entry[4] = uint8_t(at);
    entry[5] = uint8_t(at >> 8);
    if (!g.rows.empty()) std::memcpy(&out[bitmaps + at], g.rows.data(), g.rows.size());
    at += g.rows.size();
  }
  // A failed write leaves whatever was at the path as it was.
  const bool written = HostWriteFile(out_path, [&out](FILE* file) {
    return std::fwrite(out.data(), 1, out.size(), file) == out.size();
  });
  if (!written) return Fail("cannot write " + Quote(out_path) + ": " + std::strerror(errno));
  return 0;
}

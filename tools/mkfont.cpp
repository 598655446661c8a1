// mkfont [--ranges=LIST] FONT [[--ranges=LIST] FONT ...] PIXELS OUT.FNT: renders TrueType or
// OpenType fonts into one Unicode .FNT bitmap font (kit/font.h) whose cells are PIXELS rows
// high, without anti-aliasing. Each FONT gives the code points of the ranges named before it
// (the default set when none were) that no font before it gave, so several fonts merge into one
// file: a Latin font first, a CJK font after it, for instance.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "qor/kit/font.h"
#include "qor/platform/host_files.h"
#include "qor/platform/quote.h"

using namespace qor;

namespace {

constexpr int MIN_PIXELS = 6, MAX_PIXELS = 128;

using RANGES = std::vector<std::pair<uint32_t, uint32_t>>;

// Named sets of code points. The default one is what the installed fonts hold: Latin-1, Latin
// Extended-A, Greek, Cyrillic, the typographic quotes and dashes, the euro sign and U+FFFD (what
// the library draws for bytes that are not UTF-8).
// clang-format off
const std::map<std::string, RANGES> NAMED = {
    {"ascii",       {{0x20, 0x7E}}},
    {"latin",       {{0x20, 0x7E}, {0xA0, 0x17F}}},
    {"greek",       {{0x370, 0x3FF}}},
    {"cyrillic",    {{0x400, 0x45F}, {0x490, 0x491}}},
    {"punctuation", {{0x2010, 0x2027}, {0x2030, 0x203A}, {0x20AC, 0x20AC}, {0x2122, 0x2122},
                     {0xFFFD, 0xFFFD}}},
    {"cjk",         {{0x3000, 0x303F}, {0x3040, 0x30FF}, {0x4E00, 0x9FFF}, {0xFF00, 0xFFEF}}},
};
// clang-format on
const char* const DEFAULT_SET[] = {"latin", "greek", "cyrillic", "punctuation"};

// Characters whose size decides the rendering size: the ASCII glyphs, the accented capitals
// that reach highest and the marks that hang lowest, and a few ideographs. Only those a font
// is asked for and has count.
const char32_t FIT_SAMPLE[] = {
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC7, 0xC9, 0xCA, 0xD6, 0xDC, 0x104, 0x106, 0x118,
    0x141, 0x143, 0x15A, 0x179, 0x17B, 0x150, 0x170, 0x105, 0x119, 0x15F, 0x386, 0x38C,
    0x3A9, 0x3B2, 0x401, 0x419, 0x426, 0x444, 0x20AC, 0x4E2D, 0x56FD, 0x9F8D, 0x3042, 0x30AB};

struct GLYPH {
  uint32_t code = 0;
  int x_offset = 0, width = 0, advance = 0;
  std::vector<uint8_t> rows;  // cell height rows of (width + 7) / 8 bytes
};

void Put16(std::vector<uint8_t>& out, size_t at, int value) {
  out[at] = uint8_t(value);
  out[at + 1] = uint8_t(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, size_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "mkfont: %s\n", message.c_str());
  return 1;
}

// Loads and renders one character as a one-bit bitmap; false when FreeType refuses.
bool Render(FT_Face face, uint32_t code) {
  if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_TARGET_MONO)) return false;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) return false;
  return face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO || face->glyph->bitmap.rows == 0;
}

// One code point or range in hexadecimal, "U+" optional: "20AC", "U+0400-U+045F", "4e00-9fff".
bool ParseCode(const std::string& text, uint32_t& code) {
  std::string digits = text;
  if (digits.size() > 2 && (digits[0] == 'U' || digits[0] == 'u') && digits[1] == '+')
    digits = digits.substr(2);
  if (digits.empty() || digits.size() > 6) return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
  if (*end || value > 0x10FFFF) return false;
  code = uint32_t(value);
  return true;
}

// A comma-separated list of names, code points and ranges; false with `bad` set to the item
// that is none of them.
bool ParseRanges(const std::string& list, RANGES& ranges, std::string& bad) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string item = list.substr(start, comma - start);
    start = comma + 1;
    if (auto named = NAMED.find(item); named != NAMED.end()) {
      ranges.insert(ranges.end(), named->second.begin(), named->second.end());
      continue;
    }
    if (item == "default") {
      for (const char* name : DEFAULT_SET)
        ranges.insert(ranges.end(), NAMED.at(name).begin(), NAMED.at(name).end());
      continue;
    }
    const size_t dash = item.find('-');
    uint32_t lo, hi;
    const bool ok = dash == std::string::npos
                        ? ParseCode(item, lo) && (hi = lo, true)
                        : ParseCode(item.substr(0, dash), lo) &&
                              ParseCode(item.substr(dash + 1), hi) && lo <= hi;
    if (!ok) {
      bad = item;
      return false;
    }
    ranges.emplace_back(lo, hi);
  }
  return true;
}

bool InRanges(const RANGES& ranges, uint32_t code) {
  for (const auto& [lo, hi] : ranges)
    if (code >= lo && code <= hi) return true;
  return false;
}

struct SOURCE {
  std::string path;
  RANGES ranges;
  FT_Face face = nullptr;
};

// The largest size at which the font's sample glyphs stand inside `above` rows over the
// baseline and `below` under it (above + below <= total when `total` is given instead); 0 when
// none fits. `ascent`, `descent` get what the chosen size reaches.
int FitSize(FT_Face face, const RANGES& ranges, int pixels, int above, int below, int total,
            int& ascent, int& descent) {
  std::vector<uint32_t> sample;
  for (uint32_t code = 33; code <= 126; ++code)
    if (InRanges(ranges, code)) sample.push_back(code);
  for (char32_t code : FIT_SAMPLE)
    if (InRanges(ranges, code)) sample.push_back(code);
  if (sample.empty()) {
    // A font asked for none of the sample: the first characters it is asked for stand in.
    for (const auto& [lo, hi] : ranges)
      for (uint32_t code = lo; code <= hi && sample.size() < 64; ++code) sample.push_back(code);
  }
  for (int size = pixels; size >= MIN_PIXELS / 2; --size) {
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size))) continue;
    ascent = descent = 0;
    for (uint32_t code : sample) {
      if (FT_Get_Char_Index(face, code) == 0 || !Render(face, code)) continue;
      const FT_GlyphSlot slot = face->glyph;
      ascent = std::max(ascent, slot->bitmap_top);
      descent = std::max(descent, int(slot->bitmap.rows) - slot->bitmap_top);
    }
    if (total ? ascent + descent <= total : ascent <= above && descent <= below) return size;
  }
  return 0;
}

// Renders one code point of a face set to its size onto the cell's baseline.
GLYPH RenderGlyph(FT_Face face, uint32_t code, int height, int baseline) {
  GLYPH g;
  g.code = code;
  const FT_GlyphSlot slot = face->glyph;
  g.advance = std::clamp(int((slot->advance.x + 32) >> 6), 1, 255);
  g.x_offset = std::clamp(int(slot->bitmap_left), -128, 127);
  g.width = std::min(int(slot->bitmap.width), 255);
  if (g.width == 0) return g;
  const int stride = (g.width + 7) / 8;
  g.rows.assign(size_t(stride) * height, 0);
  // Rows that would fall outside the cell are left out; the size was chosen so that the sample
  // glyphs have none.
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
  return g;
}

int Usage() {
  std::fprintf(stderr,
               "usage: mkfont [--ranges=LIST] FONT [[--ranges=LIST] FONT ...] PIXELS OUT.FNT\n"
               "  renders the fonts into one bitmap font whose cells are PIXELS rows high "
               "(%d to %d)\n"
               "  LIST: comma-separated hexadecimal code points and ranges (20AC, U+0400-U+045F)\n"
               "  and the sets ascii, latin, greek, cyrillic, punctuation, cjk and default;\n"
               "  a FONT takes the ranges named before it (default: the default set), and\n"
               "  each code point comes from the first FONT that has it\n",
               MIN_PIXELS, MAX_PIXELS);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const char* out_path = argv[argc - 1];
  const char* pixels_arg = argv[argc - 2];
  char* end = nullptr;
  errno = 0;
  long pixels = std::strtol(pixels_arg, &end, 10);
  if (errno || end == pixels_arg || *end || pixels < MIN_PIXELS || pixels > MAX_PIXELS)
    return Fail("PIXELS must be a whole number from " + std::to_string(MIN_PIXELS) + " to " +
                std::to_string(MAX_PIXELS) + ", not \"" + pixels_arg + "\"");

  std::vector<SOURCE> sources;
  RANGES ranges;
  std::string bad;
  ParseRanges("default", ranges, bad);
  for (int i = 1; i < argc - 2; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--ranges=", 0) == 0) {
      ranges.clear();
      if (!ParseRanges(arg.substr(9), ranges, bad))
        return Fail("\"" + bad + "\" in " + arg +
                    " is neither a set name nor a hexadecimal code point or range up to 10FFFF");
      continue;
    }
    if (arg.rfind("--", 0) == 0) return Fail("unknown option " + arg);
    sources.push_back({arg, ranges});
  }
  if (sources.empty()) return Usage();

  FT_Library library;
  if (FT_Init_FreeType(&library)) return Fail("FreeType could not start");
  // FreeType frees every face with the library.
  auto fail = [&](const std::string& message) {
    FT_Done_FreeType(library);
    return Fail(message);
  };
  for (SOURCE& s : sources) {
    if (FILE* probe = std::fopen(s.path.c_str(), "rb")) {
      std::fclose(probe);
    } else {
      return fail("cannot open " + s.path + ": " + std::strerror(errno));
    }
    if (FT_Error error = FT_New_Face(library, s.path.c_str(), 0, &s.face))
      return fail(s.path + ": not a font FreeType can read (error " + std::to_string(error) + ")");
    if (!FT_IS_SCALABLE(s.face)) return fail(s.path + ": not a scalable font");
  }

  // The first font sets the baseline: its sample glyphs, accented capitals included, fill the
  // cell; every later font is sized to stand on the same baseline inside the same cell.
  const int height = int(pixels);
  int ascent = 0, descent = 0;
  const int size = FitSize(sources[0].face, sources[0].ranges, height, 0, 0, height, ascent,
                           descent);
  if (size == 0)
    return fail(sources[0].path + ": no glyphs fit a cell of " + std::to_string(pixels) + " rows");
  if (ascent <= 0) return fail(sources[0].path + ": has none of the code points asked for");
  const int baseline = (height - ascent - descent) / 2 + ascent;

  std::map<uint32_t, GLYPH> glyphs;
  for (size_t i = 0; i < sources.size(); ++i) {
    const SOURCE& s = sources[i];
    int a = 0, d = 0;
    const int fitted = i == 0 ? size
                              : FitSize(s.face, s.ranges, height, baseline, height - baseline,
                                        0, a, d);
    if (fitted == 0 || FT_Set_Pixel_Sizes(s.face, 0, FT_UInt(fitted)))
      return fail(s.path + ": no glyphs fit a cell of " + std::to_string(pixels) + " rows");
    for (const auto& [lo, hi] : s.ranges) {
      for (uint32_t code = lo; code <= hi; ++code) {
        if (glyphs.count(code)) continue;
        if (FT_Get_Char_Index(s.face, FT_ULong(code)) == 0 && code != 32) continue;
        if (!Render(s.face, code)) continue;
        glyphs[code] = RenderGlyph(s.face, code, height, baseline);
      }
    }
  }
  const FT_Face first = sources[0].face;
  std::string name = std::string(first->family_name ? first->family_name : "") + " " +
                     (first->style_name ? first->style_name : "") + " " + std::to_string(pixels);
  FT_Done_FreeType(library);
  if (glyphs.empty()) return Fail("the fonts have none of the code points asked for");

  int max_advance = 0;
  size_t bitmap_size = 0;
  for (const auto& [code, g] : glyphs) {
    max_advance = std::max(max_advance, g.advance);
    bitmap_size += g.rows.size();
  }
  // The nominal width is the digits' width: fields sized in characters mostly hold numbers. A
  // font without digits (a CJK fallback) takes its widest advance.
  const auto zero = glyphs.find('0');
  const int nominal = zero != glyphs.end() ? zero->second.advance : max_advance;

  const size_t table = KIT_FNT_UNICODE_HEADER_SIZE;
  const size_t bitmaps = table + glyphs.size() * KIT_FNT_UNICODE_ENTRY_SIZE;
  const size_t total = bitmaps + bitmap_size;
  if (total > KIT_FNT_MAX_UNICODE_SIZE)
    return Fail("a " + std::to_string(pixels) + "-row font of these ranges takes " +
                std::to_string(total) + " bytes, more than the " +
                std::to_string(KIT_FNT_MAX_UNICODE_SIZE) +
                " a font file may have; use fewer PIXELS or fewer ranges");

  std::vector<uint8_t> out(total, 0);
  std::memcpy(out.data(), KIT_FNT_SIGNATURE, sizeof KIT_FNT_SIGNATURE);
  Put16(out, KIT_FNT_AT_VERSION, KIT_FNT_UNICODE_VERSION);
  Put16(out, KIT_FNT_AT_HEADER_SIZE, int(KIT_FNT_UNICODE_HEADER_SIZE));
  Put16(out, KIT_FNT_AT_ASCENT, baseline);
  Put16(out, KIT_FNT_AT_PIXELS, size);
  Put16(out, KIT_FNT_AT_DEFAULT, '?');
  Put16(out, KIT_FNT_AT_MAX_ADVANCE, max_advance);
  std::memcpy(&out[KIT_FNT_AT_NAME], name.data(), std::min(name.size(), KIT_FNT_NAME_SIZE - 1));
  Put16(out, KIT_FNT_AT_WIDTH, nominal);
  Put16(out, KIT_FNT_AT_HEIGHT, height);
  Put32(out, KIT_FNT_AT_COUNT32, glyphs.size());
  Put32(out, KIT_FNT_AT_TABLE32, table);
  Put32(out, KIT_FNT_AT_BITMAPS32, bitmaps);
  Put32(out, KIT_FNT_AT_BITMAP_SIZE32, bitmap_size);
  size_t at = 0, entry_at = table;
  for (const auto& [code, g] : glyphs) {
    Put32(out, entry_at, code);
    out[entry_at + 4] = uint8_t(int8_t(g.x_offset));
    out[entry_at + 5] = uint8_t(g.width);
    out[entry_at + 6] = uint8_t(g.advance);
    Put32(out, entry_at + 8, at);
    if (!g.rows.empty()) std::memcpy(&out[bitmaps + at], g.rows.data(), g.rows.size());
    at += g.rows.size();
    entry_at += KIT_FNT_UNICODE_ENTRY_SIZE;
  }
  // A failed write leaves whatever was at the path as it was.
  const bool written = HostWriteFile(out_path, [&out](FILE* file) {
    return std::fwrite(out.data(), 1, out.size(), file) == out.size();
  });
  if (!written) return Fail("cannot write " + Quote(out_path) + ": " + std::strerror(errno));
  return 0;
}

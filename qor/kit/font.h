#pragma once
// Bitmap fonts of the kit: the built-in 8 x 8 glyph table and our .FNT file format.
//
// A .FNT file, all words little-endian:
//
//   offset  size  field
//        0     8  signature "QORFNT" 0x1A 0x00
//        8     2  format version (1)
//       10     2  header size (96)
//       12     2  first character code
//       14     2  last character code (at most 255)
//       16     2  ascent: rows from the cell top to the baseline
//       18     2  pixel size the font was rendered at
//       20     2  default character, drawn for codes that have no glyph
//       22     2  largest advance width
//       24    62  family name, zero-padded
//       86     2  nominal character width (the display's char_width)
//       88     2  cell height (the display's char_height)
//       90     2  offset of the glyph table
//       92     2  offset of the bitmap area
//       94     2  size of the bitmap area
//
// The glyph table holds one 6-byte entry per code from first to last: signed left offset of the
// bitmap in the cell, bitmap width, advance width, a zero byte, and the bitmap's offset in the
// bitmap area. A bitmap is `height` rows of (width + 7) / 8 bytes, most significant bit leftmost.
// An entry with width 0 and advance 0 is a code without a glyph. A file is at most 65,535 bytes.

#include <cstddef>
#include <cstdint>

namespace qor {

constexpr char KIT_FNT_SIGNATURE[8] = {'Q', 'O', 'R', 'F', 'N', 'T', 0x1A, 0x00};
constexpr uint16_t KIT_FNT_VERSION = 1;
constexpr size_t KIT_FNT_HEADER_SIZE = 96;
constexpr size_t KIT_FNT_ENTRY_SIZE = 6;
constexpr size_t KIT_FNT_MAX_SIZE = 65535;
constexpr size_t KIT_FNT_NAME_SIZE = 62;

// Field offsets of the header.
constexpr size_t KIT_FNT_AT_VERSION = 8;
constexpr size_t KIT_FNT_AT_HEADER_SIZE = 10;
constexpr size_t KIT_FNT_AT_FIRST = 12;
constexpr size_t KIT_FNT_AT_LAST = 14;
constexpr size_t KIT_FNT_AT_ASCENT = 16;
constexpr size_t KIT_FNT_AT_PIXELS = 18;
constexpr size_t KIT_FNT_AT_DEFAULT = 20;
constexpr size_t KIT_FNT_AT_MAX_ADVANCE = 22;
constexpr size_t KIT_FNT_AT_NAME = 24;
constexpr size_t KIT_FNT_AT_WIDTH = 86;
constexpr size_t KIT_FNT_AT_HEIGHT = 88;
constexpr size_t KIT_FNT_AT_TABLE = 90;
constexpr size_t KIT_FNT_AT_BITMAPS = 92;
constexpr size_t KIT_FNT_AT_BITMAP_SIZE = 94;

constexpr int16_t KIT_BUILTIN_SIZE = 8;  // the built-in font's cells are 8 x 8

// One character's bitmap as the rasteriser draws it.
struct KIT_GLYPH {
  const uint8_t* bits = nullptr;  // rows of `stride` bytes, null when nothing is drawn
  int16_t stride = 0;
  int16_t width = 0;     // bitmap columns
  int16_t x_offset = 0;  // bitmap column 0 lies this far right of the cell's left edge
  int16_t advance = 0;   // proportional advance width
};

// A font ready to draw: the built-in table or a checked .FNT image. It only looks at the image;
// whoever loaded the image keeps it alive while the font is in use.
class KIT_FONT {
 public:
  KIT_FONT() { UseBuiltIn(); }

  // Takes a .FNT image after checking every field, offset and size; false (and the font is
  // unchanged) for anything that is not a sound font file.
  bool Open(const uint8_t* image, size_t size);
  void UseBuiltIn();

  const uint8_t* Image() const { return image; }
  int16_t Height() const { return height; }
  int16_t NominalWidth() const { return nominal_width; }
  // The glyph drawn for a character code (codes without a glyph fall back to the default one).
  KIT_GLYPH Glyph(uint8_t ch) const;
  // Advance of one character: its own width when proportional, the nominal width otherwise.
  int16_t Advance(uint8_t ch, bool proportional) const;

 private:
  const uint8_t* image = nullptr;  // null for the built-in font
  int16_t height = KIT_BUILTIN_SIZE;
  int16_t nominal_width = KIT_BUILTIN_SIZE;
  uint16_t first = 0, last = 255, default_char = '?';
  const uint8_t* table = nullptr;
  const uint8_t* bitmaps = nullptr;
};

// True when `image` is a .FNT file the kit can draw from: every offset and size lies inside it.
bool KitCheckFont(const uint8_t* image, size_t size);

// The built-in font's rows for a character code, 8 bytes, most significant bit leftmost. Codes
// 32 to 127 have glyphs; all others are blank.
const uint8_t* KitBuiltInGlyph(uint8_t ch);

}  // namespace qor

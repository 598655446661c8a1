#pragma once
// Bitmap fonts of the kit: the built-in 8 x 8 glyph table and our .FNT file format.
//
// A .FNT file, all words little-endian:
//
//   offset  size  field
//        0     8  signature "QORFNT" 0x1A 0x00
//        8     2  format version: 1 (one byte per character) or 2 (Unicode)
//       10     2  header size (96 in version 1, 112 in version 2)
//       12     2  first character code (version 1; 0 in version 2)
//       14     2  last character code (version 1, at most 255; 0 in version 2)
//       16     2  ascent: rows from the cell top to the baseline
//       18     2  pixel size the font was rendered at
//       20     2  default character, drawn for codes that have no glyph
//       22     2  largest advance width
//       24    62  family name, zero-padded
//       86     2  nominal character width (the display's char_width)
//       88     2  cell height (the display's char_height)
//       90     2  offset of the glyph table (version 1; 0 in version 2)
//       92     2  offset of the bitmap area (version 1; 0 in version 2)
//       94     2  size of the bitmap area (version 1; 0 in version 2)
//   version 2 only:
//       96     4  number of glyphs
//      100     4  offset of the glyph table
//      104     4  offset of the bitmap area
//      108     4  size of the bitmap area
//
// Version 1's glyph table holds one 6-byte entry per code from first to last: signed left offset
// of the bitmap in the cell, bitmap width, advance width, a zero byte, and the bitmap's 16-bit
// offset in the bitmap area. An entry with width 0 and advance 0 is a code without a glyph. A
// version 1 file is at most 65,535 bytes.
//
// Version 2 is sparse: one 12-byte entry per glyph the font holds, in rising code point order:
// the code point (32 bits, at most U+10FFFF), signed left offset, bitmap width, advance width, a
// zero byte, and the bitmap's 32-bit offset in the bitmap area. A code point that is not in the
// table has no glyph and costs nothing, so a font of the Chinese characters costs what they
// take, not what the rest of Unicode would. A version 2 file is at most 16 MiB
// (KIT_FNT_MAX_UNICODE_SIZE): room for every CJK ideograph at 32 rows, and a bound on what a
// damaged or hostile file can make the loader read.
//
// In both, a bitmap is `height` rows of (width + 7) / 8 bytes, most significant bit leftmost.

#include <cstddef>
#include <cstdint>

namespace qor {

constexpr char KIT_FNT_SIGNATURE[8] = {'Q', 'O', 'R', 'F', 'N', 'T', 0x1A, 0x00};
constexpr uint16_t KIT_FNT_VERSION = 1;
constexpr uint16_t KIT_FNT_UNICODE_VERSION = 2;
constexpr size_t KIT_FNT_HEADER_SIZE = 96;
constexpr size_t KIT_FNT_UNICODE_HEADER_SIZE = 112;
constexpr size_t KIT_FNT_ENTRY_SIZE = 6;
constexpr size_t KIT_FNT_UNICODE_ENTRY_SIZE = 12;
constexpr size_t KIT_FNT_MAX_SIZE = 65535;
constexpr size_t KIT_FNT_MAX_UNICODE_SIZE = size_t(16) << 20;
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
constexpr size_t KIT_FNT_AT_COUNT32 = 96;
constexpr size_t KIT_FNT_AT_TABLE32 = 100;
constexpr size_t KIT_FNT_AT_BITMAPS32 = 104;
constexpr size_t KIT_FNT_AT_BITMAP_SIZE32 = 108;

constexpr int16_t KIT_BUILTIN_SIZE = 8;  // the built-in font's cells are 8 x 8

// One character's bitmap as the rasteriser draws it.
struct KIT_GLYPH {
  const uint8_t* bits = nullptr;  // rows of `stride` bytes, null when nothing is drawn
  int16_t stride = 0;
  int16_t width = 0;     // bitmap columns
  int16_t x_offset = 0;  // bitmap column 0 lies this far right of the cell's left edge
  int16_t advance = 0;   // proportional advance width
  int16_t rows = 0;      // bitmap rows (the height of the font the glyph comes from)
  int16_t y_offset = 0;  // bitmap row 0 lies this far below the cell's top (fallback fonts)
};

// A font ready to draw: the built-in table or a checked .FNT image. It only looks at the image;
// whoever loaded the image keeps it alive while the font is in use.
class KIT_FONT {
 public:
  KIT_FONT() { UseBuiltIn(); }

  // Takes a .FNT image after checking its header and that its table and bitmap area lie inside
  // it (every glyph of a version 1 image, too); false, and the font unchanged, for anything that
  // is not a sound font file. A version 2 image's glyphs are checked as they are looked up, so
  // that opening a large font costs no more than opening a small one; KitCheckFont checks them
  // all at once, for loaders.
  bool Open(const uint8_t* image, size_t size);
  void UseBuiltIn();

  const uint8_t* Image() const { return image; }
  int16_t Height() const { return height; }
  int16_t NominalWidth() const { return nominal_width; }
  int16_t Ascent() const { return ascent; }
  // The glyph of a code point; false (and `glyph` untouched) when the font has none.
  bool Find(char32_t code, KIT_GLYPH& glyph) const;
  // The glyph drawn for a code point: its own, else the default character's, else a blank cell.
  KIT_GLYPH Glyph(char32_t code) const;
  // Advance of one character: its own width when proportional, the nominal width otherwise.
  int16_t Advance(char32_t code, bool proportional) const;

 private:
  bool Entry(const uint8_t* e, KIT_GLYPH& glyph) const;
  const uint8_t* image = nullptr;  // null for the built-in font
  int16_t height = KIT_BUILTIN_SIZE;
  int16_t nominal_width = KIT_BUILTIN_SIZE;
  int16_t ascent = KIT_BUILTIN_SIZE - 1;
  uint16_t version = 0;
  uint32_t first = 0, last = 255, count = 0;
  char32_t default_char = '?';
  const uint8_t* table = nullptr;
  const uint8_t* bitmaps = nullptr;
  size_t bitmap_size = 0;
};

// True when `image` is a .FNT file the kit can draw from: every offset and size lies inside it,
// and a version 2 table is in strictly rising code point order.
bool KitCheckFont(const uint8_t* image, size_t size);

// The built-in font's rows for a character code, 8 bytes, most significant bit leftmost. Codes
// 32 to 127 have glyphs; all others are blank.
const uint8_t* KitBuiltInGlyph(uint8_t ch);

}  // namespace qor

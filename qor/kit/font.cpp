/*
 * Supplies glyph bitmaps for drawing text from two sources. One is a built-in 8x8 font for ASCII,
 * built at compile time from the GLYPH_ART picture. The other is font images in two versions of a
 * binary format, read in place. ReadLayout checks the header and that the entry table and bitmap
 * area lie inside the image, and KitCheckFont also checks each entry. KIT_FONT::Open keeps
 * pointers into the caller's image, so that data must outlive the font. Find indexes the older
 * version directly, and searches the Unicode version by a guessed slot and then a binary search.
 * Glyph falls back to the default character, then to a blank glyph of the nominal width.
 */
#include "qor/kit/font.h"

#include <array>
#include <cstring>

namespace qor {

namespace {

// The built-in font, characters 32 to 127, eight to a band; '#' is a set pixel. Capitals and
// digits stand on row 6, descenders use row 7, and column 7 is left free as letter spacing.
constexpr char GLYPH_ART[] =
    // ' '      '!'      '"'      '#'      '$'      '%'      '&'      '\''
    "........ ..##.... .##.##.. .##.##.. ..##.... ##....#. ..###... ...##..."
    "........ ..##.... .##.##.. .##.##.. .#####.. ##...##. .##.##.. ...##..."
    "........ ..##.... .#..#... #######. ##...... ....##.. ..###... ..##...."
    "........ ..##.... ........ .##.##.. .####... ...##... .###.##. ........"
    "........ ..##.... ........ #######. ....##.. ..##.... ##.###.. ........"
    "........ ........ ........ .##.##.. #####... .##..##. ##..##.. ........"
    "........ ..##.... ........ .##.##.. ..##.... ##...##. .###.##. ........"
    "........ ........ ........ ........ ........ ........ ........ ........"
    // '('      ')'      '*'      '+'      ','      '-'      '.'      '/'
    "....##.. ..##.... ........ ........ ........ ........ ........ ......##"
    "...##... ...##... .##..##. ...##... ........ ........ ........ .....##."
    "..##.... ....##.. ..####.. ...##... ........ ........ ........ ....##.."
    "..##.... ....##.. ######## .######. ........ .######. ........ ...##..."
    "..##.... ....##.. ..####.. ...##... ........ ........ ........ ..##...."
    "...##... ...##... .##..##. ...##... ...##... ........ ...##... .##....."
    "....##.. ..##.... ........ ........ ...##... ........ ...##... ##......"
    "........ ........ ........ ........ ..##.... ........ ........ ........"
    // '0'      '1'      '2'      '3'      '4'      '5'      '6'      '7'
    ".####... ..##.... .####... .####... ...###.. ######.. ..###... ######.."
    "##..##.. .###.... ##..##.. ##..##.. ..####.. ##...... .##..... ....##.."
    "##.###.. ..##.... ....##.. ....##.. .##.##.. #####... ##...... ...##..."
    "######.. ..##.... ...##... ..###... ##..##.. ....##.. #####... ..##...."
    "###.##.. ..##.... ..##.... ....##.. #######. ....##.. ##..##.. ..##...."
    "##..##.. ..##.... .##..... ##..##.. ....##.. ##..##.. ##..##.. ..##...."
    ".####... .####... ######.. .####... ....##.. .####... .####... ..##...."
    "........ ........ ........ ........ ........ ........ ........ ........"
    // '8'      '9'      ':'      ';'      '<'      '='      '>'      '?'
    ".####... .####... ........ ........ ....##.. ........ .##..... .####..."
    "##..##.. ##..##.. ...##... ...##... ...##... ........ ..##.... ##..##.."
    "##..##.. ##..##.. ...##... ...##... ..##.... .######. ...##... ....##.."
    ".####... .#####.. ........ ........ .##..... ........ ....##.. ...##..."
    "##..##.. ....##.. ........ ........ ..##.... .######. ...##... ..##...."
    "##..##.. ...##... ...##... ...##... ...##... ........ ..##.... ........"
    ".####... .###.... ...##... ...##... ....##.. ........ .##..... ..##...."
    "........ ........ ........ ..##.... ........ ........ ........ ........"
    // '@'      'A'      'B'      'C'      'D'      'E'      'F'      'G'
    ".#####.. ..##.... #####... .####... ####.... ######.. ######.. .####..."
    "##...##. .####... ##..##.. ##..##.. ##.##... ##...... ##...... ##..##.."
    "##.####. ##..##.. ##..##.. ##...... ##..##.. ##...... ##...... ##......"
    "##.####. ##..##.. #####... ##...... ##..##.. #####... #####... ##.###.."
    "##.###.. ######.. ##..##.. ##...... ##..##.. ##...... ##...... ##..##.."
    "##...... ##..##.. ##..##.. ##..##.. ##.##... ##...... ##...... ##..##.."
    ".#####.. ##..##.. #####... .####... ####.... ######.. ##...... .#####.."
    "........ ........ ........ ........ ........ ........ ........ ........"
    // 'H'      'I'      'J'      'K'      'L'      'M'      'N'      'O'
    "##..##.. .####... ...####. ##..##.. ##...... ##...##. ##...##. .####..."
    "##..##.. ..##.... ....##.. ##.##... ##...... ###.###. ###..##. ##..##.."
    "##..##.. ..##.... ....##.. ####.... ##...... #######. ####.##. ##..##.."
    "######.. ..##.... ....##.. ###..... ##...... ##.#.##. ##.####. ##..##.."
    "##..##.. ..##.... ##..##.. ####.... ##...... ##...##. ##..###. ##..##.."
    "##..##.. ..##.... ##..##.. ##.##... ##...... ##...##. ##...##. ##..##.."
    "##..##.. .####... .####... ##..##.. ######.. ##...##. ##...##. .####..."
    "........ ........ ........ ........ ........ ........ ........ ........"
    // 'P'      'Q'      'R'      'S'      'T'      'U'      'V'      'W'
    "#####... .####... #####... .####... ######.. ##..##.. ##..##.. ##...##."
    "##..##.. ##..##.. ##..##.. ##..##.. ..##.... ##..##.. ##..##.. ##...##."
    "##..##.. ##..##.. ##..##.. ##...... ..##.... ##..##.. ##..##.. ##...##."
    "#####... ##..##.. #####... .####... ..##.... ##..##.. ##..##.. ##.#.##."
    "##...... ##.###.. ####.... ....##.. ..##.... ##..##.. ##..##.. #######."
    "##...... .####... ##.##... ##..##.. ..##.... ##..##.. .####... ###.###."
    "##...... ...###.. ##..##.. .####... ..##.... .####... ..##.... ##...##."
    "........ ........ ........ ........ ........ ........ ........ ........"
    // 'X'      'Y'      'Z'      '['      '\\'     ']'      '^'      '_'
    "##..##.. ##..##.. ######.. .####... ##...... .####... ...#.... ........"
    "##..##.. ##..##.. ....##.. .##..... .##..... ...##... ..###... ........"
    ".####... ##..##.. ...##... .##..... ..##.... ...##... .##.##.. ........"
    "..##.... .####... ..##.... .##..... ...##... ...##... ##...##. ........"
    ".####... ..##.... .##..... .##..... ....##.. ...##... ........ ........"
    "##..##.. ..##.... ##...... .##..... .....##. ...##... ........ ........"
    "##..##.. ..##.... ######.. .####... ......## .####... ........ ........"
    "........ ........ ........ ........ ........ ........ ........ ########"
    // '`'      'a'      'b'      'c'      'd'      'e'      'f'      'g'
    "..##.... ........ ##...... ........ ....##.. ........ ..###... ........"
    "..##.... ........ ##...... ........ ....##.. ........ .##.##.. ........"
    "...##... .####... #####... .####... .#####.. .####... .##..... .#####.."
    "........ ....##.. ##..##.. ##..##.. ##..##.. ##..##.. ####.... ##..##.."
    "........ .#####.. ##..##.. ##...... ##..##.. ######.. .##..... ##..##.."
    "........ ##..##.. ##..##.. ##..##.. ##..##.. ##...... .##..... .#####.."
    "........ .#####.. #####... .####... .#####.. .####... .##..... ....##.."
    "........ ........ ........ ........ ........ ........ ........ #####..."
    // 'h'      'i'      'j'      'k'      'l'      'm'      'n'      'o'
    "##...... ..##.... ....##.. ##...... .###.... ........ ........ ........"
    "##...... ........ ........ ##...... ..##.... ........ ........ ........"
    "#####... .###.... ...###.. ##..##.. ..##.... ##.##... #####... .####..."
    "##..##.. ..##.... ....##.. ##.##... ..##.... #######. ##..##.. ##..##.."
    "##..##.. ..##.... ....##.. ####.... ..##.... ##.#.##. ##..##.. ##..##.."
    "##..##.. ..##.... ....##.. ##.##... ..##.... ##.#.##. ##..##.. ##..##.."
    "##..##.. .####... ##..##.. ##..##.. .####... ##...##. ##..##.. .####..."
    "........ ........ .####... ........ ........ ........ ........ ........"
    // 'p'      'q'      'r'      's'      't'      'u'      'v'      'w'
    "........ ........ ........ ........ .##..... ........ ........ ........"
    "........ ........ ........ ........ .##..... ........ ........ ........"
    "#####... .#####.. ##.##... .#####.. #####... ##..##.. ##..##.. ##...##."
    "##..##.. ##..##.. ###.##.. ##...... .##..... ##..##.. ##..##.. ##.#.##."
    "##..##.. ##..##.. ##...... .####... .##..... ##..##.. ##..##.. ##.#.##."
    "#####... .#####.. ##...... ....##.. .##.##.. ##..##.. .####... #######."
    "##...... ....##.. ##...... #####... ..###... .#####.. ..##.... .##.##.."
    "##...... ....##.. ........ ........ ........ ........ ........ ........"
    // 'x'      'y'      'z'      '{'      '|'      '}'      '~'      DEL
    "........ ........ ........ ...###.. ...##... ###..... .###.##. ........"
    "........ ........ ........ ..##.... ...##... ...##... ##.###.. ...#...."
    "##..##.. ##..##.. ######.. ..##.... ...##... ...##... ........ ..###..."
    ".####... ##..##.. ...##... ###..... ...##... ....###. ........ .##.##.."
    "..##.... ##..##.. ..##.... ..##.... ...##... ...##... ........ ##...##."
    ".####... .#####.. .##..... ..##.... ...##... ...##... ........ ##...##."
    "##..##.. ....##.. ######.. ...###.. ...##... ###..... ........ #######."
    "........ #####... ........ ........ ........ ........ ........ ........";

constexpr int ART_FIRST = 32;
constexpr int ART_COUNT = 96;
// Each band row holds 8 glyphs of 8 characters with a single space between them, 71 characters.
// The joined string literals add no separator between rows.
constexpr int ART_LINE = 8 * 9 - 1;  // eight glyph rows of 8 characters, one space between

// Twelve bands of eight rows of 71 characters. A missing or extra character anywhere in the art
// stops the build.
static_assert(sizeof(GLYPH_ART) - 1 == ART_COUNT / 8 * 8 * ART_LINE,
              "every band row is 71 characters");

// Runs at compile time. For code 65, i = 33, so band 4 and column 1, and row r starts at (32 + r)
// * 71 + 9. The leftmost character becomes bit 0x80. Codes 0 to 31 and 128 to 255 stay all zero.
constexpr std::array<std::array<uint8_t, 8>, 256> BuildGlyphs() {
  std::array<std::array<uint8_t, 8>, 256> glyphs{};
  for (int i = 0; i < ART_COUNT; ++i) {
    int band = i / 8, column = i % 8;
    for (int row = 0; row < 8; ++row) {
      uint8_t bits = 0;
      for (int x = 0; x < 8; ++x) {
        char c = GLYPH_ART[(band * 8 + row) * ART_LINE + column * 9 + x];
        if (c == '#') bits |= uint8_t(0x80 >> x);
      }
      glyphs[ART_FIRST + i][row] = bits;
    }
  }
  return glyphs;
}

constexpr std::array<std::array<uint8_t, 8>, 256> BUILTIN = BuildGlyphs();

// Little-endian 16-bit read. The caller must ensure two bytes are available at p.
uint16_t Word(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}

// Little-endian 32-bit read of four bytes at p.
uint32_t Long(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Where the header says the parts of a file lie, for either version.
struct LAYOUT {
  uint16_t version = 0;
  // table and bitmaps are byte offsets from the start of the image, and bitmap_size is the bitmap
  // area's length. count is the number of entries and entry is the size of one entry.
  size_t header = 0, count = 0, entry = 0, table = 0, bitmaps = 0, bitmap_size = 0;
  size_t width = 0, height = 0;
  uint32_t first = 0, last = 0;
};

// Checks the header and that the table and the bitmap area lie inside the image: everything a
// lookup needs before it may read an entry. The sums cannot overflow: every term is at most a
// 32-bit number and the image is far smaller than size_t's range.
bool ReadLayout(const uint8_t* image, size_t size, LAYOUT& l) {
  // The size is checked against the fixed header before any field is read.
  if (!image || size < KIT_FNT_HEADER_SIZE) return false;
  if (std::memcmp(image, KIT_FNT_SIGNATURE, sizeof KIT_FNT_SIGNATURE) != 0) return false;
  l.version = Word(image + KIT_FNT_AT_VERSION);
  l.header = Word(image + KIT_FNT_AT_HEADER_SIZE);
  l.width = Word(image + KIT_FNT_AT_WIDTH);
  l.height = Word(image + KIT_FNT_AT_HEIGHT);
  if (l.version == KIT_FNT_VERSION) {
    if (size > KIT_FNT_MAX_SIZE || l.header < KIT_FNT_HEADER_SIZE) return false;
    l.first = Word(image + KIT_FNT_AT_FIRST);
    l.last = Word(image + KIT_FNT_AT_LAST);
    // In this version entries run contiguously from first to last, so first = 32 and last = 127
    // give count 96. last is held to a single byte.
    if (l.first > l.last || l.last > 255) return false;
    l.count = l.last - l.first + 1;
    l.entry = KIT_FNT_ENTRY_SIZE;
    l.table = Word(image + KIT_FNT_AT_TABLE);
    l.bitmaps = Word(image + KIT_FNT_AT_BITMAPS);
    l.bitmap_size = Word(image + KIT_FNT_AT_BITMAP_SIZE);
  } else if (l.version == KIT_FNT_UNICODE_VERSION) {
    if (size > KIT_FNT_MAX_UNICODE_SIZE || l.header < KIT_FNT_UNICODE_HEADER_SIZE) return false;
    // The Unicode header is longer, and its extra 32-bit fields lie beyond the fixed header, so
    // the size is checked against it as well.
    if (size < KIT_FNT_UNICODE_HEADER_SIZE) return false;
    l.count = Long(image + KIT_FNT_AT_COUNT32);
    l.entry = KIT_FNT_UNICODE_ENTRY_SIZE;
    l.table = Long(image + KIT_FNT_AT_TABLE32);
    l.bitmaps = Long(image + KIT_FNT_AT_BITMAPS32);
    l.bitmap_size = Long(image + KIT_FNT_AT_BITMAP_SIZE32);
    // No more entries than the image could hold, before the table bounds check below.
    if (l.count > size / KIT_FNT_UNICODE_ENTRY_SIZE) return false;
  } else {
    return false;
  }
  if (l.header > size) return false;
  // Glyph width and height must each fit in one byte and must not be zero.
  if (l.width == 0 || l.width > 255 || l.height == 0 || l.height > 255) return false;
  // Both regions must begin after the header and end within the image. For example, 96 entries
  // starting at table must end by `size`.
  if (l.table < l.header || l.table + l.count * l.entry > size) return false;
  if (l.bitmaps < l.header || l.bitmaps + l.bitmap_size > size) return false;
  return true;
}

// The bitmap offset and width of an entry, for either version.
size_t EntryWidth(const uint8_t* e, uint16_t version) {
  // In the Unicode version the first four bytes of an entry hold the code, so each field sits four
  // bytes later. The x offset is at 0 or 4, the width at 1 or 5, and the advance at 2 or 6. The
  // bitmap offset is a 16-bit value at 4 or a 32-bit value at 8.
  return version == KIT_FNT_VERSION ? e[1] : e[5];
}
size_t EntryBitmap(const uint8_t* e, uint16_t version) {
  return version == KIT_FNT_VERSION ? Word(e + 4) : Long(e + 8);
}

}  // namespace

// Eight bytes, one per row from the top, with bit 0x80 as the leftmost pixel. Every code 0 to 255
// has an entry, blank outside 32 to 127.
const uint8_t* KitBuiltInGlyph(uint8_t ch) {
  return BUILTIN[ch].data();
}

// Beyond ReadLayout, Unicode codes must rise strictly and stay within 0x10FFFF, which Find's
// binary search relies on. Every glyph with a width must have its bitmap inside the bitmap area.
// Zero-width entries have no bitmap and are skipped.
bool KitCheckFont(const uint8_t* image, size_t size) {
  LAYOUT l;
  if (!ReadLayout(image, size, l)) return false;
  uint32_t previous = 0;
  for (size_t i = 0; i < l.count; ++i) {
    const uint8_t* entry = image + l.table + i * l.entry;
    if (l.version == KIT_FNT_UNICODE_VERSION) {
      const uint32_t code = Long(entry);
      if (code > 0x10FFFF || (i > 0 && code <= previous)) return false;
      previous = code;
    }
    const size_t glyph_width = EntryWidth(entry, l.version);
    if (glyph_width == 0) continue;
    // Rows are padded to whole bytes: width 10 and height 16 give 2 * 16 = 32 bytes.
    const size_t bytes = (glyph_width + 7) / 8 * l.height;
    if (EntryBitmap(entry, l.version) + bytes > l.bitmap_size) return false;
  }
  return true;
}

bool KIT_FONT::Open(const uint8_t* data, size_t size) {
  LAYOUT l;
  if (!ReadLayout(data, size, l)) return false;
  // Only the older version runs the per-entry check at open. For either version, Entry bounds each
  // bitmap when it is looked up.
  if (l.version == KIT_FNT_VERSION && !KitCheckFont(data, size)) return false;
  image = data;
  version = l.version;
  height = int16_t(l.height);
  nominal_width = int16_t(l.width);
  // The ascent and default character come from the fixed header in both versions. first and last
  // stay 0 for the Unicode version, whose LAYOUT never sets them.
  ascent = int16_t(Word(data + KIT_FNT_AT_ASCENT));
  first = l.first;
  last = l.last;
  count = uint32_t(l.count);
  default_char = Word(data + KIT_FNT_AT_DEFAULT);
  table = data + l.table;
  bitmaps = data + l.bitmaps;
  bitmap_size = l.bitmap_size;
  return true;
}

// A null image makes Find use the built-in table, and makes Advance return the nominal width for
// every code.
void KIT_FONT::UseBuiltIn() {
  image = nullptr;
  version = 0;
  height = nominal_width = KIT_BUILTIN_SIZE;
  ascent = KIT_BUILTIN_SIZE - 1;
  first = 0;
  last = 255;
  count = 0;
  default_char = '?';
  table = bitmaps = nullptr;
  bitmap_size = 0;
}

// An entry's glyph; false for an entry without one or whose bitmap would lie outside the area.
bool KIT_FONT::Entry(const uint8_t* e, KIT_GLYPH& g) const {
  const size_t width = EntryWidth(e, version);
  const uint8_t advance = version == KIT_FNT_VERSION ? e[2] : e[6];
  if (width == 0 && advance == 0) return false;
  const size_t stride = (width + 7) / 8;
  const size_t at = EntryBitmap(e, version);
  // Width 12 and height 16 need a stride of 2, so 32 bytes from `at` must fit within bitmap_size.
  if (width && at + stride * size_t(height) > bitmap_size) return false;
  g.x_offset = int8_t(version == KIT_FNT_VERSION ? e[0] : e[4]);
  g.width = int16_t(width);
  g.advance = advance;
  g.stride = int16_t(stride);
  g.rows = height;
  g.y_offset = 0;
  g.bits = width ? bitmaps + at : nullptr;
  return true;
}

bool KIT_FONT::Find(char32_t code, KIT_GLYPH& g) const {
  if (!image) {
    // The built-in table covers ASCII (its control codes blank); nothing above it.
    if (code > 127) return false;
    g.bits = KitBuiltInGlyph(uint8_t(code));
    g.stride = 1;
    g.width = g.advance = KIT_BUILTIN_SIZE;
    g.x_offset = g.y_offset = 0;
    g.rows = KIT_BUILTIN_SIZE;
    return true;
  }
  if (version == KIT_FNT_VERSION) {
    // Codes outside first to last are missing. Inside that range, the entry index is code - first.
    if (code < first || code > last) return false;
    return Entry(table + (code - first) * KIT_FNT_ENTRY_SIZE, g);
  }
  if (count == 0) return false;
  // Most text is in the font's first run of codes (ASCII in ours): try the place the code would
  // have there before searching the table.
  auto code_at = [&](uint32_t i) { return Long(table + size_t(i) * KIT_FNT_UNICODE_ENTRY_SIZE); };
  const uint32_t base = code_at(0);
  // With base 32 and code 65, slot 33 is tried and used if it holds 65. Otherwise the binary
  // search below runs over the sorted codes in [lo, hi).
  if (code >= base && code - base < count && code_at(code - base) == code)
    return Entry(table + size_t(code - base) * KIT_FNT_UNICODE_ENTRY_SIZE, g);
  uint32_t lo = 0, hi = count;
  while (lo < hi) {
    const uint32_t mid = lo + (hi - lo) / 2;
    const uint32_t at = code_at(mid);
    if (at == code) return Entry(table + size_t(mid) * KIT_FNT_UNICODE_ENTRY_SIZE, g);
    if (at < code)
      lo = mid + 1;
    else
      hi = mid;
  }
  return false;
}

KIT_GLYPH KIT_FONT::Glyph(char32_t code) const {
  KIT_GLYPH g;
  // If neither the code nor default_char is found, the glyph keeps KIT_GLYPH's defaults except
  // that it advances by nominal_width over the font's height.
  if (Find(code, g) || Find(default_char, g)) return g;
  g.advance = nominal_width;
  g.rows = height;
  return g;
}

int16_t KIT_FONT::Advance(char32_t code, bool proportional) const {
  // Fixed-pitch requests and the built-in font always use nominal_width. Otherwise the advance
  // comes from Glyph, including its fallbacks.
  if (!proportional || !image) return nominal_width;
  return Glyph(code).advance;
}

}  // namespace qor

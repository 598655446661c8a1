#pragma once
// Text of the kit: fonts, measuring and drawing.

#include <cstdint>

#include "qor/kit/kit_state.h"

namespace qor {

// ---- Text ------------------------------------------------------------------------------------

// Text is UTF-8 (qor/kit/utf8.h): measured, drawn and cut by character; bytes that are not
// UTF-8 draw as U+FFFD.
//
// Selects a .FNT image (checked first; a bad one selects the built-in font and gives 0) or, for
// null, the built-in 8 x 8 font. The caller keeps the image alive while it is selected.
// Selecting another font drops the fallbacks.
int16_t KitSetFont(const uint8_t* image, uint32_t size);
// Fonts asked, in order, for the characters the selected font has no glyph for; their glyphs
// stand on the selected font's baseline. At most KIT_MAX_FALLBACKS; images that do not open are
// left out. Gives the number taken. The caller keeps the images alive while they are used.
constexpr int16_t KIT_MAX_FALLBACKS = 4;
int16_t KitSetFallbackFonts(const uint8_t* const* images, const uint32_t* sizes, int16_t count);
void KitTextFace(int16_t face);
void KitTextAlign(int16_t horizontal, int16_t vertical);
int16_t KitFontHeight();
int16_t KitFontWidth();  // nominal width
// Draws at the pen position (under the alignment) and moves the pen past the text. Replace
// paints the cells' background colour too; transparent writes glyph pixels only; xor inverts
// them with the pen colour.
void KitDrawChar(char32_t code);
// At most `length` characters (not bytes), stopping at a terminator; all of them when length < 0.
void KitDrawString(const char* text, int32_t length = -1);
int16_t KitCharWidth(char32_t code);
int16_t KitStringWidth(const char* text, int32_t length = -1);

}  // namespace qor

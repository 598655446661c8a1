#pragma once
// UTF-8, the library's text: one decoder that every part of the library measures, draws, cuts,
// edits and writes text through, so that they all agree on where a character begins and ends.
//
// Bytes that are not UTF-8 (overlong forms, surrogates, code points above U+10FFFF, stray
// continuation bytes, a sequence cut short) decode as U+FFFD: each maximal part of a broken
// sequence is one U+FFFD, as the Unicode standard recommends, so a character is never split and
// the same bytes always give the same characters. No function reads past the size it is given.

#include <cstddef>
#include <cstdint>

namespace qor {

constexpr char32_t UTF8_REPLACEMENT = 0xFFFD;
constexpr char32_t UTF8_MAX_CODE = 0x10FFFF;
constexpr size_t UTF8_MAX_BYTES = 4;  // the longest encoding of one character

// Decodes the character at the start of text[0, size): its code point in `code` and the number
// of bytes it takes (1 to 4; 0 only when size is 0). Broken bytes give U+FFFD.
size_t Utf8Decode(const char* text, size_t size, char32_t& code);
// True when the bytes at the start of text[0, size) are one well-formed character.
bool Utf8IsValidAt(const char* text, size_t size);
// Writes a code point's encoding into out (room for UTF8_MAX_BYTES) and gives its length; a
// surrogate or a number past U+10FFFF is written as U+FFFD.
size_t Utf8Encode(char32_t code, char* out);
// Characters in text[0, size).
size_t Utf8Count(const char* text, size_t size);
// Bytes taken by the first `count` characters of text[0, size) (all of them when fewer).
size_t Utf8Skip(const char* text, size_t size, size_t count);
// Byte offset of the start of the character that ends at `at` (0 when at is 0): the boundary
// before `at` as a forward decode from the start finds it.
size_t Utf8Previous(const char* text, size_t at);
// The longest start of text[0, size) that ends on a character boundary and takes at most
// max_bytes bytes: where a text may be cut to fit a buffer without splitting a character.
size_t Utf8Fit(const char* text, size_t size, size_t max_bytes);
// Bytes of a terminated text holding at most `count` characters (all when count < 0), never
// read past the terminator.
size_t Utf8Bytes(const char* text, long count);

}  // namespace qor

#include "qor/kit/utf8.h"

#include <cstring>

namespace qor {

size_t Utf8Decode(const char* text, size_t size, char32_t& code) {
  code = UTF8_REPLACEMENT;
  if (size == 0) return 0;
  const auto* s = reinterpret_cast<const uint8_t*>(text);
  const uint8_t b0 = s[0];
  if (b0 < 0x80) {
    code = b0;
    return 1;
  }
  // The lead byte fixes the length and the range the second byte may take: this leaves out
  // overlong forms (E0 80..9F, F0 80..8F), surrogates (ED A0..BF) and codes past U+10FFFF.
  size_t length;
  uint8_t lo = 0x80, hi = 0xBF;
  char32_t value;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    value = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    value = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 1;  // a continuation byte without a lead, C0, C1 or F5..FF
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= size) return i;  // cut short: the bytes so far are one broken character
    const uint8_t b = s[i];
    if (b < lo || b > hi) return i;
    lo = 0x80;
    hi = 0xBF;
    value = (value << 6) | (b & 0x3F);
  }
  code = value;
  return length;
}

bool Utf8IsValidAt(const char* text, size_t size) {
  char32_t code;
  const size_t n = Utf8Decode(text, size, code);
  return n > 0 && (code != UTF8_REPLACEMENT || (n == 3 && uint8_t(text[0]) == 0xEF));
}

size_t Utf8Encode(char32_t code, char* out) {
  if ((code >= 0xD800 && code <= 0xDFFF) || code > UTF8_MAX_CODE) code = UTF8_REPLACEMENT;
  if (code < 0x80) {
    out[0] = char(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = char(0xC0 | (code >> 6));
    out[1] = char(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = char(0xE0 | (code >> 12));
    out[1] = char(0x80 | ((code >> 6) & 0x3F));
    out[2] = char(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (code >> 18));
  out[1] = char(0x80 | ((code >> 12) & 0x3F));
  out[2] = char(0x80 | ((code >> 6) & 0x3F));
  out[3] = char(0x80 | (code & 0x3F));
  return 4;
}

size_t Utf8Count(const char* text, size_t size) {
  size_t count = 0;
  char32_t code;
  for (size_t at = 0; at < size; ++count) at += Utf8Decode(text + at, size - at, code);
  return count;
}

size_t Utf8Skip(const char* text, size_t size, size_t count) {
  size_t at = 0;
  char32_t code;
  for (; count > 0 && at < size; --count) at += Utf8Decode(text + at, size - at, code);
  return at;
}

size_t Utf8Previous(const char* text, size_t at) {
  size_t start = 0, next = 0;
  char32_t code;
  while (next < at) {
    start = next;
    next += Utf8Decode(text + next, at - next, code);
  }
  return start;
}

size_t Utf8Fit(const char* text, size_t size, size_t max_bytes) {
  size_t at = 0;
  char32_t code;
  while (at < size) {
    const size_t n = Utf8Decode(text + at, size - at, code);
    if (at + n > max_bytes) break;
    at += n;
  }
  return at;
}

size_t Utf8Bytes(const char* text, long count) {
  if (!text) return 0;
  if (count < 0) return std::strlen(text);
  // Character by character, reading each one's bytes only as far as they continue it: a text
  // that is not terminated is read no further than its `count` whole characters.
  const auto* s = reinterpret_cast<const uint8_t*>(text);
  size_t at = 0;
  for (long i = 0; i < count && s[at]; ++i) {
    const uint8_t lead = s[at];
    const size_t most = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    size_t size = 1;
    while (size < most && (s[at + size] & 0xC0) == 0x80) ++size;
    char32_t code;
    at += Utf8Decode(text + at, size, code);
  }
  return at;
}

}  // namespace qor

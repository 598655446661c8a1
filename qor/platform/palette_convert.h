#pragma once
// Sixteen colour indexes to sixteen 32-bit pixels at a time. With only 16 colours, each byte of
// a pixel is a byte shuffle of the indexes through a 16-byte table, and unpacking interleaves the
// four bytes into pixels (blue, green, red, alpha in memory order). Shared by the upright and the
// turned presentation; callers check HasSsse3() first.

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QOR_HAVE_SSSE3_PATH 1
#endif

namespace qor {

#if defined(QOR_HAVE_SSSE3_PATH)
// The palette table split into its four byte channels.
struct PALETTE_SHUFFLE {
  __m128i channel[4];  // blue, green, red, alpha
};

__attribute__((target("ssse3"))) inline PALETTE_SHUFFLE MakePaletteShuffle(
    const uint32_t table[16]) {
  alignas(16) uint8_t bytes[4][16];
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 4; ++c) bytes[c][i] = static_cast<uint8_t>(table[i] >> (8 * c));
  PALETTE_SHUFFLE p;
  for (int c = 0; c < 4; ++c)
    p.channel[c] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[c]));
  return p;
}

// Writes the 16 pixels of 16 indexes (only their low four bits count) to `out`.
__attribute__((target("ssse3"))) inline void ConvertSixteen(const PALETTE_SHUFFLE& p,
                                                            __m128i indexes, uint32_t* out) {
  const __m128i index = _mm_and_si128(indexes, _mm_set1_epi8(0x0F));
  const __m128i b = _mm_shuffle_epi8(p.channel[0], index);
  const __m128i g = _mm_shuffle_epi8(p.channel[1], index);
  const __m128i r = _mm_shuffle_epi8(p.channel[2], index);
  const __m128i a = _mm_shuffle_epi8(p.channel[3], index);
  const __m128i bg_low = _mm_unpacklo_epi8(b, g), bg_high = _mm_unpackhi_epi8(b, g);
  const __m128i ra_low = _mm_unpacklo_epi8(r, a), ra_high = _mm_unpackhi_epi8(r, a);
  auto* to = reinterpret_cast<__m128i*>(out);
  // Stored one by one from registers: through an array the compiler goes by the stack.
  _mm_storeu_si128(to, _mm_unpacklo_epi16(bg_low, ra_low));
  _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(bg_low, ra_low));
  _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(bg_high, ra_high));
  _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(bg_high, ra_high));
}

inline bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

}  // namespace qor

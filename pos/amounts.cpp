#include "pos/amounts.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "qor/controls/label.h"

using namespace qor;

// The truncation rule depends on the product keeping at least 64 significant bits.
static_assert(std::numeric_limits<long double>::digits >= 64,
              "the tax needs an extended-precision product");

// Pixels kept free between a caption and its value.
constexpr int16_t CAPTION_GAP = 2;

int32_t SalesTax(int32_t subtotal) {
  const long double product =
      static_cast<long double>(subtotal) * static_cast<long double>(TAX_RATE);
  // |product| < 2^31 * 0.0725: the conversion always fits.
  return static_cast<int32_t>(product);
}

void FormatAmount(int64_t cents, char* out, size_t size) {
  if (!out || size == 0) return;
  // Unsigned, so that even the most negative number has a magnitude.
  const int64_t v = cents;
  const uint64_t magnitude = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
  std::snprintf(out, size, "%s%llu.%02llu", v < 0 ? "-" : "",
                static_cast<unsigned long long>(magnitude / 100),
                static_cast<unsigned long long>(magnitude % 100));
}

void KeepCaptionClear(LABEL* caption, const LABEL* value, int16_t spacing) {
  if (!caption || !value) return;
  const int16_t home = int16_t(value->anchor_x - spacing);
  const int16_t want = std::min<int16_t>(home, int16_t(value->rect.left - CAPTION_GAP));
  if (caption->anchor_x == want) return;
  caption->anchor_x = want;
  // The same text again: the label repaints its old place and draws itself at the new one.
  caption->SetText(caption->text, nullptr);
}

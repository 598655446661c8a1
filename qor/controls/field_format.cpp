#include "qor/controls/field_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qor/controls/field.h"

namespace qor {

namespace {

// Significant digits a double keeps faithfully: more would show the binary representation's
// noise (0.1 as 0.10000000000000001) in wide fields.
constexpr int16_t DOUBLE_DIGITS = 15;

int16_t Length(const char* t) {
  return int16_t(std::strlen(t));
}

// Spaces, then `sign` (may be empty), then `body`, `width` characters in all. The callers have
// checked that sign and body fit the width, and the width fits the buffer.
void RightJustify(char* out, int16_t width, const char* sign, const char* body) {
  const int16_t ns = Length(sign), nb = Length(body);
  const int16_t pad = int16_t(width - ns - nb);
  if (pad < 0 || width > FIELD_MAX_LENGTH) return;
  std::memset(out, ' ', size_t(pad));
  std::memcpy(out + pad, sign, size_t(ns));
  std::memcpy(out + pad + ns, body, size_t(nb));
  out[width] = 0;
}

void Overflow(char* out, int16_t width) {
  std::memset(out, FIELD_OVERFLOW_CHAR, size_t(width));
  out[width] = 0;
}

void FormatInteger(int32_t v, int16_t width, char* out) {
  char tmp[32];
  const int n = std::snprintf(tmp, sizeof tmp, "%*ld", int(width), long(v));
  if (n < 0 || n > width)
    Overflow(out, width);
  else
    std::memcpy(out, tmp, size_t(n) + 1);
}

// The text of |v| from `nd` significant `digits` with the point after `decpt` of them: a leading
// "0" before a point that lies before the first digit, zeros where the integer part is longer
// than the digits. Returns its length.
int16_t PlaceDigits(const char* digits, int16_t nd, int decpt, char* work) {
  int16_t n = 0;
  if (decpt <= 0) {
    work[n++] = '0';
    work[n++] = '.';
    for (int i = 0; i < -decpt; ++i) work[n++] = '0';
    for (int16_t i = 0; i < nd; ++i) work[n++] = digits[i];
  } else {
    for (int i = 0; i < decpt; ++i) work[n++] = i < nd ? digits[i] : '0';
    work[n++] = '.';
    for (int16_t i = int16_t(decpt); i < nd; ++i) work[n++] = digits[i];
  }
  work[n] = 0;
  return n;
}

// Trailing zeros stripped (d < 0) or the text cut d places after the point.
int16_t CutDecimals(char* work, int16_t n, int16_t d) {
  if (d < 0) {
    while (work[n - 1] == '0') --n;  // stops at the point at the latest
    if (work[n - 1] == '.') --n;
  } else {
    const int16_t keep = int16_t(std::strchr(work, '.') - work + 1 + d);
    if (keep < n) n = keep;
  }
  work[n] = 0;
  return n;
}

// The double rule with `sig` significant digits: digits and point position, leading "0" before a
// point that lies before the first digit, trailing zeros stripped (d < 0) or the text cut d
// places after the point, the sign, spaces in front up to `width`. False when the result is
// wider than `width`. `pad_integer` lets an integer part longer than the digits end in zeros.
bool DoubleText(double v, int16_t width, int16_t d, int16_t sig, bool pad_integer, char* out) {
  char sci[48];
  std::snprintf(sci, sizeof sci, "%.*e", int(sig - 1), std::fabs(v));
  char digits[DOUBLE_DIGITS + 1];
  int16_t nd = 0;
  const char* p = sci;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && nd < sig) digits[nd++] = *p;
  if (*p != 'e') return false;
  const int decpt = std::atoi(p + 1) + 1;
  if (decpt > nd && !pad_integer) return false;
  if (decpt > 340 || decpt < -340) return false;  // not a finite double

  char work[400];  // room for the leading zeros of the smallest doubles
  const int16_t n = CutDecimals(work, PlaceDigits(digits, nd, decpt, work), d);
  const bool negative = v < 0;
  const int16_t total = int16_t(n + (negative ? 1 : 0));
  if (total > width) return false;
  RightJustify(out, width, negative ? "-" : "", work);
  return true;
}

// Fixed decimals keep their column or the number does not fit. A floating number first tries the
// decimals its text shows, then gives up digits until it fits; what is still too wide shows
// rounded to a whole number when that fits, else as overflow.
void FormatDouble(double v, int16_t width, int16_t d, bool fixed, char* out) {
  if (!std::isfinite(v)) return Overflow(out, width);
  const int16_t most = std::min(width, DOUBLE_DIGITS);
  if (d >= 0 && DoubleText(v, width, d, most, true, out)) return;
  if (fixed) return Overflow(out, width);
  for (int16_t sig = most; sig >= 1; --sig)
    if (DoubleText(v, width, -1, sig, sig == most, out)) return;
  char tmp[400];
  std::snprintf(tmp, sizeof tmp, "%.0f", v);
  const char* whole = std::strcmp(tmp, "-0") == 0 ? "0" : tmp;
  if (Length(whole) > width) return Overflow(out, width);
  RightJustify(out, width, "", whole);
}

}  // namespace

void FormatFieldValue(int16_t kind, const void* value, int16_t width, int16_t decimals,
                      char* text) {
  switch (kind) {
    case FIELD_INT:
      FormatInteger(*static_cast<const int16_t*>(value), width, text);
      break;
    case FIELD_LONG:
      FormatInteger(*static_cast<const int32_t*>(value), width, text);
      break;
    case FIELD_DOUBLE: {
      int16_t d = decimals;
      if (d < 0) {
        const char* point = std::strrchr(text, '.');
        d = point ? Length(point + 1) : -1;
      }
      FormatDouble(*static_cast<const double*>(value), width, d, decimals >= 0, text);
      break;
    }
    default:
      break;
  }
}

int16_t ParseFieldValue(int16_t kind, const char* text, void* value) {
  switch (kind) {
    case FIELD_INT: {
      const long v = std::strtol(text, nullptr, 10);
      if (v < INT16_MIN || v > INT16_MAX) return 0;
      *static_cast<int16_t*>(value) = int16_t(v);
      return 1;
    }
    case FIELD_LONG: {
      const long long v = std::strtoll(text, nullptr, 10);
      if (v < INT32_MIN || v > INT32_MAX) return 0;
      *static_cast<int32_t*>(value) = int32_t(v);
      return 1;
    }
    case FIELD_DOUBLE:
      *static_cast<double*>(value) = std::strtod(text, nullptr);
      return 1;
    default:
      return 0;
  }
}

void ClearFieldValue(int16_t kind, void* value) {
  switch (kind) {
    case FIELD_INT:
      *static_cast<int16_t*>(value) = 0;
      break;
    case FIELD_LONG:
      *static_cast<int32_t*>(value) = 0;
      break;
    default:
      *static_cast<double*>(value) = 0.0;
      break;
  }
}

}  // namespace qor

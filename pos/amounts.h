#pragma once
// Money in the point of sale: integer cents throughout, the sales tax, amounts as text, and the
// ceiling that keeps every total exact in 32 bits.

#include <cstddef>
#include <cstdint>

namespace qor {
class LABEL;
}  // namespace qor
using namespace qor;

// The sales tax rate: the double nearest 0.0725 (a hair below it).
constexpr double TAX_RATE = 0.0725;

// The largest sub-total a ticket may reach, in cents (9,999,999.99). With the tax and the
// largest order-type charge on top the total still fits a 32-bit number; a change that would
// pass it is refused.
constexpr int32_t SUBTOTAL_MAX = 999999999;

// Room for any amount a ticket can reach as text, and its terminator (a 32-bit amount takes at
// most 12 characters, "-21474836.48").
constexpr int16_t AMOUNT_TEXT_SIZE = 16;

// The tax on a sub-total: the product with TAX_RATE formed in extended precision (a 64-bit
// significand) and truncated toward zero to whole cents. 4.00 gives 0.28 and 12.00 gives 0.86:
// the rate's double lies just below 0.0725, which a double-precision product would round away.
int32_t SalesTax(int32_t subtotal);

// Cents as the amounts are shown: two decimals, no currency sign ("0.00", "2.25", "-0.05",
// "12345.67"). Formed from the integer, so every amount is exact however large; `size` bounds
// what is written, terminator included.
void FormatAmount(int64_t cents, char* out, size_t size);

// A right-anchored caption left of a right-anchored value (both labels of one group): when the
// value grows wider than the room it was laid out for, the caption steps left so that the two
// never overlap, and it returns to its place when the value shrinks again. `spacing` is the
// distance between the two anchors as built.
void KeepCaptionClear(LABEL* caption, const LABEL* value, int16_t spacing);

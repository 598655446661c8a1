#pragma once
// Clamp16: an integer of any type brought into the 16-bit coordinate range, for coordinates and
// counts computed in wider arithmetic.

#include <cstdint>
#include <type_traits>
#include <utility>

namespace qor {

// The comparisons are exact across signed and unsigned types, so a large unsigned value ends at
// INT16_MAX rather than wrapping.
template <typename T>
constexpr int16_t Clamp16(T v) {
  static_assert(std::is_integral_v<T>, "Clamp16 takes an integer");
  if (std::cmp_less(v, INT16_MIN)) return INT16_MIN;
  if (std::cmp_greater(v, INT16_MAX)) return INT16_MAX;
  return static_cast<int16_t>(v);
}

}  // namespace qor

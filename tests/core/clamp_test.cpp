#include "qor/core/clamp.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

using namespace qor;

// The copies it replaced took int, int32_t and long; the edges of each, and the unsigned and
// 64-bit values none of them could take without wrapping first.
TEST(Clamp16, BringsAnyIntegerIntoRange) {
  EXPECT_EQ(Clamp16(0), 0);
  EXPECT_EQ(Clamp16(-5), -5);
  EXPECT_EQ(Clamp16(32767), INT16_MAX);
  EXPECT_EQ(Clamp16(32768), INT16_MAX);
  EXPECT_EQ(Clamp16(-32768), INT16_MIN);
  EXPECT_EQ(Clamp16(-32769), INT16_MIN);
  EXPECT_EQ(Clamp16(INT32_MAX), INT16_MAX);
  EXPECT_EQ(Clamp16(INT32_MIN), INT16_MIN);
  EXPECT_EQ(Clamp16(long(1) << 40), INT16_MAX);
  EXPECT_EQ(Clamp16(-(int64_t(1) << 40)), INT16_MIN);
  EXPECT_EQ(Clamp16(int64_t(1234)), 1234);
  EXPECT_EQ(Clamp16(size_t(40000)), INT16_MAX);
  EXPECT_EQ(Clamp16(SIZE_MAX), INT16_MAX);
  EXPECT_EQ(Clamp16(uint16_t(65535)), INT16_MAX);
  EXPECT_EQ(Clamp16(int16_t(-7)), -7);
  static_assert(Clamp16(70000) == INT16_MAX);
}

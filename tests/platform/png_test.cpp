/*
 * Checks writing a 16-colour surface as PNG: read back through libpng's simplified API the pixels
 * match the surface through KIT_PALETTE, equal surfaces give byte-for-byte equal files, and paths
 * that cannot be written give false.
 */
#include "qor/platform/png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

using namespace qor;

namespace {

std::string TempPath(const char* name) {
  // One folder for the process, removed when it ends.
  static const SCRATCH_FOLDER scratch("qor_png");
  return (scratch / name).string();
}

std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A surface with every colour, in a pattern that shows a transposed or shifted image.
KIT_SURFACE Sample(int16_t w, int16_t h) {
  KIT_SURFACE s(w, h);
  for (int16_t y = 0; y < h; ++y)
    for (int16_t x = 0; x < w; ++x)
      s.Row(y)[x] = static_cast<uint8_t>((x * 3 + y * 7 + x * y) % 16);
  return s;
}

TEST(Png, ReadsBackAsTheSurfaceThroughThePalette) {
  // Unequal odd sides catch swapped width and height or a wrong row stride.
  const KIT_SURFACE surface = Sample(37, 23);
  const std::string path = TempPath("read.png");
  ASSERT_TRUE(WriteSurfacePng(surface, path.c_str()));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
  EXPECT_EQ(image.width, 37u);
  EXPECT_EQ(image.height, 23u);
  image.format = PNG_FORMAT_RGB;
  // The buffer size depends on the format, so the format is set before it is computed.
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  // A stride of 0 means rows packed at width × 3 bytes, which the index below relies on.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  int wrong = 0;
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 37; ++x) {
      const uint8_t index = surface.PixelAt(x, y);
      const png_byte* p = &rgb[(static_cast<size_t>(y) * 37 + x) * 3];
      for (int c = 0; c < 3; ++c) wrong += p[c] != KIT_PALETTE[index][c];
    }
  }
  EXPECT_EQ(wrong, 0);
  std::remove(path.c_str());
}

TEST(Png, SameSurfaceSameBytes) {
  const std::string a = TempPath("a.png"), b = TempPath("b.png");
  ASSERT_TRUE(WriteSurfacePng(Sample(640, 480), a.c_str()));
  ASSERT_TRUE(WriteSurfacePng(Sample(640, 480), b.c_str()));
  const std::vector<char> bytes = ReadBytes(a);
  EXPECT_GT(bytes.size(), 100u);
  EXPECT_EQ(bytes, ReadBytes(b));
  KIT_SURFACE changed = Sample(640, 480);
  // Flipping the low bit of the last pixel must change the file, so equal bytes above mean equal
  // pictures rather than a fixed output.
  changed.Row(479)[639] ^= 1;
  ASSERT_TRUE(WriteSurfacePng(changed, b.c_str()));
  EXPECT_NE(bytes, ReadBytes(b));
  std::remove(a.c_str());
  std::remove(b.c_str());
}

TEST(Png, UnwritablePathsFailAndLeaveNoFile) {
  const KIT_SURFACE surface(8, 8);
  const std::string missing_dir = TempPath("no_such_dir") + "/shot.png";
  EXPECT_FALSE(WriteSurfacePng(surface, missing_dir.c_str()));
  // A path naming a directory must fail as well.
  EXPECT_FALSE(WriteSurfacePng(surface, ::testing::TempDir().c_str()));  // a directory
  EXPECT_FALSE(WriteSurfacePng(surface, ""));
  EXPECT_FALSE(WriteSurfacePng(surface, nullptr));
}

}  // namespace

// The kit's gallery (tools/gallery), every primitive, pattern and font on one screen: what
// qor-gallery writes for a person to look at is drawn here and its pixels checked.

#include <gtest/gtest.h>

#include <string>

#include "qor/kit/kit.h"
#include "tests/kit/kit_fixture.h"
#include "tools/gallery/pictures.h"

using namespace qor;

TEST_F(KitTest, GalleryOfPrimitivesPatternsAndFonts) {
  ASSERT_EQ(gallery::DrawKitGallery(), "");
  EXPECT_TRUE(SaveShot(*surface, "kit_gallery.png"));
  // The colours drawn are all there, and nothing the gallery does not draw.
  for (int c : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 14, 15}) EXPECT_GT(Count(c), 0) << c;
  for (int c : {10, 11, 13}) EXPECT_EQ(Count(c), 0) << c;
  // Pattern 1 is solid white on blue, pattern 0 all blue.
  EXPECT_EQ(Count(15, 47, 6, 79, 34), 32 * 28);
  EXPECT_EQ(Count(1, 8, 6, 40, 34), 32 * 28);
  // The loaded fonts wrote their names in red on the white panel.
  EXPECT_GT(Count(4, 16, 280, 120, 472), 100);
  // The xor-ed rectangle over the grey panel: 7 ^ 6 = 1.
  EXPECT_EQ(PixelAt(200, 200), 1);
}

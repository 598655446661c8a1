/*
 * Checks SdlVideoDriverAccepted: drivers that show a window are accepted as they are, while
 * offscreen and dummy are accepted only when SDL_VIDEODRIVER names them as a whole comma-separated
 * entry, in any letter case; a null driver is rejected.
 */
#include "qor/platform/sdl_video.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

TEST(SdlLoad, InvisibleVideoDriversOnlyWhenAskedFor) {
  struct Case {
    const char* driver;
    const char* requested;
    bool accepted;
  };
  // "offscreen," passes while ",dumm" and "offscreen2" fail, so an entry must match the whole
  // name, not a prefix or a longer word.
  const Case cases[] = {
      {"x11", nullptr, true},
      {"wayland", "x11", true},
      {"KMSDRM", nullptr, true},
      {"offscreen", nullptr, false},
      {"dummy", nullptr, false},
      {"offscreen", "", false},
      {"offscreen", "dummy", false},
      {"dummy", "x11,offscreen", false},
      {"offscreen", "offscreen", true},
      {"dummy", "x11,dummy", true},
      {"offscreen", "OffScreen", true},
      {"offscreen", "offscreen2", false},
      {"offscreen", "offscreen,", true},
      {"dummy", ",dumm", false},
      {nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SdlVideoDriverAccepted(c.driver, c.requested), c.accepted)
        << (c.driver ? c.driver : "(none)") << " with SDL_VIDEODRIVER "
        << (c.requested ? c.requested : "(unset)");
  }
}

}  // namespace

#pragma once
// Fixtures for pixel tests on the real display. SurfaceFixture gives a test a surface of its own
// and reads it back; DisplayFixture adds a kernel that draws on it through KIT_DISPLAY, with the
// host clock held still.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "qor/core/rect.h"
#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/platform/host.h"
#include "qor/window/window_object.h"
#include "tests/support/pointer.h"
#include "tests/support/qor_test.h"
#include "tests/support/surface_files.h"

using namespace qor;

class SurfaceFixture : public QOR_TEST {
 protected:
  // A display made on `surface` points the kit at it; the kit's own surface comes back afterwards.
  void SetUp() override {
    QOR_TEST::SetUp();
    saved_surface = kit_surface;
    kit_surface = nullptr;
  }
  void TearDown() override {
    kit_surface = saved_surface;
    QOR_TEST::TearDown();
  }

  uint8_t PixelAt(int x, int y) const { return surface.PixelAt(x, y); }
  gRECT Whole() const { return {0, 0, surface.Width(), surface.Height()}; }
  // The colour indexes of a rectangle, row by row.
  std::vector<uint8_t> Snapshot(const gRECT& r) const {
    std::vector<uint8_t> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(surface.PixelAt(x, y));
    return out;
  }
  std::vector<uint8_t> Snapshot() const { return Snapshot(Whole()); }
  int Count(int color, const gRECT& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += surface.PixelAt(x, y) == color;
    return n;
  }
  int Count(int color) const { return Count(color, Whole()); }
  // A crop enlarged `scale` times, written as `name` where SaveShot writes (only when asked for).
  bool WriteZoom(const gRECT& r, const char* name, int scale = 3) const {
    const char* dir = std::getenv("QOR_TEST_SHOTS");
    return !dir || WriteZoomPng(surface, KIT_BOX{r.left, r.top, r.right, r.bottom}, scale,
                                std::string(dir) + "/" + name);
  }

  KIT_SURFACE surface{KIT_DEFAULT_WIDTH, KIT_DEFAULT_HEIGHT};
  KIT_SURFACE* saved_surface = nullptr;
};

// The time the host clock is held at; noon on 1 May 2024 unless a test needs another.
struct CLOCK_START {
  int16_t hour = 12, minute = 0, second = 0;
  int16_t year = 2024, month = 5, day = 1;
};

class DisplayFixture : public SurfaceFixture {
 protected:
  explicit DisplayFixture(const CLOCK_START& start = {}) : clock_start(start) {}
  // The clock is held first: the kernel reads it when it is made. The test gives the kernel its
  // schemes.
  void SetUp() override {
    SurfaceFixture::SetUp();
    HostUseVirtualClock(clock_start.hour, clock_start.minute, clock_start.second, clock_start.year,
                        clock_start.month, clock_start.day);
    kernel = new KERNEL(16, 32);
    display = new KIT_DISPLAY(KIT_ON_SURFACE{&surface});
    kernel->SetDisplay(display);
  }
  // The demonstration's three fonts, as fonts 1 to 3.
  void LoadFonts() {
    for (const char* name : {"SYSTEM96.FNT", "SYSTEM64.FNT", "SYSTEM72.FNT"})
      ASSERT_NE(display->LoadFont(BuildPath(name).c_str(), 128, 0), 0) << name;
  }
  void TearDown() override {
    delete kernel;  // closes the windows, deletes the display
    SurfaceFixture::TearDown();
  }
  // A press (1) or release (0) at the object's top left corner, handed straight to it.
  static void Touch(WINDOW_OBJECT* object, int16_t value) {
    EVENT e = PointerEvent(EV_POINTER_BUTTON, value, object->rect.left, object->rect.top);
    object->HandleEvent(e);
  }

  CLOCK_START clock_start;
  KERNEL* kernel = nullptr;
  KIT_DISPLAY* display = nullptr;
};

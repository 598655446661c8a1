#pragma once
// A surface of its own for each kit test, the kit reset as a fresh process has it, and small
// pixel helpers.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "qor/kit/kit.h"
#include "qor/kit/surface.h"
#include "tests/support/qor_test.h"
#include "tests/support/surface_files.h"

using namespace qor;

// A box from corners the tests work out in int.
inline KIT_BOX Box(int l, int t, int r, int b) {
  return {int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

class KitTest : public QOR_TEST {
 protected:
  void SetUp() override {
    QOR_TEST::SetUp();
    saved_surface = kit_surface;
    surface = new KIT_SURFACE(KIT_DEFAULT_WIDTH, KIT_DEFAULT_HEIGHT);
    kit_surface = surface;
  }
  void TearDown() override {
    kit_surface = saved_surface;
    delete surface;
    QOR_TEST::TearDown();
  }

  uint8_t PixelAt(int x, int y) const { return surface->PixelAt(x, y); }
  // Number of pixels of a colour inside [left, right) x [top, bottom).
  int Count(int color, int left = 0, int top = 0, int right = KIT_DEFAULT_WIDTH,
            int bottom = KIT_DEFAULT_HEIGHT) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += PixelAt(x, y) == color;
    return n;
  }
  std::vector<uint8_t> Snapshot() const {
    std::vector<uint8_t> all;
    for (int y = 0; y < surface->Height(); ++y)
      all.insert(all.end(), surface->Row(int16_t(y)), surface->Row(int16_t(y)) + surface->Width());
    return all;
  }
  // Fills the whole surface with a colour without touching the drawing state.
  void Clear(int color) {
    for (int y = 0; y < surface->Height(); ++y)
      std::memset(surface->Row(int16_t(y)), color, size_t(surface->Width()));
    KIT_BOX ignored;
    surface->TakeDirty(ignored);
  }

  KIT_SURFACE* surface = nullptr;
  KIT_SURFACE* saved_surface = nullptr;
};

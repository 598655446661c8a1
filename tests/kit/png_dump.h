#pragma once
// Test-only: writes a surface (or a part of it, enlarged) through the palette as a PNG file, so
// a person can look at what the kit drew.

#include <png.h>

#include <string>
#include <vector>

#include "kit/surface.h"

inline bool WriteSurfacePng(const KIT_SURFACE& surface, const std::string& path, int scale = 1,
                            KIT_BOX part = {}) {
  if (part.Empty()) part = {0, 0, surface.Width(), surface.Height()};
  if (scale < 1) scale = 1;
  const int w = (part.right - part.left) * scale, h = (part.bottom - part.top) * scale;
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* c = KIT_PALETTE[surface.PixelAt(part.left + x / scale, part.top + y / scale) & 15];
      uint8_t* out = &rgb[(size_t(y) * w + x) * 3];
      out[0] = c[0];
      out[1] = c[1];
      out[2] = c[2];
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

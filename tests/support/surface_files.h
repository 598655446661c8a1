#pragma once
// The files pixel tests read and may leave behind: the build's generated fonts, and screenshots
// for a person to look at (only when asked for, see SaveShot).

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qor/kit/surface.h"
#include "qor/platform/png.h"

using namespace qor;

// Where the build put the generated files (fonts, tools) and where screenshots go: QOR_BUILD_DIR,
// else the working directory, where CTest runs the tests.
inline std::string BuildPath(const std::string& name) {
  const char* dir = std::getenv("QOR_BUILD_DIR");
  return (dir ? std::string(dir) : std::string(".")) + "/" + name;
}

// The whole of a file's bytes; none when it cannot be read.
inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Screenshots of the pixel tests, for a person to look at, go to the folder QOR_TEST_SHOTS names
// and are not written without it: never into the build folder, whose files other tests and
// people rely on. True when none was asked for or the file was written.
inline bool SaveShot(const KIT_SURFACE& surface, const std::string& name) {
  const char* dir = std::getenv("QOR_TEST_SHOTS");
  return !dir || WriteSurfacePng(surface, (std::string(dir) + "/" + name).c_str());
}

// A part of the surface (all of it when `part` is empty) enlarged `scale` times, written as a PNG
// so that bevels can be seen pixel by pixel. False when the picture would be too large to hold.
inline bool WriteZoomPng(const KIT_SURFACE& surface, KIT_BOX part, int scale,
                         const std::string& path) {
  if (part.Empty()) part = {0, 0, surface.Width(), surface.Height()};
  if (scale < 1) scale = 1;
  // Widened: a part from the command line times the scale can pass 16 bits.
  const int64_t width = int64_t(part.right - part.left) * scale;
  const int64_t height = int64_t(part.bottom - part.top) * scale;
  if (width > INT16_MAX || height > INT16_MAX) return false;
  KIT_SURFACE zoom{int16_t(width), int16_t(height)};
  for (int y = 0; y < zoom.Height(); ++y)
    for (int x = 0; x < zoom.Width(); ++x)
      zoom.Row(int16_t(y))[x] = surface.PixelAt(part.left + x / scale, part.top + y / scale);
  return WriteSurfacePng(zoom, path.c_str());
}

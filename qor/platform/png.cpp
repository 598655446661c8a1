#include "qor/platform/png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "qor/platform/host_files.h"

namespace qor {

namespace {

// libpng reports errors by longjmp, which skips destructors: the row buffer is made before the
// jump point, and the structures are released by hand on both ways out.
bool WriteRows(FILE* file, const KIT_SURFACE& surface) {
  std::vector<png_byte> row(static_cast<size_t>(surface.Width()));
  // Failures come back as the result; libpng's own messages on standard error are kept quiet.
  png_structp png = png_create_write_struct(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
      [](png_structp, png_const_charp) {});
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  // Fixed settings, and no time or text chunks, so that a file depends on the pixels alone.
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface.Width()),
               static_cast<png_uint_32>(surface.Height()), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i].red = KIT_PALETTE[i][0];
    palette[i].green = KIT_PALETTE[i][1];
    palette[i].blue = KIT_PALETTE[i][2];
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  // Colour indexes above 15 would point past the palette; the kit never draws them, and a
  // screenshot must stay a valid file even so.
  for (int16_t y = 0; y < surface.Height(); ++y) {
    const uint8_t* src = surface.Row(y);
    for (int16_t x = 0; x < surface.Width(); ++x) row[x] = src[x] & 0x0F;
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteSurfacePng(const KIT_SURFACE& surface, const char* path) {
  if (!path || !*path) {
    errno = ENOENT;
    return false;
  }
  return HostWriteFile(path, [&](FILE* file) { return WriteRows(file, surface); });
}

}  // namespace qor

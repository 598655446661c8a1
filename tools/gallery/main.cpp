// qor-gallery kit|display OUT.png [LEFT,TOP,RIGHT,BOTTOM]: draws the kit's or the display's
// gallery (every primitive, pattern and font; every display operation) and writes it as a PNG
// for a person to look at. With a part, OUT.png.zoom.png holds that part enlarged four times, to
// see bevels pixel by pixel. The tests check the same pictures' pixels.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <qor/display/kit_display.h>
#include <qor/kit/kit.h>
#include <qor/kit/surface.h>
#include <qor/platform/png.h>
#include <qor/platform/quote.h>

#include "tests/support/surface_files.h"
#include "tools/gallery/pictures.h"

using namespace qor;

namespace {

constexpr int ZOOM = 4;

int Usage() {
  std::fprintf(stderr,
               "usage: qor-gallery kit|display OUT.png [LEFT,TOP,RIGHT,BOTTOM]\n"
               "  draws the kit's or the display's gallery into OUT.png; with a part, also that\n"
               "  part enlarged %d times into OUT.png.zoom.png\n",
               ZOOM);
  return 2;
}

bool Written(bool ok, const std::string& path) {
  if (!ok)
    std::fprintf(stderr, "qor-gallery: cannot write %s: %s\n", Quote(path).c_str(),
                 std::strerror(errno));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) return Usage();
  const std::string which = argv[1], out = argv[2];
  KIT_BOX part{0, 0, 0, 0};
  if (argc == 4) {
    int l = 0, t = 0, r = 0, b = 0;
    char end = 0;
    if (std::sscanf(argv[3], "%d,%d,%d,%d%c", &l, &t, &r, &b, &end) != 4 || l < 0 || t < 0 ||
        r <= l || b <= t || r > KIT_DEFAULT_WIDTH || b > KIT_DEFAULT_HEIGHT) {
      std::fprintf(stderr, "qor-gallery: %s is not a part of the %dx%d screen\n",
                   Quote(argv[3]).c_str(), KIT_DEFAULT_WIDTH, KIT_DEFAULT_HEIGHT);
      return 2;
    }
    part = {int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
  }
  KIT_SURFACE surface(KIT_DEFAULT_WIDTH, KIT_DEFAULT_HEIGHT);
  std::string problem;
  if (which == "kit") {
    kit_surface = &surface;
    KitResetState();
    problem = gallery::DrawKitGallery();
    KitResetState();
    kit_surface = nullptr;
  } else if (which == "display") {
    KIT_DISPLAY display(KIT_ON_SURFACE{&surface});
    problem = gallery::DrawDisplayGallery(display);
  } else {
    return Usage();
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "qor-gallery: %s\n", problem.c_str());
    return 1;
  }
  if (!Written(WriteSurfacePng(surface, out.c_str()), out)) return 1;
  if (argc == 4 && !Written(WriteZoomPng(surface, part, ZOOM, out + ".zoom.png"), out + ".zoom.png"))
    return 1;
  return 0;
}

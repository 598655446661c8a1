// The touch path of a real terminal through the real program: a finger on a distorted panel
// mounted turned, corrected by a calibration file, presses the button drawn under it; and the
// panel's screenshot is the program's screen turned.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "qor/platform/rotation.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/dump_reader.h"

using namespace qor;

namespace {

// A PNG as RGB bytes; empty when it cannot be read.
std::vector<uint8_t> ReadRgb(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = int(image.width);
  height = int(image.height);
  return pixels;
}

size_t CountWindows(const std::string& dump) {
  return DumpWindowClasses(ParseDump(dump)).size();
}

}  // namespace

TEST(TouchPath, ARawTouchOnADistortedTurnedPanelPressesTheButtonUnderIt) {
  SCRATCH scratch;
  // The panel reads raw = D * position on its picture: mirrored, squeezed and shifted.
  const double d[6] = {-0.9, 0, 0.95, 0, 0.85, 0.05};
  // The calibration undoes it: position = (raw - shift) / scale.
  char calibration[200];
  std::snprintf(calibration, sizeof calibration, "%.12g 0 %.12g\n0 %.12g %.12g\n", 1 / d[0],
                -d[2] / d[0], 1 / d[4], -d[5] / d[4]);
  WriteFile(scratch / "touch.cal", calibration);
  const std::string turned = " -headless -rotate=90 MOUSE=ELO";
  // Where the main window's "Windows" button is on the turned, 480 x 640 screen.
  WriteFile(scratch / "find.script", "dump " + (scratch / "start.txt").string() + "\n");
  ASSERT_EQ(RunProgram("-script=" + (scratch / "find.script").string() + turned).status, 0);
  const std::string start = ReadText(scratch / "start.txt");
  ASSERT_EQ(start.rfind("WINDOW 0,0,480,640", 0), 0u) << start;
  int l, t, r, b;
  ASSERT_TRUE(FindDumpRect(start, "\"Windows\"", l, t, r, b)) << start;
  // The button's centre on the panel's picture, then what the distorted panel reads there.
  int16_t px, py;
  LogicalToPanelPixel(90, 480, 640, int16_t((l + r) / 2), int16_t((t + b) / 2), px, py);
  const double sx = (px + 0.5) / 640, sy = (py + 0.5) / 480;
  char raw[100];
  std::snprintf(raw, sizeof raw, "raw %.9f %.9f\nlift\n", d[0] * sx + d[2], d[4] * sy + d[5]);
  WriteFile(scratch / "tap.script", raw);
  struct Case {
    std::string calibration;
    bool opens;
  };
  const Case cases[] = {{" -calibration=" + (scratch / "touch.cal").string(), true},
                        {"", false}};  // the same finger, uncorrected, misses
  for (const Case& c : cases) {
    const PROGRAM_RUN run = RunProgram("-script=" + (scratch / "tap.script").string() + " -dump=" +
                                       (scratch / "end.txt").string() + turned + c.calibration);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string end = ReadText(scratch / "end.txt");
    EXPECT_EQ(CountWindows(end) > CountWindows(start), c.opens) << c.calibration << "\n" << end;
  }
  // A bad calibration file stops the program before it runs.
  WriteFile(scratch / "bad.cal", "1 0 0\n0 1\n");
  const PROGRAM_RUN bad = RunProgram("-headless -calibration=" + (scratch / "bad.cal").string());
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("bad.cal\":2: expected six numbers"), std::string::npos) << bad.err;
}

TEST(PanelShot, IsTheProgramsScreenTurned) {
  SCRATCH scratch;
  for (int rotation : {0, 90, 180, 270}) {
    const std::string shot = (scratch / "screen.png").string();
    const std::string panel = (scratch / "panel.png").string();
    const PROGRAM_RUN run =
        RunProgram("-headless -size=200x120 -rotate=" + std::to_string(rotation) +
                   " -shot=" + shot + " -panelshot=" + panel);
    ASSERT_EQ(run.status, 0) << run.err;
    int sw = 0, sh = 0, pw = 0, ph = 0;
    const std::vector<uint8_t> s = ReadRgb(shot, sw, sh), p = ReadRgb(panel, pw, ph);
    ASSERT_FALSE(s.empty());
    ASSERT_FALSE(p.empty());
    // -size is the panel's: turned by a quarter, the program's screen is 120 x 200.
    EXPECT_EQ(pw, 200);
    EXPECT_EQ(ph, 120);
    EXPECT_EQ(sw, rotation % 180 ? 120 : 200) << rotation;
    for (int y = 0; y < sh; ++y) {
      for (int x = 0; x < sw; ++x) {
        int16_t px, py;
        LogicalToPanelPixel(int16_t(rotation), int16_t(sw), int16_t(sh), int16_t(x), int16_t(y), px,
                            py);
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(p[(size_t(py) * pw + px) * 3 + c], s[(size_t(y) * sw + x) * 3 + c])
              << rotation << " at " << x << "," << y;
      }
    }
  }
}

// The calibration file is the program's own configuration: no output switch may name it, a start
// that fails on it (or for want of a display) leaves an old recording as it was, a file that is
// no regular file is refused at once (a FIFO without a writer does not hold the start up), and
// what the file holds is shown escaped.
TEST(CalibrationFile, IsKeptAndCheckedBeforeTheRun) {
  SCRATCH scratch;
  const std::string cal = (scratch / "b.cal").string(), rec = (scratch / "old.rec").string();
  const std::string good = "1 0 0 0 1 0\n";
  WriteFile(cal, good);
  WriteFile(rec, "old recording\n");
  ASSERT_EQ(mkfifo((scratch / "fifo.cal").c_str(), 0600), 0);
  WriteFile(scratch / "wild.cal", "1 0 0 0 \x1b]0;owned\x07 1\n");
  WriteFile(scratch / "huge.cal", "1e200 1e200 0 1e200 1e200 0\n");
  struct Case {
    std::string switches, environment;
    int status;
    std::string err;
  };
  // clang-format off
  const Case cases[] = {
      {"-headless -shot=" + cal + " -calibration=" + cal,   "",                         2, "-calibration and -shot both name"},
      {"-headless -record=" + cal + " -calibration=" + cal, "",                         2, "-calibration and -record both name"},
      {"-headless -dump=" + cal,                            "QOR_CALIBRATION=" + cal,   2, "$QOR_CALIBRATION and -dump both name"},
      {"-headless -panelshot=" + cal,                       "QOR_CALIBRATION=" + cal,   2, "$QOR_CALIBRATION and -panelshot both name"},
      {"-headless -record=" + rec + " -calibration=" + (scratch / "huge.cal").string(), "", 2, "too large"},
      {"-headless -record=" + rec + " -calibration=" + (scratch / "fifo.cal").string(), "timeout 20", 2, "not a regular file"},
      {"-headless -record=" + rec + " -calibration=" + (scratch / "wild.cal").string(), "", 2, "\"\\x1B]0;owned\\x07\" is not a number"},
      {"-sdl -record=" + rec, "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=",                 1, "no display server"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const PROGRAM_RUN run = RunProgram(c.switches, c.environment);
    EXPECT_EQ(run.status, c.status) << c.switches << ": " << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.switches << ": " << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << c.switches;
  }
  EXPECT_EQ(ReadText(cal), good);
  EXPECT_EQ(ReadText(rec), "old recording\n");
}

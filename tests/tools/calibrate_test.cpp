// qor-calibrate, run as a user would: raw touches from panels distorted in known ways, then
// "Save". The saved matrix must map every target within a pixel; a check that misses starts
// the targets again and saves nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "qor/platform/calibration.h"
#include "qor/platform/rotation.h"
#include "tests/demo/demo_fixture.h"

using namespace qor;

namespace {

constexpr int16_t W = 640, H = 480;
// The program's targets, in fractions of the screen, and its check target last.
constexpr double TARGETS[][2] = {{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9},
                                 {0.1, 0.9}, {0.5, 0.5}, {0.3, 0.7}};

// A panel that reads a finger at panel = M * (where it really is on the panel's picture).
struct PANEL {
  const char* name;
  double m[6];
  double noise;  // standard deviation of a reading
  int16_t rotation;
};

// Runs qor-calibrate from the build folder; status, standard output and error.
PROGRAM_RUN RunCalibrate(const std::string& arguments) {
  const fs::path base = fs::temp_directory_path() / "qor_calibrate_run";
  const std::string out = base.string() + ".out", err = base.string() + ".err";
  const std::string command = "cd '" + BuildDir().string() + "' && ./qor-calibrate " + arguments +
                              " >'" + out + "' 2>'" + err + "'";
  PROGRAM_RUN run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

// The script's touches of the first `count` targets: each a press, a few readings while the
// finger is down, and a lift.
std::string TargetTouches(const PANEL& p, std::mt19937& random, int count = 6) {
  std::normal_distribution<double> noise(0, p.noise > 0 ? p.noise : 1e-12);
  int16_t pw, ph;
  PanelSize(p.rotation, W, H, pw, ph);
  std::ostringstream script;
  script.precision(9);
  for (int n = 0; n < count; ++n) {
    const double* t = TARGETS[n];
    int16_t px, py;
    LogicalToPanelPixel(p.rotation, W, H, int16_t(t[0] * W), int16_t(t[1] * H), px, py);
    const double sx = (px + 0.5) / pw, sy = (py + 0.5) / ph;
    for (int i = 0; i < 7; ++i) {
      const double rx = p.m[0] * sx + p.m[1] * sy + p.m[2] + noise(random);
      const double ry = p.m[3] * sx + p.m[4] * sy + p.m[5] + noise(random);
      script << "raw " << rx << " " << ry << "\n";
    }
    script << "lift\n";
  }
  return script.str();
}

// The rectangle of the dumped object whose line holds `text`; false when there is none.
bool FindRect(const std::string& dump, const std::string& text, int& l, int& t, int& r, int& b) {
  const size_t at = dump.find(text);
  if (at == std::string::npos) return false;
  const size_t start = dump.rfind('\n', at) + 1;
  const size_t space = dump.find(' ', dump.find_first_not_of(' ', start));
  return std::sscanf(dump.c_str() + space, " %d,%d,%d,%d", &l, &t, &r, &b) == 4;
}

}  // namespace

TEST(Calibrate, DistortedPanelsAreCorrectedWithinAPixel) {
  const double tilt = 2.0 * M_PI / 180.0;
  // clang-format off
  const PANEL panels[] = {
      {"offset",       {1, 0, 0.03, 0, 1, -0.02}, 0, 0},
      {"scaled",       {0.9, 0, 0.05, 0, 0.8, 0.1}, 0, 0},
      {"mirrored",     {-1, 0, 1, 0, 1, 0}, 0, 0},
      {"axes swapped", {0, 1, 0, 1, 0, 0}, 0, 0},
      {"tilted",       {std::cos(tilt), -std::sin(tilt), 0.02, std::sin(tilt), std::cos(tilt), 0}, 0, 0},
      {"noisy",        {0.97, 0, 0.02, 0, 0.95, 0.03}, 0.001, 0},
      {"rotated 90",   {1, 0, 0.02, 0, 0.9, 0.05}, 0, 90},
  };
  // clang-format on
  SCRATCH scratch;
  std::mt19937 random(11);
  for (const PANEL& p : panels) {
    const std::string rotate = " -rotate=" + std::to_string(p.rotation);
    const std::string file = (scratch / "touch.cal").string();
    // The targets, then a dump to find "Save" on the result.
    const std::string touches = TargetTouches(p, random);
    WriteFile(scratch / "targets.script",
              touches + "dump " + (scratch / "result.txt").string() + "\n");
    PROGRAM_RUN run =
        RunCalibrate("-headless -script=" + (scratch / "targets.script").string() + rotate);
    ASSERT_EQ(run.status, 0) << p.name << run.err;
    int l, t, r, b;
    const std::string result = ReadText(scratch / "result.txt");
    ASSERT_TRUE(FindRect(result, "\"Save\"", l, t, r, b)) << p.name << "\n" << result;
    // The same touches and a touch of "Save": the file, and the udev rule on standard output.
    WriteFile(scratch / "save.script", touches + "touch " + std::to_string((l + r) / 2) + " " +
                                           std::to_string((t + b) / 2) + "\nlift\n");
    run = RunCalibrate("-headless -calibration=" + file + rotate +
                       " -script=" + (scratch / "save.script").string());
    ASSERT_EQ(run.status, 0) << p.name << run.err;
    EXPECT_NE(run.out.find("ENV{LIBINPUT_CALIBRATION_MATRIX}=\""), std::string::npos) << run.out;
    CALIBRATION c;
    std::string error;
    ASSERT_TRUE(LoadCalibration(file, c, error)) << p.name << ": " << error;
    // Every target, touched without noise, lands within a pixel of its centre.
    int16_t pw, ph;
    PanelSize(p.rotation, W, H, pw, ph);
    for (const auto& target : TARGETS) {
      const int16_t tx = int16_t(target[0] * W), ty = int16_t(target[1] * H);
      int16_t px, py;
      LogicalToPanelPixel(p.rotation, W, H, tx, ty, px, py);
      const double sx = (px + 0.5) / pw, sy = (py + 0.5) / ph;
      double cx, cy, x, y;
      c.Apply(p.m[0] * sx + p.m[1] * sy + p.m[2], p.m[3] * sx + p.m[4] * sy + p.m[5], cx, cy);
      PanelToLogical(p.rotation, cx, cy, x, y);
      EXPECT_LT(std::fabs(x * W - (tx + 0.5)), 1.0) << p.name << " target " << tx << "," << ty;
      EXPECT_LT(std::fabs(y * H - (ty + 0.5)), 1.0) << p.name << " target " << tx << "," << ty;
    }
  }
}

TEST(Calibrate, AStrayCheckTouchStartsAgainAndNothingIsSaved) {
  SCRATCH scratch;
  std::mt19937 random(3);
  const PANEL identity{"identity", {1, 0, 0, 0, 1, 0}, 0, 0};
  // The five targets, then the check target (at 0.3, 0.7) touched 19 pixels to its right.
  const std::string touches = TargetTouches(identity, random, 5) + "raw 0.33 0.7\nlift\n";
  WriteFile(scratch / "stray.script", touches + "dump " + (scratch / "d.txt").string() + "\n");
  const PROGRAM_RUN run =
      RunCalibrate("-headless -calibration=" + (scratch / "touch.cal").string() +
                   " -script=" + (scratch / "stray.script").string());
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string dump = ReadText(scratch / "d.txt");
  EXPECT_EQ(dump.find("RESULT_DIALOG"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Touch each target again"), std::string::npos) << dump;
  EXPECT_FALSE(fs::exists(scratch / "touch.cal"));
}

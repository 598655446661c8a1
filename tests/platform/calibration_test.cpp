// Touch calibration: the fit recovers known panel distortions, the file reads as udev writes it
// and refuses anything else, and a saved file reads back.

#include "qor/platform/calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include <sys/stat.h>

#include "tests/support/scratch.h"

using namespace qor;

namespace {

constexpr double W = 640, H = 480;

// A panel that reports a screen position distorted: the inverse of what calibration must undo.
struct DISTORTION {
  const char* name;
  double m[6];   // panel = M * screen, normalised
  double noise;  // standard deviation of each reading, in panel units
};

// The five targets of the calibration program: near each corner and the centre.
const double TARGETS[][2] = {{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}, {0.5, 0.5}};

}  // namespace

TEST(Calibration, FitRecoversDistortedPanelsWithinAPixel) {
  const double angle = 3.0 * M_PI / 180.0;  // a panel glued on slightly askew
  // clang-format off
  const DISTORTION panels[] = {
      {"identity",     {1, 0, 0, 0, 1, 0}, 0},
      {"offset",       {1, 0, 0.04, 0, 1, -0.03}, 0},
      {"scaled",       {0.9, 0, 0.05, 0, 0.85, 0.08}, 0},
      {"mirrored x",   {-1, 0, 1, 0, 1, 0}, 0},
      {"mirrored y",   {1, 0, 0, 0, -1, 1}, 0},
      {"axes swapped", {0, 1, 0, 1, 0, 0}, 0},
      {"rotated",      {std::cos(angle), -std::sin(angle), 0.02, std::sin(angle), std::cos(angle), -0.01}, 0},
      {"noisy",        {0.95, 0.01, 0.03, -0.01, 0.92, 0.04}, 0.0015},
  };
  // clang-format on
  std::mt19937 random(7);
  for (const DISTORTION& p : panels) {
    std::normal_distribution<double> noise(0, p.noise > 0 ? p.noise : 1e-12);
    std::vector<CALIBRATION_SAMPLE> samples;
    for (const auto& t : TARGETS) {
      // Several readings per target, as the calibration program takes them, and their median.
      std::vector<double> xs, ys;
      for (int i = 0; i < 9; ++i) {
        xs.push_back(p.m[0] * t[0] + p.m[1] * t[1] + p.m[2] + noise(random));
        ys.push_back(p.m[3] * t[0] + p.m[4] * t[1] + p.m[5] + noise(random));
      }
      CALIBRATION_SAMPLE s{0, 0, t[0], t[1]};
      ASSERT_TRUE(MedianReading(xs, ys, s.panel_x, s.panel_y));
      samples.push_back(s);
    }
    CALIBRATION c;
    ASSERT_TRUE(FitCalibration(samples, c)) << p.name;
    // Every target, and without noise every point of a grid, lands within a pixel of where it
    // was touched.
    std::vector<std::pair<double, double>> points;
    for (const auto& t : TARGETS) points.push_back({t[0], t[1]});
    for (double sx = 0.05; p.noise == 0 && sx < 1; sx += 0.15)
      for (double sy = 0.05; sy < 1; sy += 0.15) points.push_back({sx, sy});
    for (const auto& [sx, sy] : points) {
      {
        const double px = p.m[0] * sx + p.m[1] * sy + p.m[2];
        const double py = p.m[3] * sx + p.m[4] * sy + p.m[5];
        double x, y;
        c.Apply(px, py, x, y);
        EXPECT_LT(std::fabs(x - sx) * W, 1.0) << p.name << " at " << sx << "," << sy;
        EXPECT_LT(std::fabs(y - sy) * H, 1.0) << p.name << " at " << sx << "," << sy;
      }
    }
  }
}

TEST(Calibration, FitNeedsThreePointsOffOneLine) {
  CALIBRATION c;
  c.m[2] = 0.5;
  EXPECT_FALSE(FitCalibration({{0, 0, 0, 0}, {1, 1, 1, 1}}, c));
  EXPECT_FALSE(FitCalibration({{0, 0, 0, 0}, {0.5, 0.5, 0.5, 0.5}, {1, 1, 1, 1}}, c));
  EXPECT_EQ(c.m[2], 0.5);  // unchanged
}

TEST(Calibration, ReadsTheUdevFormsAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    const char* error;  // part of the message
  };
  // clang-format off
  const Case cases[] = {
      {"1 0 0 0 1 0\n", true, ""},
      {"# from qor-calibrate\n-1 0 1\n0 1 0  # mirrored\n", true, ""},
      {"LIBINPUT_CALIBRATION_MATRIX=\"0 1 0 1 0 0\"\n", true, ""},
      {"ENV{LIBINPUT_CALIBRATION_MATRIX}=\"1.5e-1 0 0 0 1 0\"", true, ""},
      {"", false, "1: expected six numbers (a b c d e f), found 0"},
      {"1 0 0\n0 1\n", false, "2: expected six numbers (a b c d e f), found 5"},
      {"1 0 0 0 1 0\n7\n", false, "2: expected six numbers (a b c d e f), found 7"},
      {"1 0 0 0 one 0", false, "1: \"one\" is not a number"},
      {"1 0 0 0 1 nan", false, "\"nan\" is not a number"},
      {"1 0 0 0 1 1e999", false, "\"1e999\" is not a number"},
      {"1 1 0 1 1 0", false, "onto a line"},
      {"1e200 1e200 0 1e200 1e200 0", false, "too large"},  // inf - inf would pass a test
      {"1 0 0 0 \x1b[2J 0", false, "\"\\x1B[2J\" is not a number"},
  };
  // clang-format on
  for (const Case& c : cases) {
    CALIBRATION out;
    std::string error;
    EXPECT_EQ(ParseCalibration(c.text, out, error), c.ok) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
  CALIBRATION swapped;
  std::string error;
  ASSERT_TRUE(ParseCalibration("LIBINPUT_CALIBRATION_MATRIX=\"0 1 0 1 0 0\"", swapped, error));
  double x, y;
  swapped.Apply(0.25, 0.75, x, y);
  EXPECT_DOUBLE_EQ(x, 0.75);
  EXPECT_DOUBLE_EQ(y, 0.25);
}

TEST(Calibration, SavedFileReadsBackAndLeavesNoTemporary) {
  namespace fs = std::filesystem;
  const SCRATCH_FOLDER scratch("qor_calibration");
  const fs::path& dir = scratch.dir;
  ASSERT_FALSE(dir.empty());
  const std::string file = (dir / "touch.cal").string();
  std::ofstream(file) << "old contents\n";
  CALIBRATION c;
  const double m[6] = {-0.98, 0.0125, 1.01, 0.002, 1.03, -0.015};
  std::copy(m, m + 6, c.m);
  std::string error;
  ASSERT_TRUE(SaveCalibration(file, c, error)) << error;
  CALIBRATION back;
  ASSERT_TRUE(LoadCalibration(file, back, error)) << error;
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(back.m[i], m[i], 1e-9);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_NE(UdevCalibrationRule(c).find("ENV{LIBINPUT_CALIBRATION_MATRIX}=\"-0.98 0.0125 1.01 "),
            std::string::npos);
  // A matrix no program would load is not saved: the old file stays.
  const CALIBRATION flat{{1, 1, 0, 1, 1, 0}};
  EXPECT_FALSE(SaveCalibration(file, flat, error));
  EXPECT_NE(error.find("not saved: the matrix maps the whole panel onto a line"), std::string::npos)
      << error;
  ASSERT_TRUE(LoadCalibration(file, back, error)) << error;
  EXPECT_NEAR(back.m[0], m[0], 1e-9);
  // A file that is missing, not a regular file (a FIFO without a writer would hold up the start)
  // or not a calibration, is named with the reason.
  EXPECT_FALSE(LoadCalibration((dir / "none").string(), back, error));
  EXPECT_NE(error.find("none: No such file"), std::string::npos) << error;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  for (const std::string& other :
       {(dir / "fifo").string(), std::string("/dev/null"), dir.string()}) {
    EXPECT_FALSE(LoadCalibration(other, back, error));
    EXPECT_NE(error.find(other + ": not a regular file"), std::string::npos) << error;
  }
  std::ofstream(file) << "1 0 0\n";
  EXPECT_FALSE(LoadCalibration(file, back, error));
  EXPECT_NE(error.find("touch.cal:1: expected six numbers"), std::string::npos) << error;
  EXPECT_FALSE(SaveCalibration((dir / "no/such/dir.cal").string(), c, error));
}

// Five touches off one line whose readings crossed over (the top targets read where the bottom
// ones are): the fit maps the panel onto a line, which no program would load, so it fails.
TEST(Calibration, FitThatFoldsThePanelFails) {
  const double readings[][2] = {{0.1, 0.1}, {0.9, 0.9}, {0.9, 0.1}, {0.1, 0.9}, {0.5, 0.5}};
  std::vector<CALIBRATION_SAMPLE> samples;
  for (int i = 0; i < 5; ++i)
    samples.push_back({readings[i][0], readings[i][1], TARGETS[i][0], TARGETS[i][1]});
  CALIBRATION fitted;
  EXPECT_FALSE(FitCalibration(samples, fitted));
  EXPECT_TRUE(fitted.IsIdentity()) << "left as it was";
}

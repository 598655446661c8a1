// qor-calibrate, run as a user would: raw touches from panels distorted in known ways, then
// "Save". The saved matrix must map every target within a pixel; a check that misses starts
// the targets again and saves nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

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
#include "tests/support/dump_reader.h"
#include "tests/support/scratch.h"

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
  const SCRATCH_FOLDER output("qor_calibrate_run");
  const std::string out = (output / "out").string(), err = (output / "err").string();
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
    ASSERT_TRUE(FindDumpRect(result, "\"Save\"", l, t, r, b)) << p.name << "\n" << result;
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

// The script line that touches the middle of the dumped object showing `text`, and lifts.
std::string TouchOf(const std::string& dump, const std::string& text) {
  int l = 0, t = 0, r = 0, b = 0;
  if (!FindDumpRect(dump, text, l, t, r, b)) return "# no " + text + "\n";
  return "touch " + std::to_string((l + r) / 2) + " " + std::to_string((t + b) / 2) + "\nlift\n";
}

// Touches that are not collinear but cross over (the top right target reads where the bottom
// right one is, and the other way round) fit a matrix that folds the panel onto a line: it is
// never offered, the targets come again, and the old file stays.
TEST(Calibrate, AFitThatFoldsThePanelIsNeverSaved) {
  SCRATCH scratch;
  WriteFile(scratch / "touch.cal", "old\n");
  const std::string crossed =
      "raw 0.1 0.1\nlift\nraw 0.9 0.9\nlift\nraw 0.9 0.1\nlift\nraw 0.1 0.9\nlift\n"
      "raw 0.5 0.5\nlift\n";
  WriteFile(scratch / "crossed.script", crossed + "dump " + (scratch / "d.txt").string() + "\n");
  const PROGRAM_RUN run =
      RunCalibrate("-headless -check -calibration=" + (scratch / "touch.cal").string() +
                   " -script=" + (scratch / "crossed.script").string());
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string dump = ReadText(scratch / "d.txt");
  EXPECT_EQ(dump.find("RESULT_DIALOG"), std::string::npos) << dump;
  EXPECT_NE(dump.find("do not fit together. Touch each target again"), std::string::npos) << dump;
  EXPECT_EQ(ReadText(scratch / "touch.cal"), "old\n");
}

// Only a finger's readings measure: a script's `touch` (as the mouse) on the check target is no
// touch of it. "Again" brings the targets back whole: every step's screen is what a full repaint
// draws (-check).
TEST(Calibrate, OnlyFingersCountAndAgainRepaintsTheTarget) {
  SCRATCH scratch;
  std::mt19937 random(5);
  const PANEL identity{"identity", {1, 0, 0, 0, 1, 0}, 0, 0};
  const std::string five = TargetTouches(identity, random, 5);
  WriteFile(scratch / "mouse.script",
            five + "touch 192 336\nlift\ndump " + (scratch / "d.txt").string() + "\n");
  PROGRAM_RUN run = RunCalibrate("-headless -check -script=" + (scratch / "mouse.script").string());
  EXPECT_EQ(run.status, 0) << run.err;
  std::string dump = ReadText(scratch / "d.txt");
  EXPECT_NE(dump.find("\"Touch this last target to check.\""), std::string::npos) << dump;

  const std::string six = TargetTouches(identity, random, 6);
  WriteFile(scratch / "result.script", six + "dump " + (scratch / "d.txt").string() + "\n");
  ASSERT_EQ(RunCalibrate("-headless -script=" + (scratch / "result.script").string()).status, 0);
  dump = ReadText(scratch / "d.txt");
  WriteFile(scratch / "again.script", six + TouchOf(dump, "\"Again\"") + "dump " +
                                          (scratch / "again.txt").string() + "\n" + six);
  run = RunCalibrate("-headless -check -script=" + (scratch / "again.script").string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadText(scratch / "again.txt").find("Touch the centre of each target again."),
            std::string::npos)
      << ReadText(scratch / "again.txt");
}

// "Save" writes through the shared writer: a link leads to the file it names (which keeps its
// owner and mode), a device is written where it is and never replaced, and the longest legal
// name works.
TEST(Calibrate, SaveKeepsWhatIsAtTheTarget) {
  SCRATCH scratch;
  std::mt19937 random(9);
  const PANEL identity{"identity", {1, 0, 0, 0, 1, 0}, 0, 0};
  const std::string six = TargetTouches(identity, random, 6);
  WriteFile(scratch / "result.script", six + "dump " + (scratch / "d.txt").string() + "\n");
  ASSERT_EQ(RunCalibrate("-headless -script=" + (scratch / "result.script").string()).status, 0);
  WriteFile(scratch / "save.script", six + TouchOf(ReadText(scratch / "d.txt"), "\"Save\""));
  const std::string save = " -headless -script=" + (scratch / "save.script").string();

  WriteFile(scratch / "real.cal", "old\n");
  chmod((scratch / "real.cal").c_str(), 0600);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown((scratch / "real.cal").c_str(), 4321, 4321), 0);
  }
  fs::create_symlink("real.cal", scratch / "link.cal");
  fs::create_symlink("/dev/full", scratch / "full.cal");
  const std::string longest = std::string(254, 'c');
  struct Case {
    std::string file;
    int status;
  };
  const Case cases[] = {{"link.cal", 0}, {"full.cal", 2}, {longest, 0}};
  for (const Case& c : cases) {
    const PROGRAM_RUN run = RunCalibrate("-calibration=" + (scratch / c.file).string() + save);
    EXPECT_EQ(run.status, c.status) << c.file << ": " << run.err;
  }
  CALIBRATION loaded;
  std::string error;
  EXPECT_TRUE(LoadCalibration((scratch / "real.cal").string(), loaded, error)) << error;
  EXPECT_TRUE(LoadCalibration((scratch / longest).string(), loaded, error)) << error;
  EXPECT_TRUE(fs::is_symlink(scratch / "link.cal"));
  EXPECT_TRUE(fs::is_symlink(scratch / "full.cal"));
  struct stat st {};
  ASSERT_EQ(stat((scratch / "real.cal").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(st.st_uid, 4321u);
  }
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(scratch.dir)) entries += !entry.is_directory();
  EXPECT_EQ(entries, 7u) << "a temporary file was left behind";
}

// A recording of qor-calibrate holds the finger's readings, and its replay measures the same:
// the same result on the screen and the same file saved.
TEST(Calibrate, RecordingReplays) {
  SCRATCH scratch;
  std::mt19937 random(13);
  const PANEL noisy{"noisy", {0.97, 0.01, 0.02, 0, 0.95, 0.03}, 0.002, 0};
  const std::string six = TargetTouches(noisy, random, 6);
  WriteFile(scratch / "result.script", six + "dump " + (scratch / "d.txt").string() + "\n");
  ASSERT_EQ(RunCalibrate("-headless -script=" + (scratch / "result.script").string()).status, 0);
  WriteFile(scratch / "live.script", six + TouchOf(ReadText(scratch / "d.txt"), "\"Save\""));
  const PROGRAM_RUN live =
      RunCalibrate("-headless -calibration=" + (scratch / "live.cal").string() +
                   " -record=" + (scratch / "rec.txt").string() +
                   " -script=" + (scratch / "live.script").string());
  ASSERT_EQ(live.status, 0) << live.err;
  const std::string recording = ReadText(scratch / "rec.txt");
  EXPECT_NE(recording.find("\nraw "), std::string::npos) << recording;
  const PROGRAM_RUN replay = RunCalibrate("-headless " + ReplayClock(recording) +
                                          " -calibration=" + (scratch / "replay.cal").string() +
                                          " -script=" + (scratch / "rec.txt").string());
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_FALSE(ReadText(scratch / "live.cal").empty());
  EXPECT_EQ(ReadText(scratch / "replay.cal"), ReadText(scratch / "live.cal"));
}

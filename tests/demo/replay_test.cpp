// Recordings replay exactly. A run is recorded; its recording, replayed while recording again,
// must end in the same window stack (-dump) and the same screen (-shot), and record the same
// script. The runs are the scenario scripts of the demonstration and the point of sale, and
// random sessions at the point of sale that also let the screen saver start.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/demo/demo_fixture.h"

namespace {

constexpr uint32_t POS_SESSIONS = 100;

struct ENDING {
  PROGRAM_RUN run;
  std::string recording, dump, shot;
};

// Runs a script headless, recording it, and keeps what it left.
ENDING RecordRun(const SCRATCH& scratch, const std::string& name, const std::string& script,
                 const std::string& switches = "") {
  const fs::path file = scratch / (name + ".script"), record = scratch / (name + ".rec"),
                 dump = scratch / (name + ".dump"), shot = scratch / (name + ".png");
  WriteFile(file, script);
  ENDING e;
  e.run = RunProgram("-headless " + switches + " -script='" + file.string() + "' -record='" +
                     record.string() + "' -dump='" + dump.string() + "' -shot='" + shot.string() +
                     "' MOUSE=ELO");
  e.recording = ReadText(record);
  e.dump = ReadText(dump);
  e.shot = ReadText(shot);
  return e;
}

// Records `script`, replays the recording while recording it again, and compares the two ends.
// A difference names the first step where the replay took in something else (the first line
// where the two recordings differ), or else the first differing line of the dumps.
void ExpectExactReplay(const SCRATCH& scratch, const std::string& name, const std::string& script) {
  const ENDING first = RecordRun(scratch, name + "_run", script);
  ASSERT_EQ(first.run.status, 0) << name << "\n" << first.run.err;
  ASSERT_FALSE(first.dump.empty()) << name;
  const ENDING replay =
      RecordRun(scratch, name + "_replay", first.recording, ReplayClock(first.recording));
  ASSERT_EQ(replay.run.status, 0) << name << "\n" << replay.run.err << first.recording;
  EXPECT_EQ(FirstDifference(first.recording, replay.recording), "")
      << name << ": the replay took in something else\n"
      << script;
  EXPECT_EQ(FirstDifference(first.dump, replay.dump), "") << name << ": the window stacks differ";
  EXPECT_TRUE(replay.shot == first.shot) << name << ": the screens differ";
}

struct SCRIPT_CASE {
  const char* folder;
  const char* script;
};

// clang-format off
const SCRIPT_CASE SCRIPTS[] = {
    {"demo", "windows.script"}, {"demo", "buttons.script"}, {"demo", "desktop.script"},
    {"demo", "text.script"},    {"demo", "clocks.script"},  {"demo", "list.script"},
    {"demo", "input.script"},   {"demo", "pick.script"},    {"demo", "drag.script"},
    {"pos", "sale.script"},     {"pos", "tender.script"},   {"pos", "ticket.script"},
    {"pos", "esc.script"},
};
// clang-format on

std::string CaseName(const ::testing::TestParamInfo<SCRIPT_CASE>& info) {
  std::string name = std::string(info.param.folder) + "_" + info.param.script;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class ScenarioReplay : public ::testing::TestWithParam<SCRIPT_CASE> {};

TEST_P(ScenarioReplay, EndsAlikeAndRecordsTheSameScript) {
  SCRATCH scratch;
  const std::string staged = StageScript(GetParam().folder, GetParam().script, scratch.dir);
  ASSERT_FALSE(staged.empty());
  ExpectExactReplay(scratch, "scenario", staged);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioReplay, ::testing::ValuesIn(SCRIPTS), CaseName);

// A random session at the point of sale: touches, slides and lifts anywhere but on the main
// window's Exit, Point of Sale and title bar (the sale's own Exit leads back there), keys, and
// waits, some long enough for the screen saver.
std::string PointOfSaleSession(uint32_t seed, int actions) {
  std::mt19937 random(seed);
  auto below = [&](int n) { return int(random() % uint32_t(n)); };
  struct AREA {
    int left, top, right, bottom;
  };
  constexpr AREA AVOIDED[] = {{207, 83, 283, 159}, {207, 333, 283, 409}, {202, 34, 438, 64}};
  auto avoided = [&](int x, int y) {
    for (const AREA& a : AVOIDED)
      if (x >= a.left && x <= a.right && y >= a.top && y <= a.bottom) return true;
    return false;
  };
  static const char* const KEYS[] = {"0", "5", "9", ".", "Enter", "Backspace", "Tab", "a"};
  std::string script = "touch 245 371\nlift\n";  // the main window's Point Of Sale
  bool down = false;
  for (int i = 0; i < actions; ++i) {
    const int choice = below(100);
    if (choice < 55) {
      int x = 0, y = 0;
      do {
        x = below(640);
        y = below(480);
      } while (avoided(x, y));
      script += "touch " + std::to_string(x) + " " + std::to_string(y) + "\n";
      down = true;
      if (below(3) == 0) continue;  // the finger slides on from here
    } else if (choice < 70) {
      script += std::string("key ") + KEYS[below(int(std::size(KEYS)))] + "\n";
    } else if (choice < 98) {
      script += "wait " + std::to_string(below(12)) + "\n";
    } else {
      script += "wait 1200\n";  // past the screen saver's minute
    }
    if (down) {
      script += "lift\n";
      down = false;
    }
  }
  if (down) script += "lift\n";
  return script;
}

TEST(SessionReplay, RandomPointOfSaleSessionsEndAlike) {
  SCRATCH scratch;
  for (uint32_t seed = 1; seed <= POS_SESSIONS; ++seed) {
    ExpectExactReplay(scratch, "pos_" + std::to_string(seed), PointOfSaleSession(seed, 80));
    if (HasFailure()) return;
  }
  RecordProperty("sessions", POS_SESSIONS);
}

}  // namespace

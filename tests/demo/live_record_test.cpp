// Live runs in the SDL2 window, driven through a virtual X server with the mouse as the finger
// (MOUSE=ELO), record their input; each recording replayed headless reaches the same window
// stack, and recording the replay gives the same script.

#include <random>
#include <regex>

#include "tests/demo/demo_fixture.h"

using namespace qor;

namespace {

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct LIVE_RUN {
  bool ran = false;
  std::string recorded, dump;
};

// Runs qordemo in a window under xvfb-run and drives it with `actions` (shell lines that may use
// $X and $Y, the window's corner on the X screen); Esc ends it. Under the leak checker the
// window's system libraries (D-Bus) report their own leftovers at exit, so the live run is not
// leak-checked; the headless replays are.
LIVE_RUN RunLive(const SCRATCH& scratch, const std::string& name,
                 const std::vector<std::string>& actions) {
  const char* build = std::getenv("QOR_BUILD_DIR");
  const std::string dir = build ? build : ".";
  const fs::path record = scratch / (name + ".rec"), dump = scratch / (name + ".dump");
  const std::string live_run = "./qordemo -sdl -scale=1 -record='" + record.string() + "' -dump='" +
                               dump.string() + "' MOUSE=ELO";
  std::vector<std::string> lines = {
      "cd '" + dir + "' || exit 1",
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " + live_run +
          " >/dev/null 2>&1 &",
      "pid=$!",
      "for i in $(seq 50); do w=$(xdotool search --pid $pid 2>/dev/null | head -1); "
      "[ -n \"$w\" ] && break; sleep 0.1; done",
      "[ -n \"$w\" ] || { kill $pid; exit 1; }",
      "sleep 0.5",
      "eval $(xdotool getwindowgeometry --shell $w)",
  };
  lines.insert(lines.end(), actions.begin(), actions.end());
  // The program may have ended by itself (Exit); then there is nothing left to press.
  lines.push_back("sleep 0.3; kill -0 $pid 2>/dev/null && xdotool key Escape");
  lines.push_back("wait $pid");
  std::string drive;
  for (const std::string& line : lines) drive += line + "\n";
  WriteFile(scratch / (name + ".sh"), drive);
  const std::string command = "timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' sh '" +
                              (scratch / (name + ".sh")).string() + "' >/dev/null 2>&1";
  LIVE_RUN live;
  live.ran = std::system(command.c_str()) == 0;
  live.recorded = ReadText(record);
  live.dump = ReadText(dump);
  return live;
}

// Replays a live recording headless while recording it again: the same window stack, and the
// same script recorded (a difference names the first step where the replay took in something
// else).
void ExpectReplayOf(const SCRATCH& scratch, const std::string& name, const LIVE_RUN& live) {
  const fs::path record = scratch / (name + ".rec"), again = scratch / (name + "_again.rec"),
                 dump = scratch / (name + "_replay.dump");
  const std::string clock = ReplayClock(live.recorded);
  ASSERT_FALSE(clock.empty()) << live.recorded;
  const auto replay =
      RunProgram("-headless MOUSE=ELO " + clock + " -script='" + record.string() + "' -dump='" +
                 dump.string() + "' -record='" + again.string() + "'");
  ASSERT_EQ(replay.status, 0) << replay.err << live.recorded;
  EXPECT_EQ(FirstDifference(live.dump, ReadText(dump)), "")
      << name << ": the window stacks differ\n"
      << live.recorded;
  EXPECT_EQ(FirstDifference(live.recorded, ReadText(again)), "")
      << name << ": the replay took in something else";
}

}  // namespace

// Drag the main window by its title bar in one quick slide (motion the loop may not see on the
// way), open the Text window with a tap where the moved window has its button, drag a finger
// across the desktop, type, then Esc.
TEST(LiveRecord, ReplaysToTheSameScreen) {
  if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
  SCRATCH scratch;
  const LIVE_RUN live = RunLive(
      scratch, "gestures",
      {
          "xdotool mousemove $((X+300)) $((Y+45)) mousedown 1 mousemove $((X+420)) $((Y+60)) "
          "mousemove $((X+400)) $((Y+90)) mouseup 1; sleep 0.5",
          "xdotool mousemove $((X+420)) $((Y+230)) click 1; sleep 0.5",
          "xdotool mousemove $((X+100)) $((Y+450)) mousedown 1; sleep 0.2",
          "xdotool mousemove $((X+110)) $((Y+455)); sleep 0.2; xdotool mouseup 1",
          "sleep 0.3; xdotool key a b c",
      });
  ASSERT_TRUE(live.ran);
  ASSERT_NE(live.recorded.find("touch 420 230"), std::string::npos) << live.recorded;
  ASSERT_NE(live.recorded.find("key Esc"), std::string::npos) << live.recorded;
  EXPECT_NE(live.dump.find("\"Text Objects\""), std::string::npos) << live.dump;
  EXPECT_NE(live.dump.find("MAIN_WINDOW 300,65,540,480"), std::string::npos) << live.dump;
  ExpectReplayOf(scratch, "gestures", live);
}

// Random taps, quick slides and keys anywhere on the window but the main window's Exit, at
// random speeds, so the loop sees some motion and misses some. QOR_LIVE_SEED and
// QOR_LIVE_SESSIONS choose other sessions.
TEST(LiveRecord, RandomSessionsReplay) {
  if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
  SCRATCH scratch;
  const char* seed = std::getenv("QOR_LIVE_SEED");
  const char* sessions = std::getenv("QOR_LIVE_SESSIONS");
  std::mt19937 random(seed ? uint32_t(std::atoi(seed)) : 7u);
  auto below = [&](int n) { return int(random() % uint32_t(n)); };
  auto point = [&]() {
    int x = 0, y = 0;
    do {
      x = below(640);
      y = below(480);
    } while (x >= 207 && x <= 283 && y >= 83 && y <= 159);
    return "$((X+" + std::to_string(x) + ")) $((Y+" + std::to_string(y) + "))";
  };
  const int count = sessions ? std::atoi(sessions) : 3;
  for (int session = 0; session < count; ++session) {
    std::vector<std::string> actions;
    for (int i = 0; i < 20; ++i) {
      const std::string pause = "; sleep 0." + std::to_string(below(3)) + std::to_string(below(10));
      const int what = below(10);
      if (what < 5) {
        actions.push_back("xdotool mousemove " + point() + " click 1" + pause);
      } else if (what < 8) {
        std::string slide = "xdotool mousemove " + point() + " mousedown 1";
        for (int m = below(3); m >= 0; --m) slide += " mousemove " + point();
        actions.push_back(slide + " mouseup 1" + pause);
      } else {
        actions.push_back(std::string("xdotool key ") + "abc1"[below(4)] + pause);
      }
    }
    const std::string name = "session" + std::to_string(session);
    const LIVE_RUN live = RunLive(scratch, name, actions);
    ASSERT_TRUE(live.ran) << name;
    ASSERT_FALSE(live.dump.empty()) << name;
    ExpectReplayOf(scratch, name, live);
    if (HasFailure()) return;
  }
}

// A live run in the SDL2 window, driven through a virtual X server with the mouse as the finger
// (MOUSE=ELO), records its input; the recording replayed headless reaches the same window stack,
// and recording the replay gives the same script.

#include <regex>

#include "tests/demo/demo_fixture.h"

using namespace qor;

namespace {

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

TEST(LiveRecord, ReplaysToTheSameScreen) {
  if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
  SCRATCH scratch;
  const char* build = std::getenv("QOR_BUILD_DIR");
  const std::string dir = build ? build : ".";
  const fs::path record = scratch / "recorded.txt";
  // Drag the main window by its title bar in one quick slide (motion the loop may not see on the
  // way), open the Text window with a tap where the moved window has its button, drag a finger
  // across the desktop, type, then Esc. Under the leak checker the window's system libraries
  // (D-Bus) report their own leftovers at exit, so the live run is not leak-checked; the headless
  // replay below is.
  const std::string live_run = "./qordemo -sdl -scale=1 -record='" + record.string() + "' -dump='" +
                               (scratch / "live.txt").string() + "' MOUSE=ELO";
  const std::vector<std::string> lines = {
      "cd '" + dir + "' || exit 1",
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " + live_run +
          " >/dev/null 2>&1 &",
      "pid=$!",
      "for i in $(seq 50); do w=$(xdotool search --pid $pid 2>/dev/null | head -1); "
      "[ -n \"$w\" ] && break; sleep 0.1; done",
      "[ -n \"$w\" ] || { kill $pid; exit 1; }",
      "sleep 0.5",
      "eval $(xdotool getwindowgeometry --shell $w)",
      "xdotool mousemove $((X+300)) $((Y+45)) mousedown 1 mousemove $((X+420)) $((Y+60)) "
      "mousemove $((X+400)) $((Y+90)) mouseup 1; sleep 0.5",
      "xdotool mousemove $((X+420)) $((Y+230)) click 1; sleep 0.5",
      "xdotool mousemove $((X+100)) $((Y+450)) mousedown 1; sleep 0.2",
      "xdotool mousemove $((X+110)) $((Y+455)); sleep 0.2; xdotool mouseup 1",
      "sleep 0.3; xdotool key a b c; sleep 0.3; xdotool key Escape",
      "wait $pid",
  };
  std::string drive;
  for (const std::string& line : lines) drive += line + "\n";
  WriteFile(scratch / "drive.sh", drive);
  const std::string command = "timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' sh '" +
                              (scratch / "drive.sh").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);

  const std::string recorded = ReadText(record);
  ASSERT_NE(recorded.find("touch 420 230"), std::string::npos) << recorded;
  ASSERT_NE(recorded.find("key Esc"), std::string::npos) << recorded;
  std::smatch when;
  ASSERT_TRUE(std::regex_search(recorded, when, std::regex("-time=\\S+ -date=\\S+"))) << recorded;

  // The replay, recorded again, ends alike and records the same script.
  const fs::path again = scratch / "again.txt";
  const auto replay = RunProgram("-headless MOUSE=ELO " + when.str() + " -script='" +
                                 record.string() + "' -dump='" + (scratch / "replay.txt").string() +
                                 "' -record='" + again.string() + "'");
  ASSERT_EQ(replay.status, 0) << replay.err;
  const std::string live = ReadText(scratch / "live.txt");
  EXPECT_NE(live.find("\"Text Objects\""), std::string::npos) << live;
  EXPECT_NE(live.find("MAIN_WINDOW 300,65,540,480"), std::string::npos) << live;
  EXPECT_EQ(ReadText(scratch / "replay.txt"), live) << recorded;
  EXPECT_EQ(ReadText(again), recorded);
}

// The repaint check over the real program: every scenario script of the demonstration and the
// point of sale runs headless with -check, which compares the screen with a full repaint of the
// window stack after every step, on screens from narrower than a window to far larger than the
// layouts. A difference is written on standard error with the script line, the first differing
// pixels and the window stack, and the run ends with status 3. The largest screen runs only the
// first steps of the drag script: a full repaint there is 16 million pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/demo/demo_fixture.h"

namespace {

struct RUN_CASE {
  const char* folder;  // under tests/
  const char* script;
  const char* size;
  int steps = 0;  // the script's first so many steps only; 0 for all of it
  const char* program = "qordemo";  // in the build folder
  const char* args = "";
};

// clang-format off
const char* const DEMO_SCRIPTS[] = {"windows.script", "buttons.script", "desktop.script",
                                    "text.script", "clocks.script", "list.script",
                                    "input.script", "pick.script", "drag.script"};
const char* const POS_SCRIPTS[] = {"sale.script", "tender.script", "esc.script",
                                   "ticket.script"};
const char* const SIZES[] = {"64x480", "640x480", "1024x768", "200x64"};
// clang-format on

std::vector<RUN_CASE> Cases() {
  std::vector<RUN_CASE> cases;
  for (const char* size : SIZES) {
    for (const char* s : DEMO_SCRIPTS) cases.push_back({"demo", s, size});
    for (const char* s : POS_SCRIPTS) cases.push_back({"pos", s, size});
  }
  cases.push_back({"demo", "drag.script", "4096x4096", 6});
  // The clocks' hands over twelve o'clock, which passes while the screen saver shows.
  for (const char* size : {"640x480", "200x64"})
    cases.push_back({"demo", "clock_saver.script", size, 0, "qordemo", "-time=11:58:50"});
  // Rows of another height than the demonstration's, on a textured background, in a window past
  // every edge of the screen, scrolled by a finger.
  for (const char* size : {"120x120", "479x65", "200x64"})
    cases.push_back({"examples", "list_swipe.script", size, 0, "examples/list/list_dialog"});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<RUN_CASE>& info) {
  std::string name =
      std::string(info.param.folder) + "_" + info.param.script + "_" + info.param.size;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class RepaintCheck : public ::testing::TestWithParam<RUN_CASE> {};

TEST_P(RepaintCheck, EveryStepLeavesWhatAFullRepaintDraws) {
  const RUN_CASE& c = GetParam();
  if (!fs::exists(BuildDir() / c.program)) GTEST_SKIP() << c.program << " is not built";
  SCRATCH scratch;
  // Dumps and shots go to the scratch directory.
  const std::string staged = StageScript(c.folder, c.script, scratch.dir, c.steps);
  ASSERT_FALSE(staged.empty()) << c.script;
  const fs::path file = scratch / c.script;
  WriteFile(file, staged);
  // The run's output goes to files of this test's own: tests run side by side.
  const std::string command =
      "cd '" + BuildDir().string() + "' && ./" + c.program + " -headless -check " + c.args +
      " -size=" + c.size +
      " -script='" + file.string() + "' MOUSE=ELO >'" + (scratch / "out").string() + "' 2>'" +
      (scratch / "err").string() + "'; echo $? >'" + (scratch / "code").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  PROGRAM_RUN run;
  run.status = std::stoi(ReadText(scratch / "code"));
  run.err = ReadText(scratch / "err");
  // On a screen of another size the touches meant for 640 x 480 land elsewhere, and one may
  // end the program (Exit, Esc's key on a field): the rest of the script then cannot run. That
  // is the only other thing standard error may say.
  std::istringstream lines(run.err);
  std::string said;
  bool ended = false;
  while (std::getline(lines, said)) {
    if (said.find("the program ended before this line could run") != std::string::npos) {
      ended = true;
      continue;
    }
    ADD_FAILURE() << c.script << " at " << c.size << ": " << said;
  }
  EXPECT_EQ(run.status, ended ? 2 : 0) << c.script << " at " << c.size << "\n" << run.err;
}

INSTANTIATE_TEST_SUITE_P(Scripts, RepaintCheck, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace

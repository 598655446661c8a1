#pragma once
// Helpers for the program's tests: argument lists for the in-process start-up, a scratch
// directory, a window that keeps what reaches it, and runs of the real qordemo binary.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/window/window.h"
#include "tests/support/scratch.h"

using namespace qor;

namespace fs = std::filesystem;

// An argv the start-up may keep pointers into; the strings stay put while the object lives.
class ARGS {
 public:
  ARGS(std::initializer_list<std::string> list) : ARGS(std::vector<std::string>(list)) {}
  explicit ARGS(std::vector<std::string> list) : strings(std::move(list)) {
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(strings.size()); }
  char** argv() { return pointers.data(); }
  const std::string& operator[](size_t i) const { return strings[i]; }

 private:
  std::vector<std::string> strings;
  std::vector<char*> pointers;
};

// Where the build put the program and the fonts: QOR_BUILD_DIR, else the working directory.
inline fs::path BuildDir() {
  const char* dir = std::getenv("QOR_BUILD_DIR");
  return fs::absolute(dir ? fs::path(dir) : fs::current_path());
}

// A file's whole text; empty when it cannot be read.
inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh directory of the test's own under the system's temporary directory (a test process
// beside it never shares it), removed at the end of the test.
class SCRATCH : public SCRATCH_FOLDER {
 public:
  SCRATCH() : SCRATCH_FOLDER(Prefix()) { EXPECT_FALSE(dir.empty()) << "no scratch folder"; }

 private:
  static std::string Prefix() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return "qor_" + std::string(info->test_suite_name()) + "_" + info->name();
  }
};

// A window that keeps the pointer and key events that reach it and shows whether it is pressed.
class PAD : public WINDOW {
 public:
  explicit PAD(const gRECT& r) : WINDOW(r) { flags = WF_DEFAULT; }
  int16_t HandleEvent(EVENT& event) override {
    switch (event.code) {
      case EV_POINTER_BUTTON:
      case EV_POINTER_MOVE:
      case EV_POINTER_HOLD:
        log.push_back(event);
        ticks.push_back(the_kernel->now);
        if (event.code == EV_POINTER_BUTTON) {
          pressed = event.value != 0;
          Draw();
        }
        return pressed ? PR_GRAB : PR_HANDLED;
      case EV_KEY:
        text += static_cast<char>(event.y);
        shifts.push_back(event.shift);
        characters.push_back(event.character);
        return 1;
      default:
        return WINDOW::HandleEvent(event);
    }
  }
  void Draw() override {
    if (!the_display) return;
    static SCHEME up = {0, 15, 8, 2, 0, 0, 1}, down = {0, 15, 8, 4, 0, 0, 1};
    the_display->FillRect(rect, pressed ? &down : &up);
  }
  int Count(uint16_t code, int16_t value = -1) const {
    int n = 0;
    for (const EVENT& e : log) n += e.code == code && (value < 0 || e.value == value);
    return n;
  }

  std::vector<EVENT> log;
  std::vector<int32_t> ticks;
  std::string text;
  std::vector<int16_t> shifts;
  std::u32string characters;  // what each key typed
  bool pressed = false;
};

// One run of the real program from the build directory.
struct PROGRAM_RUN {
  int status = -1;
  std::string out, err;
};

inline PROGRAM_RUN RunProgram(const std::string& arguments, const std::string& environment = "") {
  // A folder of the run's own keeps runs side by side out of each other's files.
  const SCRATCH_FOLDER files("qor_run");
  const std::string out = (files / "out").string(), err = (files / "err").string(),
                    code = (files / "code").string();
  const char* build = std::getenv("QOR_BUILD_DIR");
  const std::string dir = build ? build : ".";
  const std::string command = "cd '" + dir + "' && " + environment + " ./qordemo " + arguments +
                              " >'" + out + "' 2>'" + err + "'; echo $? >'" + code + "'";
  PROGRAM_RUN run;
  if (std::system(command.c_str()) != 0) return run;
  run.status = std::stoi(ReadText(code));
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

// The source tree: QOR_SOURCE_DIR, else the working directory.
inline fs::path SourceRoot() {
  const char* dir = std::getenv("QOR_SOURCE_DIR");
  return dir ? fs::path(dir) : fs::current_path();
}

// A scenario script from tests/<folder>/scripts with its dump and shot files moved into the
// folder `into`; with `steps` above 0, only its first so many steps.
inline std::string StageScript(const char* folder, const char* script, const fs::path& into,
                               int steps = 0) {
  const std::string source = ReadText(SourceRoot() / "tests" / folder / "scripts" / script);
  std::istringstream in(source);
  std::ostringstream staged;
  std::string line;
  int seen = 0;
  while (std::getline(in, line)) {
    if (line.rfind("dump ", 0) == 0 || line.rfind("shot ", 0) == 0)
      line = line.substr(0, 5) + (into / line.substr(5)).string();
    else if (!line.empty() && line[0] != '#' && ++seen > steps && steps > 0)
      break;
    staged << line << '\n';
  }
  return staged.str();
}

// The "-time=... -date=..." a recording's heading names for its replay.
inline std::string ReplayClock(const std::string& recording) {
  const size_t t = recording.find("-time="), d = recording.find("-date=");
  if (t == std::string::npos || d == std::string::npos) return "";
  return recording.substr(t, recording.find(' ', t) - t) + " " +
         recording.substr(d, recording.find_first_of(" \n", d) - d);
}

// Where two texts first differ, for a failure message: "line N: 'a' against 'b'"; empty when
// they are the same.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  std::istringstream in_a(a), in_b(b);
  std::string line_a, line_b;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(in_a, line_a));
    const bool more_b = static_cast<bool>(std::getline(in_b, line_b));
    if (!more_a) line_a = "(the end)";
    if (!more_b) line_b = "(the end)";
    if (line_a != line_b || (!more_a && !more_b))
      return "line " + std::to_string(line) + ": '" + line_a + "' against '" + line_b + "'";
  }
}

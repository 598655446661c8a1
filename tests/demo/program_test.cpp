// The real qordemo binary, run headless from the build directory.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/demo/demo_fixture.h"

using namespace qor;

namespace {

// The width and height a PNG's header gives, or 0, 0 when the bytes are no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& png) {
  static const std::string signature = "\x89PNG\r\n\x1a\n";
  if (png.size() < 24 || png.compare(0, 8, signature) != 0 || png.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto word = [&](size_t at) {
    return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
           uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
  };
  return {word(16), word(20)};
}

// Starts the real program from the build directory with its standard error into a file;
// standard output goes nowhere. The process id, or -1.
pid_t StartProgram(const std::vector<std::string>& arguments, const fs::path& err) {
  const char* build = std::getenv("QOR_BUILD_DIR");
  const std::string dir = build ? build : ".";
  std::vector<std::string> args = {"./qordemo"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open("/dev/null", O_WRONLY);
    const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || error < 0 || dup2(out, 1) < 0 || dup2(error, 2) < 0 || chdir(dir.c_str()) != 0)
      _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits until a file holds a text, for at most 30 seconds.
bool WaitForText(const fs::path& file, const std::string& text) {
  for (int i = 0; i < 3000; ++i) {
    if (ReadText(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

constexpr const char* CLOSING = "  > Graphics: the QOR software rasteriser, 640 x 480";

}  // namespace

TEST(Program, ScriptedRunWritesShotsAndDumps) {
  SCRATCH scratch;
  WriteFile(scratch / "run.txt",
            "# open nothing, touch the desktop, wait a little\n"
            "touch 630 470\nwait 3\nlift\nwait 20\n"
            "shot " +
                (scratch / "mid.png").string() +
                "\n"
                "dump " +
                (scratch / "mid.txt").string() + "\n");
  const auto run = RunProgram("-headless -script=" + (scratch / "run.txt").string() +
                              " -shot=" + (scratch / "end.png").string() +
                              " -dump=" + (scratch / "end.txt").string() + " MOUSE=ELO");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind(CLOSING, 0), 0u) << run.out;
  EXPECT_NE(run.out.find("headless backend"), std::string::npos);
  EXPECT_EQ(run.out.find("MetaWINDOW"), std::string::npos);
  for (const char* name : {"mid.png", "end.png"})
    EXPECT_EQ(PngSize(ReadText(scratch / name)), std::make_pair(640u, 480u)) << name;
  for (const char* name : {"mid.txt", "end.txt"}) {
    const std::string dump = ReadText(scratch / name);
    // The desktop is the bottom window and covers the screen.
    EXPECT_EQ(dump.rfind("WINDOW 0,0,640,480", 0), 0u) << name << ":\n" << dump;
  }
}

TEST(Program, SameScriptSameBytes) {
  SCRATCH scratch;
  WriteFile(scratch / "run.txt",
            "touch 320 240\nwait 2\nlift\ntype 42\nkey Enter\nwait 40\n"
            "touch 100 400\nwait 1\nlift\nwait 5000\n");
  std::string shots[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path shot = scratch / ("end" + std::to_string(i) + ".png");
    const auto run = RunProgram("-headless MOUSE=ELO -script=" + (scratch / "run.txt").string() +
                                " -shot=" + shot.string());
    ASSERT_EQ(run.status, 0) << run.err;
    shots[i] = ReadText(shot);
  }
  ASSERT_FALSE(shots[0].empty());
  EXPECT_TRUE(shots[0] == shots[1]);
}

TEST(Program, AMalformedLineStopsWithStatus2) {
  SCRATCH scratch;
  WriteFile(scratch / "bad.txt", "touch 1 2\nlift\n\n# fine so far\nwait ten\nshot x.png\n");
  const auto run = RunProgram("-headless MOUSE=ELO -script=" + (scratch / "bad.txt").string());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("script:5: ", 0), 0u) << run.err;
  EXPECT_EQ(run.out, "");  // stopped before graphics started
}

TEST(Program, EscEndsTheRunWithTheClosingText) {
  SCRATCH scratch;
  WriteFile(scratch / "esc.txt", "wait 10\nkey Esc\n");
  const auto run = RunProgram("-headless -script=" + (scratch / "esc.txt").string() +
                              " -dump=" + (scratch / "end.txt").string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind(CLOSING, 0), 0u) << run.out;
  // The closing text names the backend used and ends its last line.
  EXPECT_NE(run.out.find("kept in memory by the headless backend\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.back(), '\n');
  EXPECT_FALSE(ReadText(scratch / "end.txt").empty());
}

// A script the program ended before it was through says where it stopped and fails; a `quit`,
// or input on the last line that ends the program, is a normal end. The end-of-run dump is
// written either way.
TEST(Program, AScriptCutShortSaysWhere) {
  struct Case {
    const char* script;
    int status;
    const char* err;  // the start of standard error
  };
  // clang-format off
  const Case cases[] = {
      {"wait 10\nkey Esc\nwait 100000\nkey a\n",  2, "script:3: the program ended before"},
      {"key Esc\n# nothing but a comment\ntype ab\n", 2, "script:3: "},
      {"key Esc\ndump never.txt\n",               2, "script:2: "},
      {"type x\nkey Esc\n",                       0, ""},
      {"key Esc\nwait 50\n# the time after it\n", 0, ""},
      {"touch 245 120\nlift\nwait 5\n",            0, ""},  // a tap on Exit, which acts on the press
      {"touch 245 120\nlift\ntouch 1 1\nlift\n",     2, "script:2: "},
      {"key a\nquit\nkey b\nkey Esc\n",           0, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCRATCH scratch;
    WriteFile(scratch / "run.txt", c.script);
    const auto run = RunProgram("-headless MOUSE=ELO -script=" + (scratch / "run.txt").string() +
                                " -dump=" + (scratch / "end.txt").string());
    EXPECT_EQ(run.status, c.status) << c.script << run.err;
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << c.script << run.err;
    if (*c.err == '\0') EXPECT_EQ(run.err, "") << c.script;
    EXPECT_FALSE(ReadText(scratch / "end.txt").empty()) << c.script;
  }
}

TEST(Program, CommandLineMistakesAndHelp) {
  auto bad = RunProgram("-headless -frobnicate");
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.err.find("-frobnicate"), std::string::npos) << bad.err;
  EXPECT_EQ(bad.out, "");
  const auto help = RunProgram("-help");
  EXPECT_EQ(help.status, 0);
  for (const char* s : {"-script=FILE", "-shot=FILE", "-record=FILE", "MOUSE=ELO"})
    EXPECT_NE(help.out.find(s), std::string::npos) << s;
}

// The failure line stands as it always was; the line after it on standard error says why.
TEST(Program, GraphicsThatCannotStartSayWhy) {
  struct Case {
    const char* environment;
    const char* switches;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {"SDL_VIDEODRIVER=no_such_driver", "",                       "SDL_VIDEODRIVER=\"no_such_driver\": SDL2 cannot start its video system: "},
      {"DISPLAY= WAYLAND_DISPLAY=",      "",                       "no display server: DISPLAY and WAYLAND_DISPLAY are not set"},
      {"DISPLAY=:87 WAYLAND_DISPLAY=",   "",                       "cannot reach the display server DISPLAY=\":87\""},
      {"SDL_VIDEODRIVER=dummy",          "-size=4096x4096 -scale=16", "cannot open a 65536x65536 window (the 4096x4096 screen at scale 16): "},
  };
  // clang-format on
  for (const Case& c : cases) {
    const auto run = RunProgram(std::string("-sdl ") + c.switches,
                                std::string("SDL_VIDEODRIVER= ") + c.environment);
    EXPECT_EQ(run.status, 1) << c.environment;
    EXPECT_EQ(run.out, "METAGRAPHICS error: -3\n\n") << c.environment;
    EXPECT_NE(run.err.find(std::string("qordemo: ") + c.why), std::string::npos)
        << c.environment << ": " << run.err;
  }
}

// Hours of waiting, the screen saver animating every tick, still end.
TEST(Program, LongWaitEnds) {
  SCRATCH scratch;
  WriteFile(scratch / "wait.txt", "wait 0\nwait 200000\ntouch 10 10\nlift\n");
  const auto run = RunProgram("-headless MOUSE=ELO -script=" + (scratch / "wait.txt").string());
  EXPECT_EQ(run.status, 0) << run.err;
}

// The recording is on disk line by line: a run killed outright leaves every input before the
// kill. SIGTERM, SIGHUP, SIGQUIT and SIGINT end the run in order: the end-of-run dump is written,
// the recording closed, and the status is 128 + the signal's number.
TEST(Program, StopSignalsLeaveTheFilesInOrder) {
  struct Case {
    int signal;
    const char* name;  // null: the program cannot catch it
  };
  const Case cases[] = {{SIGTERM, "SIGTERM"},
                        {SIGHUP, "SIGHUP"},
                        {SIGQUIT, "SIGQUIT"},
                        {SIGINT, "SIGINT"},
                        {SIGKILL, nullptr}};
  for (const Case& c : cases) {
    SCRATCH scratch;
    // The star field animates every tick of the long wait, so the run is still going when the
    // signal comes.
    WriteFile(scratch / "run.txt", "touch 630 470\nlift\nkey a\nwait 100000000\n");
    const pid_t pid = StartProgram(
        {"-headless", "MOUSE=ELO", "-script=" + (scratch / "run.txt").string(),
         "-record=" + (scratch / "rec.txt").string(), "-dump=" + (scratch / "end.txt").string()},
        scratch / "err.txt");
    ASSERT_GT(pid, 0);
    const bool recorded = WaitForText(scratch / "rec.txt", "key a\n");
    kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(recorded) << c.signal << ": " << ReadText(scratch / "rec.txt");
    const std::string record = ReadText(scratch / "rec.txt");
    EXPECT_EQ(record.rfind("# Input recorded from ", 0), 0u) << record;
    EXPECT_NE(record.find("touch 630 470\nlift\nkey a\n"), std::string::npos) << record;
    if (!c.name) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
      continue;
    }
    ASSERT_TRUE(WIFEXITED(status)) << c.name << " ended it by itself";
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << c.name;
    EXPECT_NE(ReadText(scratch / "err.txt").find(std::string("stopped by ") + c.name),
              std::string::npos)
        << ReadText(scratch / "err.txt");
    EXPECT_NE(ReadText(scratch / "end.txt").find("MAIN_WINDOW "), std::string::npos) << c.name;
    // Closed in order: the time up to the end is the last line.
    EXPECT_EQ(record.substr(record.rfind('\n', record.size() - 2) + 1, 5), "wait ") << record;
  }
}

// A screenshot or dump that cannot be written names the file and fails the run; a target that
// is not a regular file is never removed, and a regular one is replaced whole.
TEST(Program, OutputFilesAreNeverLostOrRemoved) {
  SCRATCH scratch;
  const std::string node = (scratch / "full").string();
  const bool have_node = mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  const std::string link = (scratch / "full-link").string();
  fs::create_symlink("/dev/full", link);
  std::vector<std::string> targets = {link};
  if (have_node) targets.push_back(node);
  for (const std::string& target : targets) {
    for (const char* which : {"-dump", "-shot"}) {
      const auto run = RunProgram(std::string("-headless ") + which + "=" + target);
      EXPECT_EQ(run.status, 2) << which << " " << target;
      EXPECT_NE(run.err.find(std::string(which) + ": cannot write \"" + target + "\""),
                std::string::npos)
          << run.err;
      EXPECT_TRUE(fs::exists(fs::symlink_status(target))) << which << " removed " << target;
    }
    WriteFile(scratch / "run.txt", "dump " + target + "\nkey a\n");
    const auto run = RunProgram("-headless -script=" + (scratch / "run.txt").string());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("script:1: cannot write the dump \"" + target + "\"", 0), 0u)
        << run.err;
    EXPECT_TRUE(fs::exists(fs::symlink_status(target))) << target;
  }
  WriteFile(scratch / "end.txt", "an old dump");
  const auto run = RunProgram("-headless -dump=" + (scratch / "end.txt").string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadText(scratch / "end.txt").find("MAIN_WINDOW "), std::string::npos);
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(scratch.dir)) entries += !entry.is_directory();
  EXPECT_EQ(entries, targets.size() + 2) << "a temporary file was left behind";
}

// Inputs are bounded and checked before graphics start: scripts of more than 64 MiB, endless
// streams, two switches naming one file, drives that are no folders. Messages show untrusted
// bytes escaped.
TEST(Program, InputsThatCannotBeTaken) {
  SCRATCH scratch;
  const std::string dir = scratch.dir.string();
  WriteFile(scratch / "run.txt", "key a\n");
  WriteFile(scratch / "big.txt", "");
  fs::resize_file(scratch / "big.txt", (64u << 20) + 1);
  WriteFile(scratch / "shown.txt", std::string("jump\x1b[2J\0x\n", 11));
  fs::create_symlink(scratch / "run.txt", scratch / "alias.txt");
  struct Case {
    std::string switches;
    std::string err;
  };
  // clang-format off
  const Case cases[] = {
      {"-script=/dev/zero",                                 "is larger than 64 MiB"},
      {"-script=" + dir + "/big.txt",                       "is larger than 64 MiB"},
      {"-script=" + dir + "/run.txt -record=" + dir + "/run.txt",     "-script and -record both name"},
      {"-script=" + dir + "/run.txt -record=" + dir + "/alias.txt",   "-script and -record both name"},
      {"-shot=" + dir + "/out -dump=" + dir + "/../" + scratch.dir.filename().string() + "/out", "-shot and -dump both name"},
      {"-record=" + dir + "/r.txt -dump=" + dir + "/r.txt",  "-record and -dump both name"},
      {"-drive=D:" + dir + "/absent",                        "-drive=D: cannot map"},
      {"-drive=D:" + dir + "/run.txt",                       "Not a directory"},
      {"-script=" + dir + "/shown.txt",                      "\"jump\\x1B[2J\\x00x\""},
  };
  // clang-format on
  for (const Case& c : cases) {
    const auto run = RunProgram("-headless " + c.switches);
    EXPECT_EQ(run.status, 2) << c.switches;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.switches << ": " << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << c.switches;
    EXPECT_EQ(run.out, "") << c.switches;
  }
  EXPECT_EQ(ReadText(scratch / "run.txt"), "key a\n");  // the script was not overwritten
}

// A kiosk: without a display server or a DRM device to draw on it says so and runs nothing; under
// a display server it opens full screen with the touch screen as its pointer (no MOUSE=ELO), so
// a scripted tap presses the button under it.
TEST(Program, KioskNeedsASurfaceAndTakesTouches) {
  if (fs::exists("/dev/dri")) GTEST_SKIP() << "this machine has a DRM device";
  const auto alone = RunProgram("-kiosk", "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=");
  EXPECT_EQ(alone.status, 1) << alone.err;
  EXPECT_EQ(alone.out, "METAGRAPHICS error: -3\n\n");
  EXPECT_NE(alone.err.find("-kiosk: no display server (DISPLAY and WAYLAND_DISPLAY are not set) "
                           "and no DRM device (/dev/dri/card*) to draw on the console"),
            std::string::npos)
      << alone.err;

  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xvfb-run";
  SCRATCH scratch;
  WriteFile(scratch / "tap.txt", "touch 320 121\nlift\n");  // the main window's Windows button
  const std::string kiosk = "-kiosk -script='" + (scratch / "tap.txt").string() + "' -dump='" +
                            (scratch / "end.txt").string() + "'";
  // The window's system libraries report their own leftovers at exit under the leak checker.
  const auto run = RunProgram(kiosk,
                              "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                              "SDL_VIDEODRIVER= timeout 60 xvfb-run -a");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadText(scratch / "end.txt").find("\"Blank Window\""), std::string::npos)
      << ReadText(scratch / "end.txt");
}

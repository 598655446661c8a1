// The real qordemo binary, run as a child: a headless run stays small and never maps SDL2, and a
// machine without a usable SDL2 still gets a clear start-up failure or the headless backend.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/sanitizer.h"
#include "tests/support/scratch.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The bound a headless run's peak resident memory stays under. The program itself needs under
// 2 MB beside the C and C++ run-time libraries; SDL2 and what it maps would add some 8 MB.
constexpr long PEAK_RSS_LIMIT_KB = 8 * 1024;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct CHILD_RUN {
  int status = -1;   // the exit status; -1 when the child did not exit by itself
  std::string dump;  // what it wrote into the first pause FIFO
  long peak_kb = 0;  // its peak resident memory so far, while it waited at the second
  std::string maps;  // its memory map then
  std::string out;   // its standard output
};

// The "VmHWM" line of /proc/PID/status: the process's peak resident memory in kB. Unlike the
// rusage of a finished child, it counts nothing of the parent: a forked child starts with the
// parent's pages resident, and that high-water mark stays in its rusage through exec.
long PeakResidentKb(pid_t pid) {
  const std::string status = ReadAll("/proc/" + std::to_string(pid) + "/status");
  const size_t at = status.find("\nVmHWM:");
  return at == std::string::npos ? 0 : std::strtol(status.c_str() + at + 7, nullptr, 10);
}

bool Alive(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Reads everything a child writes into a FIFO, as long as the child lives and for at most a
// minute: a child that dies or hangs fails the test instead of stopping it.
bool ReadFifo(const fs::path& path, pid_t pid, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  bool done = false;
  for (int waited_ms = 0; !done && waited_ms < 60000;) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 && !text.empty()) {
      done = true;  // the writer came, wrote and closed
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    } else if (!Alive(pid)) {
      break;
    } else {
      pollfd wait{fd, POLLIN, 0};
      poll(&wait, 1, 10);
      waited_ms += 10;
    }
  }
  close(fd);
  return done;
}

// Runs the built qordemo in the build directory (where the test runner and the fonts are) with
// `args`, and the environment changed by `env`: "NAME=VALUE" sets, "NAME" alone unsets. With two
// `pauses`, the script is expected to end by dumping into the first FIFO and then into the
// second: the first shows how the run went, and while the child waits at the second, its peak
// memory and memory map are read.
CHILD_RUN RunDemo(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const SCRATCH_FOLDER& scratch, const std::vector<fs::path>& pauses = {}) {
  CHILD_RUN run;
  const fs::path build = fs::read_symlink("/proc/self/exe").parent_path();
  const std::string program = (build / "qordemo").string();
  const std::string out_file = (scratch / "stdout.txt").string();

  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& change : env) {
      const std::string name = change.substr(0, change.find('='));
      replaced |= entry.compare(0, name.size() + 1, name + "=") == 0;
    }
    if (!replaced) environment.push_back(entry);
  }
  for (const std::string& change : env)
    if (change.find('=') != std::string::npos) environment.push_back(change);

  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || chdir(build.c_str()) != 0 || dup2(out, STDOUT_FILENO) < 0) _exit(127);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (!pauses.empty()) {
    std::string second;
    bool through = pauses.size() == 2 && ReadFifo(pauses[0], pid, run.dump);
    if (through) {
      run.peak_kb = PeakResidentKb(pid);
      run.maps = ReadAll("/proc/" + std::to_string(pid) + "/maps");
    }
    through = through && ReadFifo(pauses[1], pid, second);
    if (!through) kill(pid, SIGKILL);  // stuck before a pause, or gone
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return run;
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = ReadAll(out_file);
  return run;
}

TEST(HeadlessRun, StaysSmallAndNeverMapsSdl) {
  struct Case {
    const char* what;
    std::vector<std::string> args, env;
  };
  const Case cases[] = {
      // A display server named in the environment changes nothing once -headless is given.
      {"-headless with a display named", {"-headless"}, {"DISPLAY=:97"}},
      // Without a display server named, the automatic choice is made without loading SDL2.
      {"no display switch and no display", {}, {"DISPLAY", "WAYLAND_DISPLAY"}},
  };
  std::string peaks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SCRATCH_FOLDER scratch("qor_sdl_loading");
    ASSERT_FALSE(scratch.dir.empty());
    const std::vector<fs::path> pauses = {scratch / "pause1", scratch / "pause2"};
    for (const fs::path& pause : pauses)
      ASSERT_EQ(mkfifo(pause.c_str(), 0600), 0) << std::strerror(errno);
    // Open two dialogs from the main window's "Windows" button, then pause.
    std::ofstream(scratch / "run.txt") << "touch 320 121\nlift\ntouch 320 121\nlift\n"
                                       << "dump " << pauses[0].string() << "\n"
                                       << "dump " << pauses[1].string() << "\n";
    std::vector<std::string> args = c.args;
    args.push_back("-script=" + (scratch / "run.txt").string());
    args.push_back("MOUSE=ELO");
    const CHILD_RUN run = RunDemo(args, c.env, scratch, pauses);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("headless backend"), std::string::npos) << run.out;
    size_t dialogs = 0;
    for (size_t at = run.dump.find("\"Blank Window\""); at != std::string::npos;
         at = run.dump.find("\"Blank Window\"", at + 1))
      ++dialogs;
    EXPECT_EQ(dialogs, 2u) << run.dump;
    ASSERT_NE(run.maps.find("qordemo"), std::string::npos) << "no memory map read";
    EXPECT_EQ(run.maps.find("libSDL2"), std::string::npos) << run.maps;
    peaks += std::string(peaks.empty() ? "" : ", ") + c.what + ": " + std::to_string(run.peak_kb) +
             " kB";
    EXPECT_GT(run.peak_kb, 0);
    if (!UNDER_SANITIZER) {
      EXPECT_LT(run.peak_kb, PEAK_RSS_LIMIT_KB);
    }
  }
  RecordProperty("peak_rss", peaks);
  if (UNDER_SANITIZER) GTEST_SKIP() << "no memory bound under the sanitizer; " << peaks;
}

// A file that is no shared library, found first under SDL2's name.
void HideSdl(const SCRATCH_FOLDER& scratch) {
  fs::create_directories(scratch / "lib");
  std::ofstream(scratch / "lib" / "libSDL2-2.0.so.0") << "not a library\n";
}

TEST(MissingSdl, AWindowAskedForFailsToStartWithItsOwnCode) {
  SCRATCH_FOLDER scratch("qor_sdl_loading");
  ASSERT_FALSE(scratch.dir.empty());
  HideSdl(scratch);
  std::ofstream(scratch / "quit.txt") << "quit\n";
  const CHILD_RUN run =
      RunDemo({"-sdl", "-script=" + (scratch / "quit.txt").string()},
              {"LD_LIBRARY_PATH=" + (scratch / "lib").string(), "DISPLAY=:97"}, scratch);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.rfind("METAGRAPHICS error: -6\n", 0), 0u) << run.out;
}

TEST(MissingSdl, TheAutomaticChoiceFallsBackToHeadless) {
  SCRATCH_FOLDER scratch("qor_sdl_loading");
  ASSERT_FALSE(scratch.dir.empty());
  HideSdl(scratch);
  std::ofstream(scratch / "quit.txt") << "quit\n";
  const CHILD_RUN run =
      RunDemo({"-script=" + (scratch / "quit.txt").string()},
              {"LD_LIBRARY_PATH=" + (scratch / "lib").string(), "DISPLAY=:97"}, scratch);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("headless backend"), std::string::npos) << run.out;
}

TEST(NoDisplayServer, AWindowAskedForFailsToStart) {
  // SDL2 shows a window on a console's graphics device when it may open one.
  std::error_code no_dri;
  for (const auto& entry : fs::directory_iterator("/dev/dri", no_dri))
    if (entry.path().filename().string().rfind("card", 0) == 0 &&
        access(entry.path().c_str(), R_OK | W_OK) == 0)
      GTEST_SKIP() << entry.path() << " could show the window";
  SCRATCH_FOLDER scratch("qor_sdl_loading");
  ASSERT_FALSE(scratch.dir.empty());
  std::ofstream(scratch / "quit.txt") << "quit\n";
  const CHILD_RUN run = RunDemo({"-sdl", "-script=" + (scratch / "quit.txt").string()},
                                {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, scratch);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.rfind("METAGRAPHICS error: -3\n", 0), 0u) << run.out;
}

}  // namespace

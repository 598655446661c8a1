#include "qor/platform/host_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "qor/platform/quote.h"
#include "qor/platform/stop_signals.h"
#include "tests/support/qor_test.h"
#include "tests/support/scratch.h"

using namespace qor;

namespace fs = std::filesystem;

namespace {

class HostFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir.empty()); }
  std::string At(const std::string& name) const { return dir + "/" + name; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // What the folder holds besides the names given: a temporary file left behind shows here.
  size_t Entries() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
  }
  static HOST_FILE_WRITER Text(const std::string& text) {
    return [text](FILE* f) { return std::fwrite(text.data(), 1, text.size(), f) == text.size(); };
  }

  const SCRATCH_FOLDER scratch{"qor-files"};
  const std::string dir = scratch.dir.string();
};

}  // namespace

TEST_F(HostFilesTest, RegularFilesAreReplacedWholeOrNotAtAll) {
  const mode_t mask = umask(022);
  EXPECT_TRUE(HostWriteFile(At("new.txt"), Text("fresh")));
  EXPECT_EQ(Read(At("new.txt")), "fresh");
  EXPECT_EQ(fs::status(At("new.txt")).permissions(), fs::perms(0644));

  Write(At("old.txt"), "the old text, longer than the new");
  chmod(At("old.txt").c_str(), 0640);
  EXPECT_TRUE(HostWriteFile(At("old.txt"), Text("new")));
  EXPECT_EQ(Read(At("old.txt")), "new");
  EXPECT_EQ(fs::status(At("old.txt")).permissions(), fs::perms(0640));

  // A writer that fails half-way: the old file stays as it was, and nothing is left beside it.
  const HOST_FILE_WRITER half = [](FILE* f) {
    std::fputs("half", f);
    errno = ENOSPC;
    return false;
  };
  errno = 0;
  EXPECT_FALSE(HostWriteFile(At("old.txt"), half));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(Read(At("old.txt")), "new");
  EXPECT_FALSE(HostWriteFile(At("never.txt"), half));
  EXPECT_FALSE(fs::exists(At("never.txt")));
  EXPECT_EQ(Entries(), 2u);

  // A folder that is not there, and a folder as the target.
  EXPECT_FALSE(HostWriteFile(At("no/such.txt"), Text("x")));
  EXPECT_EQ(errno, ENOENT);
  fs::create_directory(At("folder"));
  EXPECT_FALSE(HostWriteFile(At("folder"), Text("x")));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(fs::is_directory(At("folder")));
  umask(mask);
}

// Devices and FIFOs, also behind links, are written where they are and never removed, even when
// the write fails (/dev/full refuses every byte).
TEST_F(HostFilesTest, OtherTargetsAreWrittenInPlace) {
  fs::create_symlink("/dev/full", At("full-link"));
  EXPECT_FALSE(HostWriteFile(At("full-link"), Text(std::string(100000, 'x'))));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(fs::is_symlink(At("full-link")));
  // A device node of its own (as root only), as `mknod x c 1 7` makes.
  if (mknod(At("full-node").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
    EXPECT_FALSE(HostWriteFile(At("full-node"), Text(std::string(100000, 'x'))));
    EXPECT_TRUE(fs::is_character_file(At("full-node")));
  }

  ASSERT_EQ(mkfifo(At("pipe").c_str(), 0600), 0);
  const int reader = open(At("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(HostWriteFile(At("pipe"), Text("down the pipe")));
  char buffer[64] = {};
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 13);
  EXPECT_STREQ(buffer, "down the pipe");
  close(reader);
  EXPECT_TRUE(fs::is_fifo(At("pipe")));

  // A dangling link leads nowhere: nothing is created at its end.
  fs::create_symlink(At("absent.txt"), At("dangling"));
  EXPECT_FALSE(HostWriteFile(At("dangling"), Text("x")));
  EXPECT_FALSE(fs::exists(At("absent.txt")));
}

// A link to a regular file replaces the file it names, in that file's folder, with its owner
// and mode, whole or not at all; the link stays, and no temporary file is left in either folder.
TEST_F(HostFilesTest, LinksLeadToTheFileTheyName) {
  fs::create_directory(At("real"));
  Write(At("real/target.cal"), "a longer old text");
  chmod(At("real/target.cal").c_str(), 0600);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(At("real/target.cal").c_str(), 12345, 12345), 0);
  }
  fs::create_symlink("real/target.cal", At("relative"));
  fs::create_symlink(At("relative"), At("chain"));
  for (const char* link : {"relative", "chain"}) {
    EXPECT_TRUE(HostWriteFile(At(link), Text(link))) << link;
    EXPECT_TRUE(fs::is_symlink(At(link)));
    EXPECT_EQ(Read(At("real/target.cal")), link);
    struct stat st {};
    ASSERT_EQ(stat(At("real/target.cal").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
      EXPECT_EQ(st.st_uid, 12345u);
    }
  }
  // A write that fails half-way leaves the file the link names as it was.
  EXPECT_FALSE(HostWriteFile(At("chain"), [](FILE* f) {
    std::fputs("half", f);
    errno = ENOSPC;
    return false;
  }));
  EXPECT_EQ(Read(At("real/target.cal")), "chain");
  EXPECT_EQ(Entries(), 3u);
  EXPECT_EQ(std::distance(fs::directory_iterator(At("real")), {}), 1);
}

// The longest legal names work: the temporary name is cut to fit.
TEST_F(HostFilesTest, LongestNamesAreWritten) {
  for (const size_t length : {254u, 255u}) {
    const std::string name = At(std::string(length, 'n'));
    EXPECT_TRUE(HostWriteFile(name, Text("first"))) << length << ": " << std::strerror(errno);
    EXPECT_TRUE(HostWriteFile(name, Text("second"))) << length;
    EXPECT_EQ(Read(name), "second");
    fs::remove(name);
  }
  EXPECT_EQ(Entries(), 0u);
}

// A link the system makes up (/dev/stdout leads through /proc/self/fd) is written where it
// leads, never replaced: the output a shell opened stays the file it opened.
TEST_F(HostFilesTest, StandardOutputIsNeverReplaced) {
  Write(At("log.txt"), "old");
  const int fd = open(At("log.txt").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  struct stat before {};
  struct stat after {};
  fstat(fd, &before);
  EXPECT_TRUE(HostWriteFile("/proc/self/fd/" + std::to_string(fd), Text("new")));
  ASSERT_EQ(stat(At("log.txt").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(Read(At("log.txt")), "new");
  close(fd);
}

// A stop signal that comes while the temporary file exists waits for the rename: the target is
// whole and nothing is left beside it, whether the program catches the signal (a second one ends
// it at once) or dies of it.
TEST_F(HostFilesTest, StopSignalsLeaveNoTemporaryFile) {
  for (const bool caught : {true, false}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (caught) {
        HostCatchStopSignals();
        raise(SIGTERM);  // the first one only asks the loop to end
      }
      HostWriteFile(At("out.txt"), [](FILE* f) {
        std::fputs("before ", f);
        raise(SIGTERM);
        std::fputs("after", f);
        return true;
      });
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << caught << " " << status;
    EXPECT_EQ(Read(At("out.txt")), "before after") << caught;
    EXPECT_EQ(Entries(), 1u) << caught;
    fs::remove(At("out.txt"));
  }
}

TEST_F(HostFilesTest, ReadingStopsAtTheLimit) {
  Write(At("ten"), "0123456789");
  std::string text = "left over";
  EXPECT_EQ(HostReadFile(At("ten"), 10, text), 0);
  EXPECT_EQ(text, "0123456789");
  EXPECT_EQ(HostReadFile(At("ten"), 9, text), EFBIG);
  EXPECT_EQ(text, "");
  // An endless stream ends at the limit too.
  EXPECT_EQ(HostReadFile("/dev/zero", 1 << 20, text), EFBIG);
  EXPECT_EQ(HostReadFile(At("absent"), 10, text), ENOENT);
  EXPECT_EQ(HostReadFile(dir, 10, text), EISDIR);
}

TEST_F(HostFilesTest, SameFileHoweverItIsSpelt) {
  Write(At("a.txt"), "a");
  Write(At("b.txt"), "b");
  fs::create_directory(At("sub"));
  fs::create_symlink(At("a.txt"), At("link.txt"));
  fs::create_directory_symlink(dir, At("sub/back"));
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {At("a.txt"), At("a.txt"), true},
      {At("a.txt"), At("sub/../a.txt"), true},
      {At("a.txt"), At("link.txt"), true},
      {At("a.txt"), At("b.txt"), false},
      {At("new.txt"), At("sub/back/new.txt"), true},  // neither exists yet
      {At("new.txt"), At("sub/new.txt"), false},
      {At("a.txt"), At("sub/a.txt"), false},
      {"/dev/null", "/dev/null", false},  // a device takes any number of writers
  };
  for (const Case& c : cases) EXPECT_EQ(HostSameFile(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST(Quote, EscapesWhatIsNotPrintable) {
  struct Case {
    std::string bytes, quoted;
  };
  const Case cases[] = {
      {"plain name.txt", "\"plain name.txt\""},
      {std::string("nul\0cut", 7), "\"nul\\x00cut\""},
      {"\x1b[31mred", "\"\\x1B[31mred\""},
      {"caf\xc3\xa9", "\"caf\\xC3\\xA9\""},
      {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
      {"tab\tnew\n\x7f", "\"tab\\x09new\\x0A\\x7F\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Quote(c.bytes), c.quoted);
}

class StopSignals : public QOR_TEST {};

// A stop signal is caught, reported to the loop once, and named; released, the old handler is
// back.
TEST_F(StopSignals, CaughtOnceAndReleased) {
  HostCatchStopSignals();
  EXPECT_EQ(HostStopSignal(), 0);
  EXPECT_FALSE(HostTakeStopRequest());
  raise(SIGHUP);
  EXPECT_EQ(HostStopSignal(), SIGHUP);
  EXPECT_TRUE(HostTakeStopRequest());
  EXPECT_FALSE(HostTakeStopRequest());
  HostReleaseStopSignals();
  EXPECT_STREQ(HostSignalName(SIGHUP), "SIGHUP");
  EXPECT_STREQ(HostSignalName(SIGQUIT), "SIGQUIT");
  struct sigaction now {};
  sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// A second stop signal ends the program at once, but the backend's cleanup (the console's mode
// put back) runs first.
TEST_F(StopSignals, ASecondSignalRunsTheCleanupFirst) {
  EXPECT_EXIT(
      {
        HostCatchStopSignals();
        HostSetStopCleanup([] { (void)!write(STDERR_FILENO, "mode restored\n", 14); });
        raise(SIGTERM);
        raise(SIGTERM);
        _exit(0);
      },
      testing::KilledBySignal(SIGTERM), "mode restored");
  // One signal only asks the loop to end: the cleanup waits for the backend to close.
  HostCatchStopSignals();
  static int cleanups = 0;
  HostSetStopCleanup([] { ++cleanups; });
  raise(SIGTERM);
  EXPECT_EQ(cleanups, 0);
  HostReleaseStopSignals();
}

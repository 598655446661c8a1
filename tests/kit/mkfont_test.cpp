// mkfont's handling of its arguments: one clear message and a non-zero status for each mistake.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/kit/kit_fixture.h"

using namespace qor;

namespace {

// Runs mkfont with the arguments; gives its exit status and what it wrote on standard error.
int RunMkfont(const std::string& args, std::string& message) {
  std::string command = BuildPath("mkfont") + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  message.clear();
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) message += buffer;
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Mkfont, RefusesBadArgumentsWithAMessage) {
  const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::string out = testing::TempDir() + "mkfont_test.FNT";
  struct Case {
    std::string args, says;
  };
  const Case cases[] = {
      {"", "usage"},
      {ttf + " 24", "usage"},
      {ttf + " 2x " + out, "PIXELS"},
      {ttf + " 3 " + out, "PIXELS"},
      {"/no/such/font.ttf 24 " + out, "/no/such/font.ttf"},
      {"/etc/hostname 24 " + out, "/etc/hostname"},
      {ttf + " 24 /no/such/dir/out.FNT", "/no/such/dir/out.FNT"},
      {ttf + " 128 " + out, "65535"},
  };
  for (const auto& c : cases) {
    std::string message;
    EXPECT_NE(RunMkfont(c.args, message), 0) << c.args;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.args << ": " << message;
  }
  std::string message;
  EXPECT_EQ(RunMkfont(ttf + " 20 " + out, message), 0) << message;
  std::remove(out.c_str());
}

// mkfont's handling of its arguments: one clear message and a non-zero status for each mistake.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "qor/kit/font.h"
#include "tests/kit/kit_fixture.h"
#include "tests/support/scratch.h"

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
  const SCRATCH_FOLDER scratch("qor_mkfont");
  ASSERT_FALSE(scratch.dir.empty());
  const std::string out = (scratch / "out.FNT").string();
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
      {"--ranges=4E00-XYZ " + ttf + " 24 " + out, "XYZ"},
      {"--ranges=110000 " + ttf + " 24 " + out, "110000"},
      {"--ranges=9FFF-4E00 " + ttf + " 24 " + out, "9FFF-4E00"},
      {"--ranges=nosuchset " + ttf + " 24 " + out, "nosuchset"},
      {"--bogus " + ttf + " 24 " + out, "--bogus"},
      {"--ranges=ascii 24 " + out, "usage"},
      {"--ranges=E000-E0FF " + ttf + " 24 " + out, "none of the code points asked for"},
      {ttf + " /no/such/font.ttf 24 " + out, "/no/such/font.ttf"},
  };
  for (const auto& c : cases) {
    std::string message;
    EXPECT_NE(RunMkfont(c.args, message), 0) << c.args;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.args << ": " << message;
  }
  std::string message;
  EXPECT_EQ(RunMkfont(ttf + " 20 " + out, message), 0) << message;
}

// A write that fails leaves what was at the target: a link (to /dev/full, which refuses every
// byte) stays a link, a device node stays a device node, and nothing is left beside them.
TEST(Mkfont, FailedWriteRemovesNothing) {
  namespace fs = std::filesystem;
  const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const SCRATCH_FOLDER scratch("qor_mkfont");
  ASSERT_FALSE(scratch.dir.empty());
  fs::create_symlink("/dev/full", scratch / "link.FNT");
  std::string message;
  EXPECT_NE(RunMkfont(ttf + " 20 " + (scratch / "link.FNT").string(), message), 0);
  EXPECT_NE(message.find("No space left"), std::string::npos) << message;
  EXPECT_TRUE(fs::is_symlink(scratch / "link.FNT"));
  // A device node of its own, as `mknod x c 1 7` makes (as root only).
  if (mknod((scratch / "node.FNT").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
    EXPECT_NE(RunMkfont(ttf + " 20 " + (scratch / "node.FNT").string(), message), 0);
    EXPECT_TRUE(fs::is_character_file(scratch / "node.FNT"));
  }
  // Through a link to a regular file, that file gets the font and the link stays.
  std::ofstream(scratch / "old.FNT") << "old";
  fs::create_symlink("old.FNT", scratch / "to-old.FNT");
  EXPECT_EQ(RunMkfont(ttf + " 20 " + (scratch / "to-old.FNT").string(), message), 0) << message;
  EXPECT_TRUE(fs::is_symlink(scratch / "to-old.FNT"));
  EXPECT_GT(fs::file_size(scratch / "old.FNT"), 1000u);
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.dir), {}),
            4 - !fs::exists(scratch / "node.FNT"));
}

// Ranges pick the code points; a later font gives only what the earlier ones lack, on the same
// baseline, and the file holds what was asked for and nothing else.
TEST(Mkfont, RendersRangesAndMergesFonts) {
  const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::string serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
  const std::string out = testing::TempDir() + "mkfont_merge.FNT";
  std::string message;
  ASSERT_EQ(RunMkfont("--ranges=U+0041-U+0043,20AC " + sans + " --ranges=ascii " + serif +
                          " 16 " + out,
                      message),
            0)
      << message;
  std::vector<uint8_t> file = ReadFile(out);
  ASSERT_TRUE(KitCheckFont(file.data(), file.size()));
  KIT_FONT merged;
  ASSERT_TRUE(merged.Open(file.data(), file.size()));
  EXPECT_EQ(merged.Height(), 16);
  KIT_GLYPH g;
  for (char32_t c : {U'A', U'B', U'C', U'\u20AC', U'a', U'z', U'0', U' '})
    EXPECT_TRUE(merged.Find(c, g)) << unsigned(c);
  EXPECT_FALSE(merged.Find(U'\u00E9', g));
  // The first font's glyphs are its own, rendered as it would be alone; the second font only
  // adds what the first lacks.
  const std::string only_sans = testing::TempDir() + "mkfont_sans.FNT";
  ASSERT_EQ(RunMkfont("--ranges=U+0041-U+0043,20AC " + sans + " 16 " + only_sans, message), 0)
      << message;
  std::vector<uint8_t> sans_file = ReadFile(only_sans);
  KIT_FONT sans_font;
  ASSERT_TRUE(sans_font.Open(sans_file.data(), sans_file.size()));
  KIT_GLYPH a1, a2;
  ASSERT_TRUE(merged.Find(U'A', a1) && sans_font.Find(U'A', a2));
  EXPECT_EQ(std::vector<uint8_t>(a1.bits, a1.bits + a1.stride * a1.rows),
            std::vector<uint8_t>(a2.bits, a2.bits + a2.stride * a2.rows));
  EXPECT_FALSE(sans_font.Find(U'x', g));
  std::remove(out.c_str());
  std::remove(only_sans.c_str());
}

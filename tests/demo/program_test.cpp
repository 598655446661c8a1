// The real qordemo binary, run headless from the build directory.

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
  WriteFile(scratch / "esc.txt", "wait 10\nkey Esc\nwait 100000\nkey a\n");
  const auto run = RunProgram("-headless -script=" + (scratch / "esc.txt").string() +
                              " -dump=" + (scratch / "end.txt").string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind(CLOSING, 0), 0u) << run.out;
  // The last line of the closing text has no line break.
  EXPECT_NE(run.out.back(), '\n');
  EXPECT_FALSE(ReadText(scratch / "end.txt").empty());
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

TEST(Program, GraphicsThatCannotStartSayWhy) {
  const auto run = RunProgram("-sdl", "SDL_VIDEODRIVER=no_such_driver");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.rfind("METAGRAPHICS error: ", 0), 0u) << run.out;
  EXPECT_EQ(run.out.substr(run.out.size() - 2), "\n\n");
  EXPECT_NE(run.out, "METAGRAPHICS error: 0\n\n");
}

// Hours of waiting, the screen saver animating every tick, still end.
TEST(Program, LongWaitEnds) {
  SCRATCH scratch;
  WriteFile(scratch / "wait.txt", "wait 0\nwait 200000\ntouch 10 10\nlift\n");
  const auto run = RunProgram("-headless MOUSE=ELO -script=" + (scratch / "wait.txt").string());
  EXPECT_EQ(run.status, 0) << run.err;
}

#include "qor/app/script.h"

#include <functional>

#include "demo/startup.h"
#include "qor/app/recorder.h"
#include "qor/input/timer.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"
#include "qor/saver/screen_saver.h"
#include "tests/demo/demo_fixture.h"

using namespace qor;

TEST(ScriptParse, LinesAndTheirErrors) {
  struct Case {
    const char* line;
    const char* error;  // "" when the line is good
  };
  const Case cases[] = {
      {"touch 10 20", ""},
      {"TOUCH -5 32767  # a comment", ""},
      {"touch 10", "usage: touch X Y"},
      {"touch 10 20 30", "unexpected \"30\" after touch"},
      {"touch a 20", "\"a\" is not a coordinate"},
      {"touch 40000 1", "\"40000\" is not a coordinate"},
      {"lift", ""},
      {"lift now", "unexpected \"now\" after lift"},
      {"key esc", ""},
      {"key #", ""},
      {"key 0x011B # Esc by its word", ""},
      {"key", "usage: key NAME"},
      {"key Escape", "\"Escape\" is not a key"},
      {"key 0x0", "\"0x0\" is not a key"},
      {"key 0x10000", "is not a key"},
      {"type Hello, World!", ""},
      {"type", "usage: type TEXT"},
      {"type caf\xC3\xA9 \xCE\x9A\xCE\xB1\xCE\xBB\xCF\x8E\xCF\x82 \xE2\x82\xAC", ""},
      {"type caf\xE9", "the text is not UTF-8 at the byte 0xE9"},
      {"type a\xC2\x85" "b", "no key types the character 0x85"},
      {"wait 0", ""},
      {"wait 2147483647", ""},
      {"wait -1", "\"-1\" is not a number of ticks"},
      {"wait 2147483648", "is not a number of ticks"},
      {"wait 5 6", "unexpected \"6\""},
      {"shot out.png", ""},
      {"shot", "usage: shot FILE"},
      {"dump   ", "usage: dump FILE"},
      {"quit", ""},
      {"jump 1 2", "unknown command \"jump\""},
  };
  for (const Case& c : cases) {
    // The line under test is line 4, behind a comment, a blank line and a good line.
    const std::string text = std::string("# test\n\r\nlift\n") + c.line + "\nquit\n";
    std::vector<SCRIPT_COMMAND> commands;
    std::string error;
    const bool ok = ParseScript(text, commands, error);
    if (*c.error == '\0') {
      EXPECT_TRUE(ok) << c.line << ": " << error;
      ASSERT_EQ(commands.size(), 3u) << c.line;
      EXPECT_EQ(commands[1].line, 4);
    } else {
      EXPECT_FALSE(ok) << c.line;
      EXPECT_EQ(error.rfind("script:4: ", 0), 0u) << error;
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_TRUE(commands.empty());
    }
  }
}

TEST(ScriptParse, TouchesByTextAndTaps) {
  struct Case {
    const char* line;
    const char* error;  // "" when the line is good
    SCRIPT_OP op;
    const char* text;
    size_t commands;  // a tap is a touch and a lift
  };
  // clang-format off
  const Case cases[] = {
      {"touch \"Windows\"",              "", SCRIPT_OP::TOUCH_TEXT, "Windows", 1},
      {"TOUCH  \"List\\x0DBox\" # a row", "", SCRIPT_OP::TOUCH_TEXT, "List\\x0DBox", 1},
      {"touch \"Say \\\"hi\\\"\"",       "", SCRIPT_OP::TOUCH_TEXT, "Say \\\"hi\\\"", 1},
      {"tap \"Ok\"",                     "", SCRIPT_OP::TOUCH_TEXT, "Ok", 2},
      {"tap 10 20",                      "", SCRIPT_OP::TOUCH, "", 2},
      {"touch \"Windows",                "has no closing quote", SCRIPT_OP::TOUCH, "", 0},
      {"touch \"\"",                     "the quoted text is empty", SCRIPT_OP::TOUCH, "", 0},
      {"touch \"Ok\" now",               "unexpected \"now\" after the quoted text",
       SCRIPT_OP::TOUCH, "", 0},
      {"tap 10",                         "usage: tap X Y, or tap \"TEXT\"", SCRIPT_OP::TOUCH, "", 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::vector<SCRIPT_COMMAND> commands;
    std::string error;
    const bool ok = ParseScript(std::string("lift\n") + c.line + "\n", commands, error);
    if (*c.error) {
      EXPECT_FALSE(ok) << c.line;
      EXPECT_EQ(error.rfind("script:2: ", 0), 0u) << error;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
      continue;
    }
    ASSERT_TRUE(ok) << c.line << ": " << error;
    ASSERT_EQ(commands.size(), 1 + c.commands) << c.line;
    EXPECT_EQ(commands[1].op, c.op) << c.line;
    EXPECT_EQ(commands[1].text, c.text) << c.line;
    EXPECT_EQ(commands[1].line, 2);
    if (c.commands == 2) {
      EXPECT_EQ(commands[2].op, SCRIPT_OP::LIFT);
      EXPECT_EQ(commands[2].line, 2);
    }
  }
}

TEST(ScriptParse, CommandFields) {
  std::vector<SCRIPT_COMMAND> c;
  std::string error;
  ASSERT_TRUE(ParseScript(
      "touch -3 500\nkey A\nkey F10\ntype  two  \nwait 18\nshot  my shot.png \ndump d.txt", c,
      error))
      << error;
  ASSERT_EQ(c.size(), 7u);
  EXPECT_EQ(c[0].op, SCRIPT_OP::TOUCH);
  EXPECT_EQ(c[0].x, -3);
  EXPECT_EQ(c[0].y, 500);
  EXPECT_EQ(c[1].key, 0x1E41);
  EXPECT_EQ(c[1].shift, SHIFT_LEFT);
  EXPECT_EQ(c[2].key, 0x4400);
  EXPECT_EQ(c[3].text, " two  ");  // everything after "type "
  EXPECT_EQ(c[4].ticks, 18);
  EXPECT_EQ(c[5].text, "my shot.png");
  EXPECT_EQ(c[6].op, SCRIPT_OP::DUMP);
}

TEST(ScriptParse, KeyNamesGoBothWays) {
  struct Case {
    uint16_t key;
    const char* name;
  };
  const Case cases[] = {{KEY_ESC, "Esc"},   {KEY_ENTER, "Enter"},   {0x1E61, "a"},   {0x1E41, "A"},
                        {0x3920, "Space"},  {KEY_F1, "F1"},         {0x4400, "F10"}, {0x0423, "#"},
                        {0x2C00, "0x2C00"}, {KEY_DELETE, "Delete"}, {0x5000, "Down"}};
  for (const Case& c : cases) {
    EXPECT_EQ(KeyName(c.key), c.name);
    uint16_t key = 0, shift = 0;
    ASSERT_TRUE(ParseKeyName(c.name, key, shift)) << c.name;
    EXPECT_EQ(key, c.key) << c.name;
  }
}

namespace {

// Counts the deliveries of a timer and the tick of each.
class TICKER : public EVENT_OBJECT {
 public:
  int16_t HandleEvent(EVENT& event) override {
    ticks.push_back(the_kernel->now);
    seconds.push_back(event.aux);
    return 1;
  }
  std::vector<int32_t> ticks;
  std::vector<int16_t> seconds;
};

struct SCRIPT_RESULT {
  int status = -1;
  std::vector<EVENT> log;
  std::vector<int32_t> ticks;
  std::string text;
  std::vector<int16_t> shifts;
  std::u32string characters;
  std::string png;  // the end-of-run screenshot
  std::string err;
  WALL_TIME end{};
};

// Runs a script in-process, headless with the touch screen, with a PAD at 100,100 - 300,200
// over the desktop. `setup` runs after the start-up, before the loop.
SCRIPT_RESULT RunScript(const SCRATCH& scratch, const std::string& script,
                        std::vector<std::string> extra = {},
                        const std::function<void(KERNEL&)>& setup = {}) {
  static int serial = 0;
  const fs::path file = scratch / ("script" + std::to_string(++serial) + ".txt");
  const fs::path shot = scratch / ("end" + std::to_string(serial) + ".png");
  WriteFile(file, script);
  std::vector<std::string> args = {"qordemo", "-headless", "MOUSE=ELO", "-script=" + file.string(),
                                   "-shot=" + shot.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  ARGS a(args);
  SCRIPT_RESULT r;
  QOR_PROGRAM program;
  ::testing::internal::CaptureStderr();
  if (StartUp(a.argc(), a.argv(), program) != STARTUP_READY) {
    r.err = ::testing::internal::GetCapturedStderr();
    return r;
  }
  auto* pad = new PAD(gRECT{100, 100, 300, 200});
  program.kernel->OpenWindow(pad);
  if (setup) setup(*program.kernel);
  r.status = program.kernel->Run();
  program.runner->Finish();
  if (program.runner->Status()) r.status = program.runner->Status();
  if (program.recorder) program.recorder->Close();
  r.err = ::testing::internal::GetCapturedStderr();
  r.log = pad->log;
  r.ticks = pad->ticks;
  r.text = pad->text;
  r.shifts = pad->shifts;
  r.characters = pad->characters;
  r.end = HostTime();
  ShutDown(program);
  r.png = ReadText(shot);
  return r;
}

}  // namespace

// A touch goes through the touch panel, the driver vector and the touch device to the window:
// a press, holds while the finger stays down (also through a wait), a press where it moved,
// and exactly one release.
TEST(ScriptRun, TouchTakesTheWholeRoad) {
  SCRATCH scratch;
  const auto r = RunScript(scratch, "touch 150 150\nwait 3\ntouch 160 150\nlift\nwait 5\n");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.log.size(), 5u);
  EXPECT_EQ(r.log.front().code, EV_POINTER_BUTTON);
  EXPECT_EQ(r.log.front().value, 1);
  EXPECT_EQ(r.log.front().x, 150);
  const EVENT& last = r.log.back();
  EXPECT_EQ(last.code, EV_POINTER_BUTTON);
  EXPECT_EQ(last.value, 0);
  EXPECT_EQ(last.x, 160);
  int releases = 0, holds = 0, moved = 0;
  for (const EVENT& e : r.log) {
    releases += e.code == EV_POINTER_BUTTON && e.value == 0;
    holds += e.code == EV_POINTER_HOLD;
    moved += e.code == EV_POINTER_BUTTON && e.value == 1 && e.x == 160;
  }
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(moved, 1);
  // A hold in every tick of the wait, the finger at rest.
  EXPECT_GE(holds, 3);
  EXPECT_EQ(r.ticks.back() - r.ticks.front(), 3);
  for (size_t i = 1; i < r.ticks.size(); ++i) EXPECT_GE(r.ticks[i], r.ticks[i - 1]);
}

TEST(ScriptRun, TypingMoreThanTheKeyBufferHoldsLosesNothing) {
  SCRATCH scratch;
  const std::string text = "The quick brown Fox jumps over the lazy dog: 0123456789 times!";
  ASSERT_GT(text.size(), size_t(KEY_BUFFER_SIZE) * 3);
  const auto r = RunScript(scratch, "type " + text + "\nkey Enter\nkey Esc\nkey x\n");
  // Esc ends the run through the keyboard's exit key: the x is never typed, and the run says so.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "script:4: the program ended before this line could run\n");
  EXPECT_EQ(r.text, text + "\r\x1b");
  ASSERT_EQ(r.shifts.size(), r.text.size());
  for (size_t i = 0; i < text.size(); ++i)
    EXPECT_EQ(r.shifts[i], ShiftForChar(text[i])) << "at " << i;
}

// `type` takes any UTF-8 text: ASCII as the keys that type it, every other character as itself;
// a recording of it replays the same characters.
TEST(ScriptRun, TypeTakesAnyUtf8Text) {
  SCRATCH scratch;
  const fs::path record = scratch / "typed.txt";
  const auto live = RunScript(scratch, "type Za\u017C\u00F3\u0142\u0107 \u039A\u03B1\u20AC\U0001F600\n",
                              {"-record=" + record.string()});
  EXPECT_EQ(live.status, 0) << live.err;
  EXPECT_EQ(live.characters, U"Za\u017C\u00F3\u0142\u0107 \u039A\u03B1\u20AC\U0001F600");
  EXPECT_EQ(live.text.substr(0, 3), std::string("Za") + '\0') << "no key word types \u017C";
  const auto replay = RunScript(scratch, ReadText(record));
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.characters, live.characters);
}

// A wait moves the clock tick by tick where anything is due: every timer fires at its tick,
// whatever the loop skips in between.
TEST(ScriptRun, WaitFiresTimersOnTime) {
  SCRATCH scratch;
  TICKER every7, seconds;
  int32_t start = 0;
  const auto r = RunScript(scratch, "wait 20000\n", {}, [&](KERNEL& k) {
    TIMER* timer = nullptr;
    for (int16_t i = 0; i < k.devices.Count(); ++i)
      if (auto* t = dynamic_cast<TIMER*>(k.devices.At(i))) timer = t;
    ASSERT_NE(timer, nullptr);
    EVENT m;
    m.code = EV_CLOCK_TICK;
    timer->AddTimer(TIMER_TICKS, &every7, &m, 7, -1, TIMER_DIRECT);
    timer->AddTimer(TIMER_SECOND, &seconds, &m, 0, -1, TIMER_DIRECT);
    start = HostTicks();
  });
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(every7.ticks.size(), 20000u / 7);
  EXPECT_EQ(every7.ticks[0], start + 7);
  for (size_t i = 1; i < every7.ticks.size(); ++i)
    ASSERT_EQ(every7.ticks[i] - every7.ticks[i - 1], 7) << "firing " << i;
  // 20000 ticks are 1098.9 seconds; no second is skipped.
  EXPECT_GE(seconds.seconds.size(), 1098u);
  EXPECT_LE(seconds.seconds.size(), 1099u);
  for (size_t i = 1; i < seconds.seconds.size(); ++i)
    ASSERT_EQ(seconds.seconds[i], (seconds.seconds[i - 1] + 1) % 60) << "firing " << i;
}

// Without a star field to animate tick by tick, a wait skips the ticks where nothing is due.
TEST(ScriptRun, ZeroAndHugeWaitsEnd) {
  SCRATCH scratch;
  // From 2026-01-01 12:00:00, 3,000,000 ticks later is 2026-01-03 09:47:15.
  const auto r = RunScript(scratch, "wait 0\nwait 3000000\n", {}, [](KERNEL& k) {
    for (int16_t i = 0; i < k.devices.Count(); ++i)
      if (auto* saver = dynamic_cast<SCREEN_SAVER*>(k.devices.At(i))) k.RemoveDevice(saver);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.end.year, 2026);
  EXPECT_EQ(r.end.month, 1);
  EXPECT_EQ(r.end.day, 3);
  EXPECT_EQ(r.end.hour, 9);
  EXPECT_EQ(r.end.minute, 47);
}

TEST(ScriptRun, SameScriptSameScreen) {
  SCRATCH scratch;
  const std::string script = "touch 120 120\nwait 2\nshot " + (scratch / "mid.png").string() +
                             "\nlift\ntouch 5000 5000\nwait 1\n";
  const auto a = RunScript(scratch, script);
  const std::string mid = ReadText(scratch / "mid.png");
  const auto b = RunScript(scratch, script);
  ASSERT_FALSE(a.png.empty());
  EXPECT_EQ(a.png, b.png);
  EXPECT_EQ(mid, ReadText(scratch / "mid.png"));
  // The pad shows pressed in the middle shot and released at the end.
  EXPECT_NE(mid, a.png);
}

TEST(ScriptRun, RecordingReplaysTheSameRun) {
  SCRATCH scratch;
  const fs::path record = scratch / "recorded.txt";
  const auto live = RunScript(
      scratch, "wait 7\ntouch 150 150\nwait 4\ntouch 170 160\nwait 2\nlift\nwait 30\ntype Hi!\n",
      {"-record=" + record.string()});
  const std::string recorded = ReadText(record);
  ASSERT_NE(recorded.find("touch 170 160"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("-time=12:00:00 -date=2026-01-01"), std::string::npos) << recorded;
  const auto replay = RunScript(scratch, recorded);
  EXPECT_EQ(replay.status, 0) << replay.err;
  ASSERT_EQ(replay.log.size(), live.log.size());
  for (size_t i = 0; i < live.log.size(); ++i) {
    EXPECT_EQ(replay.log[i].code, live.log[i].code) << i;
    EXPECT_EQ(replay.log[i].value, live.log[i].value) << i;
    EXPECT_EQ(replay.log[i].x, live.log[i].x) << i;
    EXPECT_EQ(replay.ticks[i], live.ticks[i]) << i;
  }
  EXPECT_EQ(replay.text, "Hi!");
  EXPECT_EQ(replay.png, live.png);
}

TEST(ScriptRun, AFileThatCannotBeWrittenStopsTheRun) {
  SCRATCH scratch;
  const auto r =
      RunScript(scratch, "key a\nshot " + (scratch / "no/such/dir.png").string() + "\nkey b\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("script:2: cannot write the screenshot"), std::string::npos) << r.err;
  EXPECT_EQ(r.text, "a");
}

// A device that is busy on every pass keeps the loop from going idle; the script still goes on
// once the loop has stayed busy long enough, and ends.
TEST(ScriptRun, ALoopThatNeverSettlesDoesNotStallTheScript) {
  struct CHATTY : EVENT_DEVICE {
    CHATTY() : EVENT_DEVICE(7) { flags |= DF_ENABLED | DF_ALWAYS; }
    int16_t Poll() override { return POLL_ACTIVITY; }
  };
  SCRATCH scratch;
  const auto r =
      RunScript(scratch, "key a\nwait 2\nkey b\n", {}, [](KERNEL& k) { k.AddDevice(new CHATTY); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.text, "ab");
}

// The real program, driven by the texts its controls show: the main window's buttons, a button
// of a window above it, and a list's rows, where a row out of the list's view is not there to
// touch. A text that nothing on the screen shows stops the run with status 2 and names the line.
TEST(ScriptByName, TouchesTheControlThatShowsTheText) {
  struct Case {
    const char* script;
    int status;
    const char* in_dump;  // a line the dump at the end holds
    const char* error;    // what standard error says
  };
  // clang-format off
  const Case cases[] = {
      {"tap \"Windows\"\n",                                 0, "\nSAMPLE_WINDOW ", ""},
      {"touch \"Windows\"\nlift\ntap \"Close\"\n",            0, "\nMAIN_WINDOW ", ""},
      {"tap \"List\\x0DBox\"\ntap \"Item #3\"\n",             0, "\"Item #3\" selected", ""},
      {"touch \"No Such Button\"\nlift\n",                    2, "\nMAIN_WINDOW ",
       "script:1: no control on the screen shows \"No Such Button\"\n"},
      {"tap \"List\\x0DBox\"\ntap \"Item #12\"\n",            2, "\"Item #12\" off-screen",
       "script:2: no control on the screen shows \"Item #12\"\n"},
  };
  // clang-format on
  SCRATCH scratch;
  for (const Case& c : cases) {
    const fs::path script = scratch / "by_name.script", dump = scratch / "by_name.dump";
    WriteFile(script, c.script);
    fs::remove(dump);
    const PROGRAM_RUN run = RunProgram("-headless -script='" + script.string() + "' -dump='" +
                                       dump.string() + "' MOUSE=ELO");
    EXPECT_EQ(run.status, c.status) << c.script << run.err;
    EXPECT_EQ(run.err, c.error) << c.script;
    const std::string stack = ReadText(dump);
    EXPECT_NE(stack.find(c.in_dump), std::string::npos) << c.script << stack;
  }
}

// Script lines: every message a bad line gets, whole, and every command read in any case.

#include "qor/app/script_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qor;

namespace {

// The error for a script whose second line is `line`, behind a good one; "" when it parses.
std::string ErrorFor(const std::string& line) {
  std::vector<SCRIPT_COMMAND> commands;
  std::string error;
  if (ParseScript("lift\n" + line + "\n", commands, error)) return "";
  EXPECT_TRUE(commands.empty()) << line;
  return error;
}

}  // namespace

TEST(ScriptParseMessages, EveryBadLineGetsItsWholeMessage) {
  struct Case {
    const char* line;
    const char* error;
  };
  // clang-format off
  const Case cases[] = {
      {"touch 10",             "usage: touch X Y, or touch \"TEXT\""},
      {"TAP 1 2 3",            "unexpected \"3\" after TAP; usage: TAP X Y, or TAP \"TEXT\""},
      {"touch 1 a",            "\"a\" is not a coordinate (a whole number from -32768 to 32767)"},
      {"tap -32769 0",         "\"-32769\" is not a coordinate (a whole number from -32768 to 32767)"},
      {"touch \"Ok",           "the text \"\\\"Ok\" has no closing quote"},
      {"touch \"Ok\\\"",       "the text \"\\\"Ok\\\\\\\"\" has no closing quote"},
      {"tap \"Ok\" x # y",     "unexpected \"x # y\" after the quoted text"},
      {"touch \"\" # none",    "the quoted text is empty"},
      {"raw 0.5",              "usage: raw X Y"},
      {"raw 0.5 0.5 1",        "unexpected \"1\" after raw; usage: raw X Y"},
      {"raw 0.5 2.5",          "\"2.5\" is not a panel position (a number from 0 to 1)"},
      {"raw nan 0",            "\"nan\" is not a panel position (a number from 0 to 1)"},
      {"raw 0.5x 0",           "\"0.5x\" is not a panel position (a number from 0 to 1)"},
      {"LIFT up",              "unexpected \"up\" after LIFT; usage: lift"},
      {"quit now # why",       "unexpected \"now\" after quit; usage: quit"},
      {"Check all",            "unexpected \"all\" after Check; usage: check"},
      {"key",                  "usage: key NAME"},
      {"key # b",              "unexpected \"b\" after key; usage: key NAME"},
      {"key Escape",           "\"Escape\" is not a key: a key is a character, Esc, Enter, "
                               "Backspace, Tab, Left, Right, Up, Down, Home, End, Insert, Delete, "
                               "PageUp, PageDown, Space, F1 to F10, or a key word such as 0x011B"},
      {"key \xC3\xA9",         "\"\\xC3\\xA9\" is not a key: a key is a character, Esc, Enter, "
                               "Backspace, Tab, Left, Right, Up, Down, Home, End, Insert, Delete, "
                               "PageUp, PageDown, Space, F1 to F10, or a key word such as 0x011B"},
      {"wait",                 "usage: wait TICKS"},
      {"wait 1 2",             "unexpected \"2\" after wait; usage: wait TICKS"},
      {"wait 1.5",             "\"1.5\" is not a number of ticks (a whole number from 0 to "
                               "2147483647)"},
      {"type",                 "usage: type TEXT"},
      {"type ",                "usage: type TEXT"},
      {"type a\xFF",           "the text is not UTF-8 at the byte 0xFF"},
      {"type a\xC2\x9F",       "no key types the character 0x9F"},
      {"type \xEF\xBB\xBF",    "no key types the character 0xFEFF"},
      {"shot",                 "usage: shot FILE"},
      {"DUMP \t ",             "usage: dump FILE"},
      {"Jump 1 2",             "unknown command \"Jump\"; the commands are touch, tap, raw, lift, "
                               "key, type, wait, shot, dump, check and quit"},
      {"touch\"Ok\"",          "unknown command \"touch\\\"Ok\\\"\"; the commands are touch, tap, "
                               "raw, lift, key, type, wait, shot, dump, check and quit"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ErrorFor(c.line), std::string("script:2: ") + c.error);
}

// A one-line script needs no closing newline. "Tap" with quoted text gives TOUCH_TEXT rather than
// TOUCH, and in "KEY # # hash" the first "#" is the key and the rest is a comment.
TEST(ScriptParseMessages, EveryCommandIsReadInAnyCase) {
  struct Case {
    const char* line;
    SCRIPT_OP op;
  };
  // clang-format off
  const Case cases[] = {
      {"TOUCH 1 2",    SCRIPT_OP::TOUCH}, {"Tap \"Ok\"",  SCRIPT_OP::TOUCH_TEXT},
      {"RAW 0 1",      SCRIPT_OP::RAW},   {"Lift",        SCRIPT_OP::LIFT},
      {"KEY # # hash", SCRIPT_OP::KEY},   {"TYPE x",      SCRIPT_OP::TYPE},
      {"wAIT 3",       SCRIPT_OP::WAIT},  {"SHOT a.png",  SCRIPT_OP::SHOT},
      {"Dump d.txt",   SCRIPT_OP::DUMP},  {"CHECK",       SCRIPT_OP::CHECK},
      {"QUIT # done",  SCRIPT_OP::QUIT},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each case parses alone into fresh containers, so its single command is the first entry.
    std::vector<SCRIPT_COMMAND> commands;
    std::string error;
    ASSERT_TRUE(ParseScript(c.line, commands, error)) << c.line << ": " << error;
    ASSERT_FALSE(commands.empty()) << c.line;
    EXPECT_EQ(commands[0].op, c.op) << c.line;
  }
}

#include "qor/app/script.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

#include "qor/app/repaint_check.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/kit/utf8.h"
#include "qor/platform/host.h"
#include "qor/platform/host_files.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/png.h"
#include "qor/platform/quote.h"
#include "qor/platform/touch.h"
#include "qor/window/dump.h"

namespace qor {

namespace {

struct KEY_NAME {
  const char* name;
  uint16_t key;
};
constexpr KEY_NAME KEY_NAMES[] = {
    {"Esc", KEY_ESC},        {"Enter", KEY_ENTER},   {"Backspace", KEY_BACKSPACE},
    {"Tab", KEY_TAB},        {"Left", KEY_LEFT},     {"Right", KEY_RIGHT},
    {"Up", KEY_UP},          {"Down", KEY_DOWN},     {"Home", KEY_HOME},
    {"End", KEY_END},        {"Insert", KEY_INSERT}, {"Delete", KEY_DELETE},
    {"PageUp", 0x4900},      {"PageDown", 0x5100},   {"Space", 0x3920},
    {"F1", KEY_F1},          {"F2", KEY_F1 + 0x100}, {"F3", KEY_F1 + 0x200},
    {"F4", KEY_F1 + 0x300},  {"F5", KEY_F1 + 0x400}, {"F6", KEY_F1 + 0x500},
    {"F7", KEY_F1 + 0x600},  {"F8", KEY_F1 + 0x700}, {"F9", KEY_F1 + 0x800},
    {"F10", KEY_F1 + 0x900},
};

constexpr const char* KEY_HELP =
    "a key is a character, Esc, Enter, Backspace, Tab, Left, Right, Up, Down, Home, End, Insert, "
    "Delete, PageUp, PageDown, Space, F1 to F10, or a key word such as 0x011B";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Splits at blanks.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// A whole decimal number within [min, max].
bool ReadInteger(const std::string& word, int64_t min, int64_t max, int64_t& out) {
  int64_t value = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || value < min || value > max) return false;
  out = value;
  return true;
}

// The words after the command, with a trailing comment left out. `key #` names the key.
std::vector<std::string> Arguments(const std::vector<std::string>& words, bool first_literal) {
  std::vector<std::string> args;
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i][0] == '#' && !(first_literal && i == 1)) break;
    args.push_back(words[i]);
  }
  return args;
}

// The text between the quotes of `"TEXT"` at the start of `args`, left as written (escaped as
// the dump escapes it); only blanks or a comment may follow. False with the message.
bool ReadQuoted(const std::string& args, std::string& text, std::string& message) {
  size_t i = 1;
  while (i < args.size() && args[i] != '"') i += args[i] == '\\' ? 2 : 1;
  if (i >= args.size()) {
    message = "the text " + Quote(args) + " has no closing quote";
    return false;
  }
  text = args.substr(1, i - 1);
  const std::string after = Trim(args.substr(i + 1));
  if (!after.empty() && after[0] != '#') {
    message = "unexpected " + Quote(after) + " after the quoted text";
    return false;
  }
  if (text.empty()) {
    message = "the quoted text is empty";
    return false;
  }
  return true;
}

// One line into a command; false with the message (without its "script:LINE: ").
bool ParseLine(const std::string& line, SCRIPT_COMMAND& command, std::string& message) {
  const std::vector<std::string> words = Words(line);
  const std::string& name = words[0];
  auto is = [&](const char* n) { return strcasecmp(name.c_str(), n) == 0; };
  const std::vector<std::string> args = Arguments(words, is("key"));
  auto want = [&](size_t count, const char* usage) {
    if (args.size() < count) {
      message = std::string("usage: ") + usage;
      return false;
    }
    if (args.size() > count) {
      message = "unexpected " + Quote(args[count]) + " after " + name + "; usage: " + usage;
      return false;
    }
    return true;
  };
  // The rest of the line after the command word and one blank, as written.
  auto rest = [&]() {
    const size_t at = line.find_first_not_of(" \t");
    const size_t after = at + name.size();
    return after < line.size() ? line.substr(after + 1) : std::string();
  };

  if (is("touch") || is("tap")) {
    const std::string usage = name + " X Y, or " + name + " \"TEXT\"";
    const std::string quoted = Trim(rest());
    if (!quoted.empty() && quoted[0] == '"') {
      command.op = SCRIPT_OP::TOUCH_TEXT;
      return ReadQuoted(quoted, command.text, message);
    }
    command.op = SCRIPT_OP::TOUCH;
    if (!want(2, usage.c_str())) return false;
    int64_t v[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      if (!ReadInteger(args[i], INT16_MIN, INT16_MAX, v[i])) {
        message = Quote(args[i]) + " is not a coordinate (a whole number from -32768 to 32767)";
        return false;
      }
    }
    command.x = static_cast<int16_t>(v[0]);
    command.y = static_cast<int16_t>(v[1]);
    return true;
  }
  if (is("raw")) {
    command.op = SCRIPT_OP::RAW;
    if (!want(2, "raw X Y")) return false;
    double v[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      char* end = nullptr;
      v[i] = std::strtod(args[i].c_str(), &end);
      if (end == args[i].c_str() || *end != '\0' || !(v[i] >= -1.0 && v[i] <= 2.0)) {
        message = Quote(args[i]) + " is not a panel position (a number from 0 to 1)";
        return false;
      }
    }
    command.panel_x = v[0];
    command.panel_y = v[1];
    return true;
  }
  if (is("lift") || is("quit") || is("check")) {
    command.op = is("lift") ? SCRIPT_OP::LIFT : is("quit") ? SCRIPT_OP::QUIT : SCRIPT_OP::CHECK;
    return want(0, is("lift") ? "lift" : is("quit") ? "quit" : "check");
  }
  if (is("key")) {
    command.op = SCRIPT_OP::KEY;
    if (!want(1, "key NAME")) return false;
    if (!ParseKeyName(args[0], command.key, command.shift)) {
      message = Quote(args[0]) + " is not a key: " + KEY_HELP;
      return false;
    }
    return true;
  }
  if (is("wait")) {
    command.op = SCRIPT_OP::WAIT;
    if (!want(1, "wait TICKS")) return false;
    int64_t ticks = 0;
    if (!ReadInteger(args[0], 0, INT32_MAX, ticks)) {
      message = Quote(args[0]) + " is not a number of ticks (a whole number from 0 to " +
                std::to_string(INT32_MAX) + ")";
      return false;
    }
    command.ticks = static_cast<int32_t>(ticks);
    return true;
  }
  if (is("type")) {
    command.op = SCRIPT_OP::TYPE;
    command.text = rest();
    if (command.text.empty()) {
      message = "usage: type TEXT";
      return false;
    }
    // Any UTF-8 text: ASCII characters as the keys that type them, all others as characters.
    const std::string& t = command.text;
    for (size_t at = 0; at < t.size();) {
      char32_t code;
      const size_t n = Utf8Decode(t.data() + at, t.size() - at, code);
      if (!Utf8IsValidAt(t.data() + at, t.size() - at)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(t[at]));
        message = std::string("the text is not UTF-8 at the byte ") + hex;
        return false;
      }
      if (code < 0x80 ? !KeyWordForChar(char(code)) : (code < 0xA0 || code == 0xFEFF)) {
        char hex[12];
        std::snprintf(hex, sizeof hex, "0x%02X", unsigned(code));
        message = std::string("no key types the character ") + hex;
        return false;
      }
      at += n;
    }
    return true;
  }
  if (is("shot") || is("dump")) {
    command.op = is("shot") ? SCRIPT_OP::SHOT : SCRIPT_OP::DUMP;
    command.text = Trim(rest());
    if (command.text.empty()) {
      message = std::string("usage: ") + (is("shot") ? "shot FILE" : "dump FILE");
      return false;
    }
    return true;
  }
  message = "unknown command " + Quote(name) +
            "; the commands are touch, tap, raw, lift, key, type, wait, shot, dump, check and quit";
  return false;
}

}  // namespace

uint16_t ShiftForChar(char ch) {
  static constexpr char SHIFTED[] = "~!@#$%^&*()_+{}|:\"<>?";
  if (ch >= 'A' && ch <= 'Z') return SHIFT_LEFT;
  if (ch != '\0' && std::strchr(SHIFTED, ch)) return SHIFT_LEFT;
  return 0;
}

bool ParseKeyName(const std::string& name, uint16_t& key, uint16_t& shift) {
  shift = 0;
  if (name.size() == 1) {
    key = KeyWordForChar(name[0]);
    shift = ShiftForChar(name[0]);
    return key != 0;
  }
  for (const KEY_NAME& k : KEY_NAMES) {
    if (strcasecmp(name.c_str(), k.name) == 0) {
      key = k.key;
      return true;
    }
  }
  if (name.size() > 2 && name.size() <= 6 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    unsigned value = 0;
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(name.data() + 2, end, value, 16);
    if (ec == std::errc() && ptr == end && value != 0 && value <= 0xFFFF) {
      key = static_cast<uint16_t>(value);
      return true;
    }
  }
  return false;
}

std::string KeyName(uint16_t key) {
  for (const KEY_NAME& k : KEY_NAMES)
    if (k.key == key) return k.name;
  const char ch = static_cast<char>(key & 0xFF);
  if (ch > ' ' && ch < 0x7F && KeyWordForChar(ch) == key) return std::string(1, ch);
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%04X", key);
  return hex;
}

bool ParseScript(const std::string& text, std::vector<SCRIPT_COMMAND>& commands,
                 std::string& error) {
  commands.clear();
  size_t start = 0;
  for (int32_t line_number = 1; start <= text.size(); ++line_number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;

    SCRIPT_COMMAND command;
    command.line = line_number;
    std::string message;
    if (!ParseLine(line, command, message)) {
      error = "script:" + std::to_string(line_number) + ": " + message;
      commands.clear();
      return false;
    }
    // A tap is a touch and its lift.
    const bool tap = strncasecmp(line.c_str() + first, "tap", 3) == 0;
    commands.push_back(std::move(command));
    if (tap) {
      SCRIPT_COMMAND lift;
      lift.op = SCRIPT_OP::LIFT;
      lift.line = line_number;
      commands.push_back(std::move(lift));
    }
  }
  return true;
}

bool LoadScript(const std::string& path, std::vector<SCRIPT_COMMAND>& commands,
                std::string& error) {
  std::string text;
  const int failure = HostReadFile(path, SCRIPT_MAX_BYTES, text);
  if (failure == EFBIG) {
    error = "script: " + Quote(path) + " is larger than " +
            std::to_string(SCRIPT_MAX_BYTES / (1024 * 1024)) + " MiB, the most a script may hold";
    return false;
  }
  if (failure != 0) {
    error = "script: cannot read " + Quote(path) + ": " + std::strerror(failure);
    return false;
  }
  return ParseScript(text, commands, error);
}

namespace {

// One line of the dump: its depth, rectangle, the text as written between its quotes, and the
// words after it.
struct DUMP_LINE {
  int depth = 0;
  gRECT rect{0, 0, 0, 0};
  bool has_text = false;
  std::string text, marks;
};

bool ReadDumpLine(const std::string& line, DUMP_LINE& out) {
  const size_t indent = line.find_first_not_of(' ');
  const size_t space = line.find(' ', indent);
  if (indent == std::string::npos || space == std::string::npos) return false;
  out.depth = int(indent / 2);
  int l = 0, t = 0, r = 0, b = 0, used = 0;
  if (std::sscanf(line.c_str() + space, " %d,%d,%d,%d%n", &l, &t, &r, &b, &used) != 4) return false;
  out.rect = {int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
  size_t at = space + size_t(used);
  out.has_text = at + 1 < line.size() && line[at] == ' ' && line[at + 1] == '"';
  if (out.has_text) {
    size_t i = at + 2;
    while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
    out.text = line.substr(at + 2, i - at - 2);
    at = i + 1;
  }
  out.marks = at < line.size() ? line.substr(at) : std::string();
  return true;
}

// The text as a script wrote it, with any byte that is not printable ASCII as \xNN.
std::string Printable(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

bool HasMark(const std::string& marks, const char* mark) {
  return (" " + marks + " ").find(std::string(" ") + mark + " ") != std::string::npos;
}

}  // namespace

// Through the dump, so that a script names a control exactly as the dump shows it.
bool FindTextOnScreen(const std::string& dumped, int16_t& x, int16_t& y) {
  if (!the_display) return false;
  std::istringstream lines(DumpWindowStack());
  std::string line;
  int hidden_below = -1;  // the depth of a hidden object whose contents are being passed
  bool found = false, found_in_window = false;
  for (DUMP_LINE d; std::getline(lines, line);) {
    if (!ReadDumpLine(line, d)) continue;
    if (hidden_below >= 0 && d.depth > hidden_below) continue;
    hidden_below = -1;
    // Windows come bottom first: a match in a later window lies above the earlier ones, and
    // within a window the first match is taken.
    if (d.depth == 0) found_in_window = false;
    if (HasMark(d.marks, "hidden")) {
      hidden_below = d.depth;
      continue;
    }
    if (found_in_window || !d.has_text || d.text != dumped || HasMark(d.marks, "off-screen"))
      continue;
    const gRECT part = gRECT::Intersect(d.rect, the_display->screen);
    if (part.Width() <= 0 || part.Height() <= 0) continue;
    x = int16_t((part.left + part.right - 1) / 2);
    y = int16_t((part.top + part.bottom - 1) / 2);
    found = found_in_window = true;
  }
  return found;
}

bool WriteDumpFile(const std::string& path) {
  const std::string text = DumpWindowStack();
  return HostWriteFile(path, [&](FILE* file) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  });
}

// ---- SCRIPT_RUNNER -------------------------------------------------------------------------

SCRIPT_RUNNER::SCRIPT_RUNNER(std::vector<SCRIPT_COMMAND> list, std::string shot, std::string dump)
    : commands(std::move(list)), shot_file(std::move(shot)), dump_file(std::move(dump)) {}

SCRIPT_RUNNER::~SCRIPT_RUNNER() {
  Uninstall();
}

void SCRIPT_RUNNER::PumpHook(void* runner) {
  static_cast<SCRIPT_RUNNER*>(runner)->OnPump();
}

void SCRIPT_RUNNER::IdleHook(void* runner, int32_t) {
  static_cast<SCRIPT_RUNNER*>(runner)->OnIdle();
}

void SCRIPT_RUNNER::Install() {
  if (installed) return;
  // One script at a time.
  const HOST_PUMP_HOOK& current = HostHooks().pump;
  if (current.call == &SCRIPT_RUNNER::PumpHook)
    static_cast<SCRIPT_RUNNER*>(current.context)->Uninstall();
  pump_link.Install(HostHooks().pump, {&SCRIPT_RUNNER::PumpHook, this});
  idle_link.Install(HostHooks().idle, {&SCRIPT_RUNNER::IdleHook, this});
  installed = true;
}

void SCRIPT_RUNNER::Uninstall() {
  if (!installed) return;
  pump_link.Remove();
  idle_link.Remove();
  if (shift_held) KeySetShiftState(0);
  shift_held = false;
  installed = false;
}

// The loop found nothing to do: whatever the last step started has run its course.
void SCRIPT_RUNNER::OnIdle() {
  // The backend still takes in its own events and presents (a window shows the replay).
  pump_link.Previous()();
  Advance(false);
}

// At the start of every pass. With a finger down the touch device reports a hold on every poll,
// so the loop never goes idle; it has settled once a pass starts ready for the next input (as
// the input devices judge it) with no key left to read. Two passes at least: the first one after
// a step lets the devices read what the step fed.
void SCRIPT_RUNNER::OnPump() {
  pump_link.Previous()();
  ++passes;
  if (passes >= BUSY_PASS_LIMIT) {
    Advance(true);
    return;
  }
  if (passes < 2 || !the_kernel || !HostTouchPanel().Touching()) return;
  if (KeyBufferCount() > 0 || !the_kernel->ReadyForInput()) return;
  Advance(true);
}

void SCRIPT_RUNNER::Advance(bool from_pump) {
  // A step taken at the start of a pass is read by that same pass.
  passes = from_pump ? 1 : 0;
  if (shift_held) {
    KeySetShiftState(0);
    shift_held = false;
  }
  if (done || !the_kernel) return;

  if (wait_left > 0) {
    AdvanceClock(!from_pump);
    return;
  }
  // One character at a time, each let through the loop before the next: a text longer than
  // the key buffer loses nothing, and every key sees the screen its predecessor left.
  if (typed < typing.size()) {
    char32_t code;
    typed += Utf8Decode(typing.data() + typed, typing.size() - typed, code);
    if (code < 0x80) {
      FeedKey(KeyWordForChar(char(code)), ShiftForChar(char(code)));
    } else {
      KeySetShiftState(0);
      shift_held = false;
      KeyBufferPutChar(code);
    }
    return;
  }

  // Every step has run its course: the screen must be what a full repaint makes of the stack.
  if (check_every_step && next > 0) Check(commands[next - 1].line);
  while (next < commands.size()) {
    const SCRIPT_COMMAND& c = commands[next++];
    switch (c.op) {
      case SCRIPT_OP::TOUCH:
        HostTouchPanel().Touch(c.x, c.y);
        return;
      case SCRIPT_OP::TOUCH_TEXT: {
        int16_t x = 0, y = 0;
        if (!FindTextOnScreen(c.text, x, y)) {
          Fail(c.line, "no control on the screen shows \"" + Printable(c.text) + "\"");
          return;
        }
        HostTouchPanel().Touch(x, y);
        return;
      }
      case SCRIPT_OP::RAW: {
        // A recording holds the touch it became, so its replay needs no calibration.
        if (!kit_surface) return;
        int16_t x = 0, y = 0;
        HostPanelTouch(c.panel_x, c.panel_y, kit_surface->Width(), kit_surface->Height(), x, y);
        return;
      }
      case SCRIPT_OP::LIFT:
        HostTouchPanel().Lift();
        return;
      case SCRIPT_OP::KEY:
        FeedKey(c.key, c.shift);
        return;
      case SCRIPT_OP::TYPE:
        typing = c.text;
        typed = 0;
        Advance(from_pump);
        return;
      case SCRIPT_OP::WAIT:
        if (c.ticks == 0) continue;
        wait_left = c.ticks;
        AdvanceClock(!from_pump);
        return;
      case SCRIPT_OP::SHOT:
        if (!kit_surface || !WriteSurfacePng(*kit_surface, c.text.c_str())) {
          Fail(c.line, "cannot write the screenshot " + Quote(c.text) + ": " +
                           (kit_surface ? std::strerror(errno) : "no screen"));
          return;
        }
        continue;
      case SCRIPT_OP::DUMP:
        if (!WriteDumpFile(c.text)) {
          Fail(c.line, "cannot write the dump " + Quote(c.text) + ": " + std::strerror(errno));
          return;
        }
        continue;
      case SCRIPT_OP::CHECK:
        if (!check_every_step) Check(c.line);
        continue;
      case SCRIPT_OP::QUIT:
        done = true;
        PostQuit();
        return;
    }
  }

  // The end of the script: as if `quit` were its last line, with the files written first.
  done = true;
  if (!Finish()) status = 2;
  PostQuit();
}

void SCRIPT_RUNNER::FeedKey(uint16_t key, uint16_t shift) {
  KeySetShiftState(shift);
  shift_held = shift != 0;
  // The buffer is empty after the loop settled unless nothing reads it (no keyboard device);
  // then the key has nowhere to go anyway.
  KeyBufferPut(key);
}

void SCRIPT_RUNNER::AdvanceClock(bool may_skip) {
  int64_t step = 1;
  if (may_skip && wait_left > 1) step = std::min<int64_t>(wait_left, QuietTicks());
  HostAdvanceTicks(static_cast<int32_t>(step));
  wait_left -= step;
}

// Ticks that can pass at once with the same outcome as passing them one by one: none of the
// loop's timed work (caret, blinkers, devices waiting for idleness, timers) falls due before,
// and midnight is never stepped over. The kernel says when its timed work is next due.
int32_t SCRIPT_RUNNER::QuietTicks() const {
  const int32_t now = HostTicks();
  const int32_t quiet = std::max<int32_t>(TICKS_PER_DAY - 1 - now, 1);
  return std::max(std::min(quiet, the_kernel->TicksUntilDue(now)), 1);
}

// A difference is reported with the line, the first differing pixels and the window stack;
// the run goes on, and ends with status 3. Nothing is compared while the screen saver shows:
// its stars are an animation no repaint makes again.
void SCRIPT_RUNNER::Check(int32_t line) {
  if (!the_kernel || the_kernel->SaverWindow()) return;
  ++checks;
  const REPAINT_REPORT report = CheckRepaint();
  if (!report.differing) return;
  if (++repaint_faults <= REPAINT_REPORTS) {
    std::fprintf(stderr, "script:%d: the screen is not what a full repaint draws: %s\n%s",
                 static_cast<int>(line), report.Describe().c_str(), DumpWindowStack().c_str());
  }
  if (status == 0) status = 3;
}

void SCRIPT_RUNNER::Fail(int32_t line, const std::string& message) {
  std::fprintf(stderr, "script:%d: %s\n", static_cast<int>(line), message.c_str());
  status = 2;
  done = true;
  PostQuit();
}

void SCRIPT_RUNNER::PostQuit() {
  // EV_QUIT does nothing but set the flag; with the queue full the flag is set at once.
  if (the_kernel && !the_kernel->Post(EV_QUIT, 0)) the_kernel->quit = 1;
}

// The last input may end the program: after it, waits only let time pass, and a lift only ends
// the tap that ended the program (a button that acts on the press, such as Exit). A program that
// ends before them has skipped nothing.
bool SCRIPT_RUNNER::StoppedAt(int32_t& line) const {
  if (done) return false;
  if (typed < typing.size()) {
    line = commands[next - 1].line;
    return true;
  }
  for (size_t i = next; i < commands.size(); ++i) {
    if (commands[i].op == SCRIPT_OP::WAIT || commands[i].op == SCRIPT_OP::LIFT) continue;
    line = wait_left > 0 ? commands[next - 1].line : commands[next].line;
    return true;
  }
  return false;
}

bool SCRIPT_RUNNER::Finish() {
  if (finished) return status == 0;
  finished = true;
  bool ok = true;
  // The end-of-run files are still written: they show where the program got to.
  int32_t line = 0;
  if (StoppedAt(line)) {
    std::fprintf(stderr, "script:%d: the program ended before this line could run\n",
                 static_cast<int>(line));
    ok = false;
  }
  if (!shot_file.empty() && (!kit_surface || !WriteSurfacePng(*kit_surface, shot_file.c_str()))) {
    std::fprintf(stderr, "-shot: cannot write %s: %s\n", Quote(shot_file).c_str(),
                 kit_surface ? std::strerror(errno) : "no screen");
    ok = false;
  }
  if (!dump_file.empty() && !WriteDumpFile(dump_file)) {
    std::fprintf(stderr, "-dump: cannot write %s: %s\n", Quote(dump_file).c_str(),
                 std::strerror(errno));
    ok = false;
  }
  if (!ok) status = 2;
  return ok;
}

}  // namespace qor

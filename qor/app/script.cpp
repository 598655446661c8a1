#include "qor/app/script.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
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
    TypeNext();
    return;
  }

  // Every step has run its course: the screen must be what a full repaint makes of the stack.
  if (check_every_step && next > 0) Check(commands[next - 1].line);
  while (next < commands.size()) {
    if (Step(commands[next++], from_pump)) return;
  }
  EndOfScript();
}

bool SCRIPT_RUNNER::Step(const SCRIPT_COMMAND& c, bool from_pump) {
  switch (c.op) {
    case SCRIPT_OP::TOUCH:
      HostTouchPanel().Touch(c.x, c.y);
      return true;
    case SCRIPT_OP::TOUCH_TEXT:
      return StepTouchText(c);
    case SCRIPT_OP::RAW:
      return StepRaw(c);
    case SCRIPT_OP::LIFT:
      HostTouchPanel().Lift();
      return true;
    case SCRIPT_OP::KEY:
      FeedKey(c.key, c.shift);
      return true;
    case SCRIPT_OP::TYPE:
      return StepType(c, from_pump);
    case SCRIPT_OP::WAIT:
      return StepWait(c, from_pump);
    case SCRIPT_OP::SHOT:
      return StepShot(c);
    case SCRIPT_OP::DUMP:
      return StepDump(c);
    case SCRIPT_OP::CHECK:
      if (!check_every_step) Check(c.line);
      return false;
    case SCRIPT_OP::QUIT:
      done = true;
      PostQuit();
      return true;
  }
  return false;
}

bool SCRIPT_RUNNER::StepTouchText(const SCRIPT_COMMAND& c) {
  int16_t x = 0, y = 0;
  if (!FindTextOnScreen(c.text, x, y)) {
    Fail(c.line, "no control on the screen shows \"" + Printable(c.text) + "\"");
    return true;
  }
  HostTouchPanel().Touch(x, y);
  return true;
}

// A recording holds the touch it became, so its replay needs no calibration.
bool SCRIPT_RUNNER::StepRaw(const SCRIPT_COMMAND& c) {
  if (!kit_surface) return true;
  int16_t x = 0, y = 0;
  HostPanelTouch(c.panel_x, c.panel_y, kit_surface->Width(), kit_surface->Height(), x, y);
  return true;
}

bool SCRIPT_RUNNER::StepType(const SCRIPT_COMMAND& c, bool from_pump) {
  typing = c.text;
  typed = 0;
  Advance(from_pump);
  return true;
}

// A zero wait lets no time pass: the next command follows at once.
bool SCRIPT_RUNNER::StepWait(const SCRIPT_COMMAND& c, bool from_pump) {
  if (c.ticks == 0) return false;
  wait_left = c.ticks;
  AdvanceClock(!from_pump);
  return true;
}

bool SCRIPT_RUNNER::StepShot(const SCRIPT_COMMAND& c) {
  if (kit_surface && WriteSurfacePng(*kit_surface, c.text.c_str())) return false;
  Fail(c.line, "cannot write the screenshot " + Quote(c.text) + ": " +
                   (kit_surface ? std::strerror(errno) : "no screen"));
  return true;
}

bool SCRIPT_RUNNER::StepDump(const SCRIPT_COMMAND& c) {
  if (WriteDumpFile(c.text)) return false;
  Fail(c.line, "cannot write the dump " + Quote(c.text) + ": " + std::strerror(errno));
  return true;
}

// The end of the script: as if `quit` were its last line, with the files written first.
void SCRIPT_RUNNER::EndOfScript() {
  done = true;
  if (!Finish()) status = 2;
  PostQuit();
}

void SCRIPT_RUNNER::TypeNext() {
  char32_t code;
  typed += Utf8Decode(typing.data() + typed, typing.size() - typed, code);
  if (code < 0x80) {
    FeedKey(KeyWordForChar(char(code)), ShiftForChar(char(code)));
    return;
  }
  KeySetShiftState(0);
  shift_held = false;
  KeyBufferPutChar(code);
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

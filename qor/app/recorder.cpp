#include "qor/app/recorder.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "qor/app/script.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/kit.h"
#include "qor/kit/utf8.h"
#include "qor/platform/quote.h"

namespace qor {

namespace {

// Units since midnight at the start of a whole second.
int64_t UnitsAtSecond(const WALL_TIME& t) {
  const int64_t seconds = t.hour * 3600 + t.minute * 60 + t.second;
  return seconds * CLOCK_UNITS_PER_SECOND;
}

// The ticks from one tick of day to a later one, across midnight. A tick a little before
// `from` (a pass that began before the last reading of the clock) is no time at all.
int32_t TicksBetween(int32_t from, int32_t to) {
  if (to >= from) return to - from;
  return from - to < TICKS_PER_DAY / 2 ? 0 : to - from + TICKS_PER_DAY;
}

}  // namespace

SCRIPT_RECORDER::~SCRIPT_RECORDER() {
  Uninstall();
  if (file) Close();
}

bool SCRIPT_RECORDER::Open(const std::string& to, std::string& error) {
  path = to;
  file = std::fopen(path.c_str(), "w");
  if (!file) {
    error = "-record: cannot create " + Quote(path) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Every line goes to the file as it is written: a run that is killed or crashes still leaves
// every input before it on disk.
void SCRIPT_RECORDER::WriteLine(const char* format, ...) {
  if (failed) return;
  va_list args;
  va_start(args, format);
  const int written = std::vfprintf(file, format, args);
  va_end(args);
  if (written < 0 || std::fflush(file) != 0) {
    failed = true;
    error = errno;
  }
}

void SCRIPT_RECORDER::NameProgram(const std::string& name) {
  // One line of the heading: a byte that could end it or garble it is written as '?'.
  program.clear();
  for (const unsigned char c : name) program += c >= 0x20 && c != 0x7F ? char(c) : '?';
  if (program.empty()) program = "PROGRAM";
}

namespace {

void RecordInput(void* recorder, const HOST_INPUT& input) {
  static_cast<SCRIPT_RECORDER*>(recorder)->Record(input);
}

}  // namespace

void SCRIPT_RECORDER::Install() {
  if (link.Installed() || !file) return;
  // One recording at a time.
  const HOST_INPUT_HOOK& current = HostHooks().input;
  if (current.call == &RecordInput) static_cast<SCRIPT_RECORDER*>(current.context)->Uninstall();
  // A replay started at this whole second sees every input at the tick of day it came in: the
  // first wait also covers the part of the second already gone.
  const WALL_TIME t = HostTime();
  replay_units = UnitsAtSecond(t);
  last_ticks = HostTicks();
  run_ticks = last_ticks;
  waited_ms = KitWaitedMs();
  WriteLine(
      "# Input recorded from %04d-%02d-%02d %02d:%02d:%02d. Replay it with\n"
      "#   %s -headless -script=FILE -time=%02d:%02d:%02d -date=%04d-%02d-%02d MOUSE=ELO\n",
      t.year, t.month, t.day, t.hour, t.minute, t.second, program.c_str(), t.hour, t.minute,
      t.second, t.year, t.month, t.day);
  link.Install(HostHooks().input, {&RecordInput, this});
}

void SCRIPT_RECORDER::Uninstall() {
  link.Remove();
}

// The replay's clock has moved by the recorded waits and by the program's own waits since; the
// wait written now makes up the rest, so the replay takes the next input at the tick this run
// did. A run that is ahead of the replay cannot be caught up with; it has no wait.
void SCRIPT_RECORDER::WaitUntil(int32_t ticks) {
  const int32_t step = TicksBetween(last_ticks, ticks);
  run_ticks += step;
  last_ticks = (last_ticks + step) % TICKS_PER_DAY;
  const int64_t waited = KitWaitedMs();
  replay_units += (waited - waited_ms) * CLOCK_UNITS_PER_MS;
  waited_ms = waited;
  const int64_t wait = run_ticks - replay_units / CLOCK_UNITS_PER_TICK;
  if (wait <= 0) return;
  // A script's wait holds at most INT32_MAX ticks, far beyond any run's length.
  WriteLine("wait %lld\n", static_cast<long long>(wait));
  replay_units += wait * CLOCK_UNITS_PER_TICK;
}

void SCRIPT_RECORDER::Record(const HOST_INPUT& input) {
  if (!file) return;
  // A finger's readings are kept in place of the touches they made, or not at all.
  if (input.kind == HOST_INPUT_RAW ? !panel_readings : input.from_panel && panel_readings) return;
  // The tick the loop's pass began at: a replay takes the input at that tick.
  WaitUntil(the_kernel ? the_kernel->now : input.ticks);
  switch (input.kind) {
    case HOST_INPUT_TOUCH:
      WriteLine("touch %d %d\n", input.x, input.y);
      break;
    case HOST_INPUT_RAW:
      // As many digits as give the same number back.
      WriteLine("raw %.17g %.17g\n", input.panel_x, input.panel_y);
      break;
    case HOST_INPUT_LIFT:
      WriteLine("lift\n");
      break;
    case HOST_INPUT_KEY:
      if (input.key == 0 && input.character >= 0x80) {
        // A character no key word types: a replay types it.
        char text[UTF8_MAX_BYTES + 1] = {};
        Utf8Encode(input.character, text);
        WriteLine("type %s\n", text);
      } else {
        WriteLine("key %s\n", KeyName(input.key).c_str());
      }
      break;
    default:
      break;
  }
}

bool SCRIPT_RECORDER::Close() {
  if (!file) return !failed;
  Uninstall();
  // The time between the last input and the end belongs to the run too (clocks move on), up to
  // the loop's last pass: what a live run spends after that (ending, writing its files) is no
  // time a replay could spend, and an input that ended the program ends its replay at its tick.
  WaitUntil(the_kernel ? the_kernel->now : HostTicks());
  if (std::fclose(file) != 0 && !failed) {
    failed = true;
    error = errno;
  }
  file = nullptr;
  if (failed)
    std::fprintf(stderr, "-record: cannot write %s: %s\n", Quote(path).c_str(),
                 std::strerror(error));
  return !failed;
}

}  // namespace qor

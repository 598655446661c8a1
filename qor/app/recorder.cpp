#include "qor/app/recorder.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "qor/app/script.h"
#include "qor/platform/quote.h"

namespace qor {

SCRIPT_RECORDER* SCRIPT_RECORDER::active = nullptr;

namespace {

// Ticks since midnight at the start of a whole second, as the clock counts them (18.2 a second).
int32_t TicksAtSecond(const WALL_TIME& t) {
  const int64_t seconds = t.hour * 3600 + t.minute * 60 + t.second;
  return static_cast<int32_t>(seconds * 182 / 10);
}

// The tick difference across midnight.
int32_t TicksBetween(int32_t from, int32_t to) {
  return to >= from ? to - from : to - from + TICKS_PER_DAY;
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

void SCRIPT_RECORDER::Install() {
  if (installed || !file) return;
  if (active) active->Uninstall();
  // A replay started at this whole second sees every input at the tick of day it came in: the
  // first wait also covers the part of the second already gone.
  const WALL_TIME t = HostTime();
  last_ticks = TicksAtSecond(t);
  WriteLine(
      "# Input recorded from %04d-%02d-%02d %02d:%02d:%02d. Replay it with\n"
      "#   qordemo -headless -script=FILE -time=%02d:%02d:%02d -date=%04d-%02d-%02d MOUSE=ELO\n",
      t.year, t.month, t.day, t.hour, t.minute, t.second, t.hour, t.minute, t.second, t.year,
      t.month, t.day);
  previous = host_input_hook;
  host_input_hook = &SCRIPT_RECORDER::InputHook;
  active = this;
  installed = true;
}

void SCRIPT_RECORDER::Uninstall() {
  if (!installed) return;
  if (host_input_hook == &SCRIPT_RECORDER::InputHook) host_input_hook = previous;
  if (active == this) active = nullptr;
  installed = false;
}

void SCRIPT_RECORDER::InputHook(const HOST_INPUT& input) {
  if (active) active->Record(input);
}

void SCRIPT_RECORDER::WaitUntil(int32_t ticks) {
  const int32_t wait = TicksBetween(last_ticks, ticks);
  if (wait > 0) WriteLine("wait %d\n", static_cast<int>(wait));
  last_ticks = ticks;
}

void SCRIPT_RECORDER::Record(const HOST_INPUT& input) {
  if (!file) return;
  WaitUntil(input.ticks);
  switch (input.kind) {
    case HOST_INPUT_TOUCH:
      WriteLine("touch %d %d\n", input.x, input.y);
      break;
    case HOST_INPUT_LIFT:
      WriteLine("lift\n");
      break;
    case HOST_INPUT_KEY:
      WriteLine("key %s\n", KeyName(input.key).c_str());
      break;
    default:
      break;
  }
}

bool SCRIPT_RECORDER::Close() {
  if (!file) return !failed;
  Uninstall();
  // The time between the last input and the end belongs to the run too (clocks move on).
  WaitUntil(HostTicks());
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

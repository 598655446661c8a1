#include "qor/app/recorder.h"

#include <cerrno>
#include <cstring>

#include "qor/app/script.h"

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
    error = "-record: cannot create \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  return true;
}

void SCRIPT_RECORDER::Install() {
  if (installed || !file) return;
  if (active) active->Uninstall();
  // A replay started at this whole second sees every input at the tick of day it came in: the
  // first wait also covers the part of the second already gone.
  const WALL_TIME t = HostTime();
  last_ticks = TicksAtSecond(t);
  if (std::fprintf(file,
                   "# Input recorded from %04d-%02d-%02d %02d:%02d:%02d. Replay it with\n"
                   "#   qordemo -headless -script=FILE -time=%02d:%02d:%02d -date=%04d-%02d-%02d "
                   "MOUSE=ELO\n",
                   t.year, t.month, t.day, t.hour, t.minute, t.second, t.hour, t.minute, t.second,
                   t.year, t.month, t.day) < 0)
    failed = true;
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
  if (wait > 0 && std::fprintf(file, "wait %d\n", static_cast<int>(wait)) < 0) failed = true;
  last_ticks = ticks;
}

void SCRIPT_RECORDER::Record(const HOST_INPUT& input) {
  if (!file) return;
  WaitUntil(input.ticks);
  int written = 0;
  switch (input.kind) {
    case HOST_INPUT_TOUCH:
      written = std::fprintf(file, "touch %d %d\n", input.x, input.y);
      break;
    case HOST_INPUT_LIFT:
      written = std::fprintf(file, "lift\n");
      break;
    case HOST_INPUT_KEY:
      written = std::fprintf(file, "key %s\n", KeyName(input.key).c_str());
      break;
    default:
      break;
  }
  if (written < 0) failed = true;
}

bool SCRIPT_RECORDER::Close() {
  if (!file) return !failed;
  Uninstall();
  // The time between the last input and the end belongs to the run too (clocks move on).
  WaitUntil(HostTicks());
  if (std::fflush(file) != 0) failed = true;
  const int error = errno;
  if (std::fclose(file) != 0) failed = true;
  file = nullptr;
  if (failed)
    std::fprintf(stderr, "-record: cannot write \"%s\": %s\n", path.c_str(), std::strerror(error));
  return !failed;
}

}  // namespace qor

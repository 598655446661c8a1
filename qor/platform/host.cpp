#include "qor/platform/host.h"

#include <time.h>

#include <algorithm>
#include <cerrno>

#include "qor/platform/host_state.h"
#include "qor/platform/stop_signals.h"

namespace qor {

namespace {

// Hands an input to the input hook, when one is installed, stamped with the tick it came at.
void Note(HOST_INPUT& input) {
  const HOST_INPUT_HOOK& hook = Host().hooks.input;
  if (!hook) return;
  input.ticks = HostTicks();
  hook(input);
}

}  // namespace

void NoteHostInput(int16_t kind, int16_t x, int16_t y, uint16_t key, char32_t character,
                   bool from_panel) {
  HOST_INPUT input;
  input.kind = kind;
  input.x = x;
  input.y = y;
  input.key = key;
  input.character = character;
  input.from_panel = from_panel;
  Note(input);
}

void NoteHostPanelReading(double panel_x, double panel_y) {
  HOST_INPUT input;
  input.kind = HOST_INPUT_RAW;
  input.panel_x = panel_x;
  input.panel_y = panel_y;
  Note(input);
}

void HostPump() {
  const HOST_HOOKS& hooks = Host().hooks;
  if (HostTakeStopRequest()) hooks.quit();
  hooks.pump();
}

namespace {

constexpr int64_t UNITS_PER_DAY = 86400 * CLOCK_UNITS_PER_SECOND;

// Days since 1970-01-01 of a civil date, and back (the proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

bool IsLeap(int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int64_t DaysInMonth(int64_t y, int64_t m) {
  constexpr int8_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Adds units to a day and time, carrying whole days into the date.
void Carry(int64_t& day, int64_t& units, int64_t add) {
  units += add;
  day += units / UNITS_PER_DAY;
  units %= UNITS_PER_DAY;
}

// The preset clock's day and time now (a running clock adds the time since it was set).
void PresetNow(int64_t& day, int64_t& units) {
  HOST_CLOCK& clock = Host().clock;
  day = clock.day;
  units = clock.units;
  if (clock.mode == HOST_CLOCK::MODE::RUNNING) {
    // 182 units per microsecond / 1000: nanoseconds * 182 / 1,000,000. Held in 64 bits, this
    // stays exact for centuries of uptime.
    const int64_t elapsed = std::max<int64_t>(MonotonicNs() - clock.started_ns, 0);
    Carry(day, units, elapsed * CLOCK_UNITS_PER_MS / 1000000);
  }
}

void SetPreset(HOST_CLOCK::MODE mode, int16_t hour, int16_t minute, int16_t second, int16_t year,
               int16_t month, int16_t day) {
  // Out-of-range parts are brought to the nearest valid value rather than rejected: the caller
  // (the command line) has checked them already, and a clock must always read a real time.
  const int64_t y = std::clamp<int64_t>(year, 1, 9999);
  const int64_t m = std::clamp<int64_t>(month, 1, 12);
  const int64_t d = std::clamp<int64_t>(day, 1, DaysInMonth(y, m));
  const int64_t seconds = std::clamp<int64_t>(hour, 0, 23) * 3600 +
                          std::clamp<int64_t>(minute, 0, 59) * 60 +
                          std::clamp<int64_t>(second, 0, 59);
  HOST_CLOCK& clock = Host().clock;
  clock.mode = mode;
  clock.day = DaysFromCivil(y, m, d);
  clock.units = seconds * CLOCK_UNITS_PER_SECOND;
  clock.started_ns = MonotonicNs();
}

// The machine's local time now.
void RealNow(tm& local, long& ns) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const time_t seconds = ts.tv_sec;
  localtime_r(&seconds, &local);
  // A leap second reads as the last second of its minute.
  local.tm_sec = std::min(local.tm_sec, 59);
  ns = ts.tv_nsec;
}

}  // namespace

int32_t HostTicks() {
  HOST_CLOCK& clock = Host().clock;
  if (clock.mode != HOST_CLOCK::MODE::REAL) {
    int64_t day = 0, units = 0;
    PresetNow(day, units);
    return static_cast<int32_t>(units / CLOCK_UNITS_PER_TICK);
  }
  tm local{};
  long ns = 0;
  RealNow(local, ns);
  const int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  const int64_t units = seconds * CLOCK_UNITS_PER_SECOND + ns / 1000000 * CLOCK_UNITS_PER_MS;
  return static_cast<int32_t>(units / CLOCK_UNITS_PER_TICK);
}

WALL_TIME HostTime() {
  HOST_CLOCK& clock = Host().clock;
  WALL_TIME t{};
  if (clock.mode != HOST_CLOCK::MODE::REAL) {
    int64_t day = 0, units = 0;
    PresetNow(day, units);
    const int64_t seconds = units / CLOCK_UNITS_PER_SECOND;
    t.hour = static_cast<int16_t>(seconds / 3600);
    t.minute = static_cast<int16_t>(seconds / 60 % 60);
    t.second = static_cast<int16_t>(seconds % 60);
    t.hundredths =
        static_cast<int16_t>(units % CLOCK_UNITS_PER_SECOND / (CLOCK_UNITS_PER_SECOND / 100));
    int64_t y = 0, m = 0, d = 0;
    CivilFromDays(day, y, m, d);
    t.year = static_cast<int16_t>(y);
    t.month = static_cast<int16_t>(m);
    t.day = static_cast<int16_t>(d);
    // 1970-01-01 was a Thursday (4).
    t.weekday = static_cast<int16_t>((day % 7 + 7 + 4) % 7);
    return t;
  }
  tm local{};
  long ns = 0;
  RealNow(local, ns);
  t.hour = static_cast<int16_t>(local.tm_hour);
  t.minute = static_cast<int16_t>(local.tm_min);
  t.second = static_cast<int16_t>(local.tm_sec);
  t.hundredths = static_cast<int16_t>(ns / 10000000);
  t.day = static_cast<int16_t>(local.tm_mday);
  t.month = static_cast<int16_t>(local.tm_mon + 1);
  t.year = static_cast<int16_t>(local.tm_year + 1900);
  t.weekday = static_cast<int16_t>(local.tm_wday);
  return t;
}

void HostUseVirtualClock(int16_t hour, int16_t minute, int16_t second, int16_t year, int16_t month,
                         int16_t day) {
  SetPreset(HOST_CLOCK::MODE::VIRTUAL, hour, minute, second, year, month, day);
}

void HostUseRunningClock(int16_t hour, int16_t minute, int16_t second, int16_t year, int16_t month,
                         int16_t day) {
  SetPreset(HOST_CLOCK::MODE::RUNNING, hour, minute, second, year, month, day);
}

bool HostClockIsVirtual() {
  HOST_CLOCK& clock = Host().clock;
  return clock.mode == HOST_CLOCK::MODE::VIRTUAL;
}

// A preset clock can be moved on (time never runs backwards); the machine's clock cannot.
void HostAdvanceTicks(int32_t ticks) {
  HOST_CLOCK& clock = Host().clock;
  if (clock.mode == HOST_CLOCK::MODE::REAL || ticks <= 0) return;
  Carry(clock.day, clock.units, ticks * CLOCK_UNITS_PER_TICK);
}

void HostAdvanceMilliseconds(int32_t ms) {
  HOST_CLOCK& clock = Host().clock;
  if (clock.mode == HOST_CLOCK::MODE::REAL || ms <= 0) return;
  Carry(clock.day, clock.units, ms * CLOCK_UNITS_PER_MS);
}

void HostUseRealClock() {
  HOST_CLOCK& clock = Host().clock;
  clock = HOST_CLOCK{};
}

void HostIdle(int32_t ticks) {
  if (const HOST_IDLE_HOOK& hook = Host().hooks.idle) {
    hook(ticks);
    return;
  }
  if (HostClockIsVirtual() || ticks <= 0) return;
  // In nanoseconds (units of 1/182,000 s times 1,000,000,000 / 182,000), so that a short wait
  // is not rounded to whole milliseconds.
  const int64_t ns = static_cast<int64_t>(ticks) * CLOCK_UNITS_PER_TICK * 1000000 / 182;
  timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace qor

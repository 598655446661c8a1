#pragma once
// Host services the library sees instead of the BIOS and DOS clock: the tick count since local
// midnight, the wall clock, and the idle wait of the kernel's loop.
//
// In a live run the ticks and the wall clock follow the machine's local time. In a headless run
// and in tests a virtual clock stands in: it moves only when told, so runs repeat exactly.

#include <cstdint>

namespace qor {

constexpr int32_t TICKS_PER_DAY = 1572480;  // 86,400 s at 18.2 ticks per second

struct WALL_TIME {
  int16_t hour, minute, second, hundredths;
  int16_t day, month, year;  // day 1..31, month 1..12, year e.g. 2026
  int16_t weekday;           // 0 Sunday .. 6 Saturday
};

// The preset clocks count in units of 1/182,000 s: a tick (1/18.2 s) is exactly 10,000 units and
// a millisecond exactly 182, so ticks and milliseconds both advance the clock without rounding.
constexpr int64_t CLOCK_UNITS_PER_TICK = 10000;
constexpr int64_t CLOCK_UNITS_PER_MS = 182;
constexpr int64_t CLOCK_UNITS_PER_SECOND = 182000;

// A span of ticks in milliseconds (a tick is 10,000 / 182 ms), in 64 bits so that no tick count
// overflows.
constexpr int64_t TicksToMilliseconds(int32_t ticks) {
  return static_cast<int64_t>(ticks) * 10000 / 182;
}

// A hook the host calls: a function and the object it works for, handed back as `context`.
template <class... ARGS>
struct HOST_HOOK {
  void (*call)(void* context, ARGS... args) = nullptr;
  void* context = nullptr;

  explicit operator bool() const { return call != nullptr; }
  bool operator==(const HOST_HOOK&) const = default;
  void operator()(ARGS... args) const {
    if (call) call(context, args...);
  }
};

// Puts a hook into a slot and takes it out again. The hook it replaced is kept, for the new one
// to pass on to (Previous) and to be put back by Remove. A hook that something installed over
// this one in the meantime stays where it is.
template <class HOOK>
class HOOK_LINK {
 public:
  HOOK_LINK() = default;
  HOOK_LINK(const HOOK_LINK&) = delete;
  HOOK_LINK& operator=(const HOOK_LINK&) = delete;
  ~HOOK_LINK() { Remove(); }

  void Install(HOOK& into, HOOK hook) {
    Remove();
    slot = &into;
    mine = hook;
    previous = into;
    into = hook;
  }
  void Remove() {
    if (slot && *slot == mine) *slot = previous;
    slot = nullptr;
    previous = mine = HOOK{};
  }
  bool Installed() const { return slot != nullptr; }
  const HOOK& Previous() const { return previous; }

 private:
  HOOK* slot = nullptr;
  HOOK mine{}, previous{};
};

// Ticks since local midnight, 0 .. TICKS_PER_DAY - 1.
int32_t HostTicks();
// The current local time and date.
WALL_TIME HostTime();

// Switches to the virtual clock, set to a time and date; ticks follow the virtual time.
void HostUseVirtualClock(int16_t hour, int16_t minute, int16_t second, int16_t year, int16_t month,
                         int16_t day);
bool HostClockIsVirtual();
// Moves the virtual clock on by a number of ticks (wrapping at midnight into the next day).
void HostAdvanceTicks(int32_t ticks);
// Moves the virtual clock on by a number of milliseconds. The clock keeps the fraction of a
// tick, so many short waits add up exactly as one long one would.
void HostAdvanceMilliseconds(int32_t ms);
// A clock that starts at a given time and date and then runs with the machine's time (a live
// run started with a preset time). It is not virtual: waits sleep.
void HostUseRunningClock(int16_t hour, int16_t minute, int16_t second, int16_t year, int16_t month,
                         int16_t day);
// Back to the machine's own clock (tests restore it).
void HostUseRealClock();

// The kernel's loop calls this when a pass found nothing to do and the deferred queue is empty:
// it returns when host input may have arrived or after at most `ticks` ticks. The output backend
// installs the real wait (a live run sleeps on its event source; a scripted run feeds the next
// script command or advances the virtual clock). Without one installed it sleeps up to `ticks`
// ticks on the real clock and returns at once on the virtual clock.
using HOST_IDLE_HOOK = HOST_HOOK<int32_t>;  // ticks
void HostIdle(int32_t ticks);

// The kernel calls this at the start of every polling pass: the output backend takes in host
// input (window events, keys, touches) and presents the surface when a frame is due. Without one
// installed it does nothing. A stop signal caught since the pass before (stop_signals.h) is
// passed on to the quit hook here, where the loop can act on it.
using HOST_PUMP_HOOK = HOST_HOOK<>;
void HostPump();

// Input as the program's loop takes it, for an observer such as a script recorder: the touch
// driver calls the hook when it hands the touch device a press, a move to another position or a
// lift (not a hold where the finger rests, nor motion between two polls that the loop never
// saw), and the key buffer when the keyboard device takes a key word. `ticks` is HostTicks() at
// that moment.
constexpr int16_t HOST_INPUT_TOUCH = 1;  // x, y: finger down or moved, screen pixels
constexpr int16_t HOST_INPUT_LIFT = 2;   // x, y: where the finger left the screen
constexpr int16_t HOST_INPUT_KEY = 3;    // key: the key word; character: what it types
// panel_x, panel_y: a finger's reading on the panel, normalised, before calibration; noted as it
// is read. The touch it becomes is noted when the loop takes it, marked from_panel.
constexpr int16_t HOST_INPUT_RAW = 4;

struct HOST_INPUT {
  int16_t kind = 0;
  int16_t x = 0, y = 0;
  uint16_t key = 0;
  char32_t character = 0;
  int32_t ticks = 0;
  double panel_x = 0, panel_y = 0;
  bool from_panel = false;  // a touch a panel reading made
};
using HOST_INPUT_HOOK = HOST_HOOK<const HOST_INPUT&>;
// Calls the hook, when one is installed, with HostTicks().
void NoteHostInput(int16_t kind, int16_t x, int16_t y, uint16_t key, char32_t character = 0,
                   bool from_panel = false);
void NoteHostPanelReading(double panel_x, double panel_y);

// The backend calls this when the user asks the program to end (the window was closed). The
// kernel installs it while it lives; without one the request is dropped.
using HOST_QUIT_HOOK = HOST_HOOK<>;

// The host's hooks, each empty until something installs it.
struct HOST_HOOKS {
  HOST_IDLE_HOOK idle;
  HOST_PUMP_HOOK pump;
  HOST_INPUT_HOOK input;
  HOST_QUIT_HOOK quit;
};
HOST_HOOKS& HostHooks();

// Puts everything the host layer keeps for the process back as a fresh process has it: the
// machine's clock, an empty key buffer with no shift key held, no touch driver vectors, a
// resting host panel without readings, no rotation or calibration, the drives' defaults, the
// stop signals released and no hooks.
void HostReset();

}  // namespace qor

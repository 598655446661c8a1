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

// A span of ticks in milliseconds (a tick is 10,000 / 182 ms), in 64 bits so that no tick count
// overflows.
constexpr int64_t TicksToMilliseconds(int32_t ticks) {
  return static_cast<int64_t>(ticks) * 10000 / 182;
}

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
using HOST_IDLE_HOOK = void (*)(int32_t ticks);
extern HOST_IDLE_HOOK host_idle_hook;
void HostIdle(int32_t ticks);

// The kernel calls this at the start of every polling pass: the output backend takes in host
// input (window events, keys, touches) and presents the surface when a frame is due. Without one
// installed it does nothing. A stop signal caught since the pass before (stop_signals.h) is
// passed on to host_quit_hook here, where the loop can act on it.
using HOST_PUMP_HOOK = void (*)();
extern HOST_PUMP_HOOK host_pump_hook;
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
using HOST_INPUT_HOOK = void (*)(const HOST_INPUT& input);
extern HOST_INPUT_HOOK host_input_hook;
// Calls the hook, when one is installed, with HostTicks().
void NoteHostInput(int16_t kind, int16_t x, int16_t y, uint16_t key, char32_t character = 0,
                   bool from_panel = false);
void NoteHostPanelReading(double panel_x, double panel_y);

// The backend calls this when the user asks the program to end (the window was closed). The
// kernel installs it while it lives; without one the request is dropped.
using HOST_QUIT_HOOK = void (*)();
extern HOST_QUIT_HOOK host_quit_hook;

}  // namespace qor

#pragma once
// Scripted runs: the program's input read from a script, one command a line, and fed through the
// same road as live input: touches into the touch panel behind the touch vector, keys into the
// key buffer. The devices read them from there as they would read a finger or a keyboard, so a
// script exercises everything from the driver up. Time is the virtual clock's and moves only
// with `wait`, so the same script always gives the same screens.
//
//   touch X Y     finger down at (X, Y), or moved there while down
//   touch "TEXT"  finger down at the centre of the topmost control that shows TEXT, written as
//                 the dump writes it (quotes and backslashes escaped, other bytes as \xHH):
//                 the first match in the highest window, the part of it on the screen; a text
//                 that no visible control shows is an error
//   tap X Y, tap "TEXT"   the same touch, then lift
//   raw X Y       the same at a normalised panel position (0..1 each), through the touch
//                 calibration and the panel's rotation, as a finger on the panel
//   lift          finger up
//   key NAME      one key stroke: a character, a name (Esc, Enter, Backspace, Tab, Left, Right,
//                 Up, Down, Home, End, Insert, Delete, PageUp, PageDown, Space, F1 .. F10) or a
//                 key word such as 0x011B
//   type TEXT     one key stroke per character of TEXT (everything after "type ")
//   wait N        N ticks of virtual time pass while the loop runs
//   shot FILE     PNG screenshot now
//   dump FILE     the window stack as text now
//   check         compare the screen with a full repaint of the window stack now (see
//                 repaint_check.h); a difference is reported on standard error
//   quit          post EV_QUIT
//
// A line whose first character other than blanks is `#` is a comment; so is whatever follows the
// arguments of touch, lift, key, wait and quit when it begins with `#`. Command names are read in
// any case.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qor/platform/host.h"

namespace qor {

enum class SCRIPT_OP : int16_t {
  TOUCH,
  TOUCH_TEXT,
  RAW,
  LIFT,
  KEY,
  TYPE,
  WAIT,
  SHOT,
  DUMP,
  CHECK,
  QUIT
};

struct SCRIPT_COMMAND {
  SCRIPT_OP op = SCRIPT_OP::QUIT;
  int32_t line = 0;                 // in the script, from 1
  int16_t x = 0, y = 0;             // touch
  double panel_x = 0, panel_y = 0;  // raw
  uint16_t key = 0;                 // key: the key word
  uint16_t shift = 0;               // key: the shift state it is typed with
  int32_t ticks = 0;                // wait
  std::string text;  // type: the characters; shot and dump: the file; touch_text: as dumped
};

// Reads a script. False at the first line that cannot be read, with `error` set to
// "script:LINE: message".
bool ParseScript(const std::string& text, std::vector<SCRIPT_COMMAND>& commands,
                 std::string& error);
// The most a script file may hold: 64 MiB, far beyond any recorded session (a line a tick for a
// whole day is under 20 MiB), while a file given by mistake (/dev/zero, a disk image) is refused
// before it can take the machine's memory.
constexpr size_t SCRIPT_MAX_BYTES = size_t(64) * 1024 * 1024;

// Reads a script file, a FIFO or /dev/stdin as a stream up to SCRIPT_MAX_BYTES; false with one
// message in `error` when it cannot be read, is larger, or cannot be parsed.
bool LoadScript(const std::string& path, std::vector<SCRIPT_COMMAND>& commands, std::string& error);

// A key as the script names it, to its key word and the shift state it is typed with; false
// when the name is no key.
bool ParseKeyName(const std::string& name, uint16_t& key, uint16_t& shift);
// The script's name of a key word: its character, its name, or the word in hex (0x011B).
std::string KeyName(uint16_t key);
// The shift state a character is typed with on a US keyboard.
uint16_t ShiftForChar(char ch);

// Runs a parsed script inside the kernel's loop. Installed, it takes the loop's idle hook and
// wraps its pump hook; between commands the loop runs until nothing is left to do (it goes idle)
// or, while a finger stays down, until nothing but that finger's holds is left.
class SCRIPT_RUNNER {
 public:
  // `shot` and `dump`: files written when the script is done ("" for none).
  SCRIPT_RUNNER(std::vector<SCRIPT_COMMAND> commands, std::string shot, std::string dump);
  ~SCRIPT_RUNNER();
  SCRIPT_RUNNER(const SCRIPT_RUNNER&) = delete;
  SCRIPT_RUNNER& operator=(const SCRIPT_RUNNER&) = delete;

  // Takes over the idle hook and wraps the pump hook; one runner at a time.
  void Install();
  // Gives the hooks back as they were.
  void Uninstall();
  // Writes the end-of-run screenshot and dump, once; false (with a message on standard error)
  // when one could not be written, or when the program ended before the script was through
  // ("script:LINE: ..." names the line it stopped at). A `quit` line ends a script early on
  // purpose, and input on the last line that ends the program is a normal end.
  bool Finish();
  // 0, or 2 once a command failed (the message is on standard error and the run was ended) or
  // Finish found the script cut short.
  // 3 when the repaint check found the screen differing from a full repaint (the run went on).
  int16_t Status() const { return status; }
  // Runs the repaint check after every step (the -check switch), not only at `check` lines.
  void CheckEveryStep(bool on) { check_every_step = on; }
  // Repaint checks made so far, and how many of them found a difference.
  int32_t Checks() const { return checks; }
  int32_t RepaintFaults() const { return repaint_faults; }
  // True once every command was fed (or the script ended with quit or a failure).
  bool Done() const { return done; }

  // A loop that stays busy this many passes after a command is taken as settled, so that a
  // control that posts on every hold cannot stall a script.
  static constexpr int32_t BUSY_PASS_LIMIT = 10000;
  // Differences reported in full on standard error; later ones are only counted.
  static constexpr int32_t REPAINT_REPORTS = 5;

 private:
  static void PumpHook(void* runner);
  static void IdleHook(void* runner, int32_t ticks);
  void OnIdle();
  void OnPump();
  // The loop has settled: the next step of the script.
  void Advance(bool from_pump);
  void FeedKey(uint16_t key, uint16_t shift);
  void AdvanceClock(bool may_skip);
  // Ticks the virtual clock can skip with nothing due in between (at least 1).
  int32_t QuietTicks() const;
  // The line a script stopped at when the program ended before it was through; false when it
  // was through.
  bool StoppedAt(int32_t& line) const;
  void Check(int32_t line);
  void Fail(int32_t line, const std::string& message);
  void PostQuit();

  std::vector<SCRIPT_COMMAND> commands;
  std::string shot_file, dump_file;
  size_t next = 0;
  int64_t wait_left = 0;
  std::string typing;  // what is left of a `type` command
  size_t typed = 0;
  bool shift_held = false;
  int32_t passes = 0;  // loop passes since the last step
  bool done = false;
  bool finished = false;
  int16_t status = 0;
  bool installed = false;
  bool check_every_step = false;
  int32_t checks = 0;
  int32_t repaint_faults = 0;
  HOOK_LINK<HOST_PUMP_HOOK> pump_link;
  HOOK_LINK<HOST_IDLE_HOOK> idle_link;
};

// The point a `touch "TEXT"` line touches: the centre of the part on the screen of the topmost
// visible object whose dumped text is `dumped` (as the dump writes it, without the quotes); false
// when no object shows it.
bool FindTextOnScreen(const std::string& dumped, int16_t& x, int16_t& y);

// Writes the window stack dump to a file as HostWriteFile does (through a temporary file for a
// regular one); false with errno set when it cannot.
bool WriteDumpFile(const std::string& path);

}  // namespace qor

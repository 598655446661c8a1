#pragma once
// Script files: one command a line, read into the commands a SCRIPT_RUNNER (script.h) feeds to
// the program. Each command is one row of the table in script_parse.cpp and one small function
// that reads its arguments.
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

namespace qor {

enum class SCRIPT_OP : int16_t {
  TOUCH, TOUCH_TEXT, RAW, LIFT, KEY, TYPE, WAIT, SHOT, DUMP, CHECK, QUIT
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

}  // namespace qor

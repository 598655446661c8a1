#pragma once
// The demonstration's commands and their help texts. An OPTION's help index is at the same time
// the command it stands for: its command event carries the number as its value, and the help
// bar shows HELP_TEXTS[number] while the pointer is on it.

#include <cstdint>

// The code of every OPTION's command event; the command number travels in `value`.
constexpr uint16_t CMD_OPTION = 1;

constexpr int16_t CMD_NONE = 0;  // the credit line, shown when the pointer leaves an OPTION
constexpr int16_t CMD_EXIT = 1;
constexpr int16_t CMD_CANCEL = 2;
constexpr int16_t CMD_KEEP = 3;
constexpr int16_t CMD_CLOSE = 4;
constexpr int16_t CMD_WINDOWS = 5;
constexpr int16_t CMD_DESKTOP = 6;
constexpr int16_t CMD_TEXT = 7;
constexpr int16_t CMD_BUTTONS = 8;
constexpr int16_t CMD_CLOCKS = 9;
constexpr int16_t CMD_LIST = 10;
constexpr int16_t CMD_INPUT = 11;
constexpr int16_t CMD_PICK_FILE = 12;
constexpr int16_t CMD_POS = 13;

constexpr int16_t HELP_TEXT_COUNT = 14;

// Indexed by command number; entry 0 is the credit line.
extern const char* const HELP_TEXTS[HELP_TEXT_COUNT];

// HELP_TEXTS[index], or the credit line for a number outside the table.
const char* HelpText(int16_t index);

#pragma once
// The BIOS-style key buffer: key strokes and the shift-state word. A stroke is a key word (scan
// code in the high byte, character in the low byte; extended keys carry character 0) and the
// Unicode character it types (0 for none): a key of the keyboard gives its key word, text typed
// through the host's keyboard layout or a script gives characters, ASCII ones with the key word a
// US keyboard gives them and all others with key word 0. Host input (SDL2 keys and text, a
// script) writes it; KEYBOARD reads it.

#include <cstdint>

namespace qor {

constexpr int16_t KEY_BUFFER_SIZE = 15;  // as the BIOS: a flood beyond this is dropped

// Common key words (PC scan-code set 1).
constexpr uint16_t KEY_ESC = 0x011B;
constexpr uint16_t KEY_ENTER = 0x1C0D;
constexpr uint16_t KEY_BACKSPACE = 0x0E08;
constexpr uint16_t KEY_TAB = 0x0F09;
constexpr uint16_t KEY_HOME = 0x4700;
constexpr uint16_t KEY_LEFT = 0x4B00;
constexpr uint16_t KEY_RIGHT = 0x4D00;
constexpr uint16_t KEY_UP = 0x4800;
constexpr uint16_t KEY_DOWN = 0x5000;
constexpr uint16_t KEY_END = 0x4F00;
constexpr uint16_t KEY_INSERT = 0x5200;
constexpr uint16_t KEY_DELETE = 0x5300;
constexpr uint16_t KEY_F1 = 0x3B00;  // F1..F10 are 0x3B00..0x4400

// Shift-state bits.
constexpr uint16_t SHIFT_RIGHT = 0x0001;
constexpr uint16_t SHIFT_LEFT = 0x0002;
constexpr uint16_t SHIFT_CTRL = 0x0004;
constexpr uint16_t SHIFT_ALT = 0x0008;
constexpr uint16_t SHIFT_SCROLL_LOCK = 0x0010;
constexpr uint16_t SHIFT_NUM_LOCK = 0x0020;
constexpr uint16_t SHIFT_CAPS_LOCK = 0x0040;
constexpr uint16_t SHIFT_INSERT = 0x0080;

// Adds a key word, typing the character of its low byte; false when the buffer is full (the key
// is dropped).
bool KeyBufferPut(uint16_t key);
// Adds a typed character (any code point but 0 and the surrogates); false when the buffer is full
// or the code point is not a character.
bool KeyBufferPutChar(char32_t character);
// True when a key is waiting.
bool KeyBufferReady();
// Takes the oldest stroke; false when none is waiting.
bool KeyBufferTake(uint16_t& key, char32_t& character);
// Takes the oldest stroke's key word; 0 when none is waiting.
uint16_t KeyBufferGet();
int16_t KeyBufferCount();
void KeyBufferClear();
uint16_t KeyShiftState();
void KeySetShiftState(uint16_t state);

// The key word of a character typed on a US keyboard (letters, digits, punctuation, space,
// Enter, Back space, Tab, Esc, and the control characters Ctrl gives with a letter); 0 for
// characters no key produces.
uint16_t KeyWordForChar(char ch);

// The key word a key of a US keyboard gives, from its scan code (set 1) and the shift state, as
// the BIOS translates it: Alt before Ctrl before Shift, Caps Lock for letters, Num Lock (inverted
// by Shift) for the keypad. `extended` marks the grey keys that send an E0 prefix (the arrows and
// the block above them, keypad Enter and /); they give character 0 where the keypad gives
// digits. 0 for a key or combination that gives no key word (a shift key alone, Ctrl with a
// digit other than 2 and 6, ...).
uint16_t KeyWordForScan(uint8_t scan, bool extended, uint16_t shift_state);

}  // namespace qor

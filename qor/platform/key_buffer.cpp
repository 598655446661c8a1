#include "qor/platform/key_buffer.h"

#include "qor/platform/host.h"
#include "qor/platform/host_state.h"

namespace qor {

namespace {

// The characters of the main block of a US keyboard by scan code: unshifted, shifted. Keys
// without a character (shift keys, locks, function keys) hold zeros.
struct KEY_CAP {
  char normal, shifted;
};
constexpr int16_t KEY_CAP_COUNT = 0x3A;
constexpr KEY_CAP KEY_CAPS[KEY_CAP_COUNT] = {
    {0, 0},     {27, 27},    {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'},  {'5', '%'},
    {'6', '^'}, {'7', '&'},  {'8', '*'}, {'9', '('}, {'0', ')'}, {'-', '_'},  {'=', '+'},
    {8, 8},     {9, 0},      {'q', 'Q'}, {'w', 'W'}, {'e', 'E'}, {'r', 'R'},  {'t', 'T'},
    {'y', 'Y'}, {'u', 'U'},  {'i', 'I'}, {'o', 'O'}, {'p', 'P'}, {'[', '{'},  {']', '}'},
    {13, 13},   {0, 0},      {'a', 'A'}, {'s', 'S'}, {'d', 'D'}, {'f', 'F'},  {'g', 'G'},
    {'h', 'H'}, {'j', 'J'},  {'k', 'K'}, {'l', 'L'}, {';', ':'}, {'\'', '"'}, {'`', '~'},
    {0, 0},     {'\\', '|'}, {'z', 'Z'}, {'x', 'X'}, {'c', 'C'}, {'v', 'V'},  {'b', 'B'},
    {'n', 'N'}, {'m', 'M'},  {',', '<'}, {'.', '>'}, {'/', '?'}, {0, 0},      {'*', '*'},
    {0, 0},     {' ', ' '},
};

constexpr uint8_t SCAN_ESC = 0x01, SCAN_BACKSPACE = 0x0E, SCAN_TAB = 0x0F, SCAN_ENTER = 0x1C,
                  SCAN_SPACE = 0x39, SCAN_KEYPAD_STAR = 0x37, SCAN_SLASH = 0x35;
constexpr uint8_t SCAN_F1 = 0x3B, SCAN_F10 = 0x44, SCAN_F11 = 0x57, SCAN_F12 = 0x58;
constexpr uint8_t SCAN_KEYPAD_FIRST = 0x47, SCAN_KEYPAD_LAST = 0x53;

// The keypad from 7 (0x47) to . (0x53): its characters with Num Lock, and its key words' scan
// codes with Ctrl.
constexpr char KEYPAD_CHARS[] = "789-456+1230.";
constexpr uint8_t KEYPAD_CTRL[] = {0x77, 0x8D, 0x84, 0x8E, 0x73, 0x8F, 0x74,
                                   0x90, 0x75, 0x91, 0x76, 0x92, 0x93};

constexpr uint16_t Word(uint8_t scan, uint8_t ch) {
  return static_cast<uint16_t>(scan << 8 | ch);
}

bool IsLetter(char c) {
  return c >= 'a' && c <= 'z';
}

uint16_t MainBlockWord(uint8_t scan, bool shift, bool ctrl, bool alt, bool caps) {
  const KEY_CAP& cap = KEY_CAPS[scan];
  if (IsLetter(cap.normal)) {
    if (alt) return Word(scan, 0);
    if (ctrl) return Word(scan, static_cast<uint8_t>(cap.normal - 'a' + 1));
    return Word(scan, static_cast<uint8_t>(shift != caps ? cap.shifted : cap.normal));
  }
  switch (scan) {
    case SCAN_ESC:
      return alt ? Word(scan, 0) : Word(scan, 27);
    case SCAN_BACKSPACE:
      return alt ? Word(scan, 0) : Word(scan, ctrl ? 0x7F : 8);
    case SCAN_TAB:
      return alt ? 0xA500 : ctrl ? 0x9400 : Word(scan, shift ? 0 : 9);
    case SCAN_ENTER:
      return alt ? Word(scan, 0) : Word(scan, ctrl ? 10 : 13);
    case SCAN_SPACE:
      return Word(scan, ' ');
    case SCAN_KEYPAD_STAR:
      return alt ? Word(scan, 0) : ctrl ? 0x9600 : Word(scan, '*');
    default:
      break;
  }
  if (alt) {
    // Alt with the top row gives its own codes 0x78 .. 0x83; with other punctuation, the scan
    // code alone.
    if (scan >= 0x02 && scan <= 0x0D) return Word(static_cast<uint8_t>(scan + 0x76), 0);
    return Word(scan, 0);
  }
  if (ctrl) {
    switch (scan) {
      case 0x03:
        return Word(scan, 0);  // Ctrl-2: NUL
      case 0x07:
        return Word(scan, 0x1E);  // Ctrl-6
      case 0x0C:
        return Word(scan, 0x1F);  // Ctrl--
      case 0x1A:
        return Word(scan, 0x1B);  // Ctrl-[
      case 0x1B:
        return Word(scan, 0x1D);  // Ctrl-]
      case 0x2B:
        return Word(scan, 0x1C);  // Ctrl-backslash
      default:
        return 0;
    }
  }
  return Word(scan, static_cast<uint8_t>(shift ? cap.shifted : cap.normal));
}

uint16_t KeypadWord(uint8_t scan, bool extended, bool shift, bool ctrl, bool alt, bool num) {
  const int16_t i = scan - SCAN_KEYPAD_FIRST;
  const char ch = KEYPAD_CHARS[i];
  if (ch == '-' || ch == '+') {
    // The grey - and + are the same in every mode.
    if (alt) return Word(scan, 0);
    if (ctrl) return Word(KEYPAD_CTRL[i], 0);
    return Word(scan, static_cast<uint8_t>(ch));
  }
  if (alt) return extended ? Word(static_cast<uint8_t>(scan + 0x50), 0) : 0;
  if (ctrl) return Word(KEYPAD_CTRL[i], 0);
  // Shift turns Num Lock around on the keypad; the grey keys never give digits.
  if (!extended && shift != num) return Word(scan, static_cast<uint8_t>(ch));
  if (ch == '5') return 0;  // keypad 5 means nothing without Num Lock
  return Word(scan, 0);
}

}  // namespace

bool KeyBufferPutStroke(uint16_t key, char32_t character) {
  HOST_KEYS& keys = Host().keys;
  if (keys.count >= KEY_BUFFER_SIZE || (key == 0 && character == 0)) return false;
  keys.ring[(keys.head + keys.count) % KEY_BUFFER_SIZE] = {key, character};
  ++keys.count;
  return true;
}

bool KeyBufferPut(uint16_t key) {
  return KeyBufferPutStroke(key, key & 0xFF);
}

bool KeyBufferPutChar(char32_t character) {
  if (character == 0 || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
    return false;
  // An ASCII character keeps the key word a US keyboard gives it, so that code reading key
  // words sees what it always saw; the others type with key word 0.
  const uint16_t key = character < 0x80 ? KeyWordForChar(char(character)) : 0;
  return KeyBufferPutStroke(key, character);
}

bool KeyBufferReady() {
  HOST_KEYS& keys = Host().keys;
  return keys.count > 0;
}

bool KeyBufferTake(uint16_t& key, char32_t& character) {
  HOST_KEYS& keys = Host().keys;
  if (keys.count == 0) return false;
  key = keys.ring[keys.head].key;
  character = keys.ring[keys.head].character;
  keys.head = static_cast<int16_t>((keys.head + 1) % KEY_BUFFER_SIZE);
  --keys.count;
  NoteHostInput(HOST_INPUT_KEY, 0, 0, key, character);
  return true;
}

uint16_t KeyBufferGet() {
  uint16_t key = 0;
  char32_t character = 0;
  KeyBufferTake(key, character);
  return key;
}

int16_t KeyBufferCount() {
  HOST_KEYS& keys = Host().keys;
  return keys.count;
}

void KeyBufferClear() {
  HOST_KEYS& keys = Host().keys;
  keys.head = 0;
  keys.count = 0;
}

uint16_t KeyShiftState() {
  HOST_KEYS& keys = Host().keys;
  return keys.shift_state;
}
void KeySetShiftState(uint16_t state) {
  HOST_KEYS& keys = Host().keys;
  keys.shift_state = state;
}

uint16_t KeyWordForChar(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  // Keys whose own character is a control character come before Ctrl with a letter.
  switch (c) {
    case 0:
      return 0;
    case 8:
      return KEY_BACKSPACE;
    case 9:
      return KEY_TAB;
    case 10:
      return Word(SCAN_ENTER, 10);  // Ctrl-Enter
    case 13:
      return KEY_ENTER;
    case 27:
      return KEY_ESC;
    case 0x7F:
      return Word(SCAN_BACKSPACE, 0x7F);  // Ctrl-Back space
    default:
      break;
  }
  if (c >= 0x80) return 0;
  for (uint8_t scan = 0; scan < KEY_CAP_COUNT; ++scan) {
    if (scan == SCAN_KEYPAD_STAR) continue;  // '*' is Shift-8 on the main block
    const KEY_CAP& cap = KEY_CAPS[scan];
    if (c == static_cast<unsigned char>(cap.normal) || c == static_cast<unsigned char>(cap.shifted))
      return Word(scan, c);
    if (c < 0x20 && IsLetter(cap.normal) && c == cap.normal - 'a' + 1) return Word(scan, c);
  }
  switch (c) {
    case 0x1B:
      return Word(0x1A, c);
    case 0x1C:
      return Word(0x2B, c);
    case 0x1D:
      return Word(0x1B, c);
    case 0x1E:
      return Word(0x07, c);
    case 0x1F:
      return Word(0x0C, c);
    default:
      return 0;
  }
}

uint16_t KeyWordForScan(uint8_t scan, bool extended, uint16_t state) {
  const bool shift = (state & (SHIFT_LEFT | SHIFT_RIGHT)) != 0;
  const bool ctrl = (state & SHIFT_CTRL) != 0;
  const bool alt = (state & SHIFT_ALT) != 0;
  const bool caps = (state & SHIFT_CAPS_LOCK) != 0;
  const bool num = (state & SHIFT_NUM_LOCK) != 0;
  if (scan >= SCAN_KEYPAD_FIRST && scan <= SCAN_KEYPAD_LAST)
    return KeypadWord(scan, extended, shift, ctrl, alt, num);
  if (scan >= SCAN_F1 && scan <= SCAN_F10) {
    const uint8_t add = alt ? 0x2D : ctrl ? 0x23 : shift ? 0x19 : 0;
    return Word(static_cast<uint8_t>(scan + add), 0);
  }
  if (scan == SCAN_F11 || scan == SCAN_F12) {
    const uint8_t base = scan == SCAN_F11 ? 0x85 : 0x86;
    const uint8_t add = alt ? 6 : ctrl ? 4 : shift ? 2 : 0;
    return Word(static_cast<uint8_t>(base + add), 0);
  }
  if (extended) {
    // Keypad Enter and keypad / read like their main-block keys except with Alt and Ctrl.
    if (scan == SCAN_ENTER) return alt ? 0xA600 : Word(scan, ctrl ? 10 : 13);
    if (scan == SCAN_SLASH) return alt ? 0xA400 : ctrl ? 0x9500 : Word(scan, '/');
    return 0;  // right Ctrl and Alt, Print Screen
  }
  if (scan >= KEY_CAP_COUNT) return 0;
  if (KEY_CAPS[scan].normal == 0 && scan != SCAN_TAB) return 0;  // shift keys and locks
  return MainBlockWord(scan, shift, ctrl, alt, caps);
}

}  // namespace qor

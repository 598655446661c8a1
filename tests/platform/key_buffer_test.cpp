/*
 * Checks the key buffer, a ring of KEY_BUFFER_SIZE key words that drops keys when full and gives 0
 * when empty, the shift-state word, and the translation of characters and scan codes into key
 * words. A key word holds the scan code in its high byte and the typed character in its low byte,
 * so 0x1E61 is scan 0x1E with 'a'; keys that type nothing have a zero low byte.
 */
#include "qor/platform/key_buffer.h"

#include <gtest/gtest.h>

#include "tests/support/qor_test.h"

using namespace qor;

namespace {

class KeyBuffer : public QOR_TEST {};

TEST_F(KeyBuffer, KeepsOrderDropsTheOverflowAndEmpties) {
  EXPECT_FALSE(KeyBufferReady());
  EXPECT_EQ(KeyBufferGet(), 0);
  // Start part-way round the ring so that the order has to survive the wrap.
  for (uint16_t k = 1; k <= 10; ++k) ASSERT_TRUE(KeyBufferPut(k));
  for (uint16_t k = 1; k <= 10; ++k) ASSERT_EQ(KeyBufferGet(), k);
  // Fills the ring exactly; each value differs, so a lost or reordered key shows.
  for (uint16_t k = 0; k < KEY_BUFFER_SIZE; ++k) EXPECT_TRUE(KeyBufferPut(0x1E61 + k));
  EXPECT_EQ(KeyBufferCount(), KEY_BUFFER_SIZE);
  EXPECT_FALSE(KeyBufferPut(KEY_ESC));  // a full buffer drops the key
  EXPECT_EQ(KeyBufferCount(), KEY_BUFFER_SIZE);
  // The key offered while full never appears; only the original words come back, in order.
  for (uint16_t k = 0; k < KEY_BUFFER_SIZE; ++k) EXPECT_EQ(KeyBufferGet(), 0x1E61 + k);
  EXPECT_FALSE(KeyBufferReady());
  EXPECT_EQ(KeyBufferGet(), 0);
  KeyBufferPut(KEY_ENTER);
  KeyBufferClear();
  EXPECT_EQ(KeyBufferCount(), 0);
  KeySetShiftState(SHIFT_LEFT | SHIFT_CAPS_LOCK);
  EXPECT_EQ(KeyShiftState(), SHIFT_LEFT | SHIFT_CAPS_LOCK);
}

TEST(KeyWords, ForCharactersOfAUsKeyboard) {
  struct Case {
    char ch;
    uint16_t want;
  };
  // Control characters carry the scan code of their letter, so 1 and 26 come from the A and Z
  // keys; NUL and bytes above 0x7F have no key and give 0.
  const Case cases[] = {
      {'a', 0x1E61},     {'A', 0x1E41},         {'q', 0x1071},   {'z', 0x2C7A},  {'1', 0x0231},
      {'!', 0x0221},     {'0', 0x0B30},         {')', 0x0B29},   {' ', 0x3920},  {'-', 0x0C2D},
      {'_', 0x0C5F},     {'=', 0x0D3D},         {'+', 0x0D2B},   {'*', 0x092A},  {'~', 0x297E},
      {'`', 0x2960},     {'"', 0x2822},         {'\'', 0x2827},  {'\\', 0x2B5C}, {'|', 0x2B7C},
      {'/', 0x352F},     {'?', 0x353F},         {'.', 0x342E},   {',', 0x332C},  {'{', 0x1A7B},
      {'\r', KEY_ENTER}, {'\b', KEY_BACKSPACE}, {'\t', KEY_TAB}, {27, KEY_ESC},  {'\n', 0x1C0A},
      {1, 0x1E01},       {26, 0x2C1A},          {0, 0},          {'\x80', 0},    {'\xE9', 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyWordForChar(c.ch), c.want)
        << "character " << int(static_cast<unsigned char>(c.ch));
}

TEST(KeyWords, ScanCodesGiveTheCharactersTheyType) {
  // Every printable character comes from its key with or without Shift.
  for (int c = 0x20; c < 0x7F; ++c) {
    const uint16_t word = KeyWordForChar(static_cast<char>(c));
    ASSERT_NE(word, 0) << char(c);
    // The low byte must be the character itself.
    EXPECT_EQ(word & 0xFF, c);
    const uint8_t scan = static_cast<uint8_t>(word >> 8);
    // Shifted characters are reached with the right Shift bit, so either the plain or the shifted
    // form of the key must give the same word.
    EXPECT_TRUE(KeyWordForScan(scan, false, 0) == word ||
                KeyWordForScan(scan, false, SHIFT_RIGHT) == word)
        << char(c);
  }
}

TEST(KeyWords, ShiftStatesAndSpecialKeys) {
  struct Case {
    uint8_t scan;
    bool extended;
    uint16_t state;
    uint16_t want;
  };
  // Caps Lock shifts letters only and Shift undoes it; Num Lock makes the keypad type digits,
  // Shift reverses Num Lock either way, and keys sent with the extended (E0) prefix ignore it.
  // Modifier keys alone and unknown scan codes give 0.
  const Case cases[] = {
      {0x1E, false, 0, 0x1E61},
      {0x1E, false, SHIFT_LEFT, 0x1E41},
      {0x1E, false, SHIFT_CAPS_LOCK, 0x1E41},
      {0x1E, false, SHIFT_CAPS_LOCK | SHIFT_RIGHT, 0x1E61},
      {0x02, false, SHIFT_CAPS_LOCK, 0x0231},  // Caps Lock leaves digits alone
      {0x1E, false, SHIFT_CTRL, 0x1E01},
      {0x1E, false, SHIFT_ALT | SHIFT_CTRL, 0x1E00},
      {0x02, false, SHIFT_ALT, 0x7800},
      {0x04, false, SHIFT_CTRL, 0},  // Ctrl-3 types nothing
      {0x03, false, SHIFT_CTRL, 0x0300},
      {0x01, false, 0, KEY_ESC},
      {0x0F, false, SHIFT_LEFT, 0x0F00},
      {0x0E, false, SHIFT_CTRL, 0x0E7F},
      {0x3B, false, 0, KEY_F1},
      {0x44, false, 0, 0x4400},
      {0x3B, false, SHIFT_LEFT, 0x5400},
      {0x44, false, SHIFT_CTRL, 0x6700},
      {0x58, false, SHIFT_ALT, 0x8C00},
      {0x48, false, SHIFT_NUM_LOCK, 0x4838},  // keypad 8
      {0x48, false, 0, KEY_UP},               // keypad 8 without Num Lock
      {0x48, false, SHIFT_NUM_LOCK | SHIFT_LEFT, KEY_UP},
      {0x52, false, SHIFT_LEFT, 0x5230},     // Shift turns Num Lock on
      {0x4C, false, 0, 0},                   // keypad 5 without Num Lock
      {0x48, true, SHIFT_NUM_LOCK, KEY_UP},  // the grey arrow
      {0x47, true, 0, KEY_HOME},
      {0x4F, true, 0, KEY_END},
      {0x53, true, 0, KEY_DELETE},
      {0x52, true, SHIFT_LEFT, KEY_INSERT},
      {0x47, true, SHIFT_CTRL, 0x7700},
      {0x4B, true, SHIFT_ALT, 0x9B00},
      {0x4A, false, 0, 0x4A2D},
      {0x1C, true, 0, KEY_ENTER},        // keypad Enter
      {0x35, true, SHIFT_LEFT, 0x352F},  // keypad /
      {0x2A, false, SHIFT_LEFT, 0},      // Shift alone
      {0x1D, true, SHIFT_CTRL, 0},       // right Ctrl alone
      {0x3A, false, SHIFT_CAPS_LOCK, 0},
      {0x7F, false, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyWordForScan(c.scan, c.extended, c.state), c.want)
        << std::hex << "scan " << int(c.scan) << (c.extended ? " (E0)" : "") << " state "
        << c.state;
  }
}

}  // namespace

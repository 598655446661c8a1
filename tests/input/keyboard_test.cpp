#include "qor/input/keyboard.h"

#include "tests/input/input_fixture.h"

using namespace qor;

using KeyboardTest = InputTest;

TEST_F(KeyboardTest, KeyWordBecomesItsThreeForms) {
  struct Case {
    uint16_t key;
    uint16_t shift;
    int16_t x, y, aux;
  };
  const Case cases[] = {
      {0x011B, 0, 0x0100, 27, 27},             // Esc
      {0x1071, 0, 0x1000, 'q', 'Q'},           // q: the character upper-cased in aux
      {0x1051, SHIFT_LEFT, 0x1000, 'Q', 'Q'},  // Q with shift
      {0x4700, 0, 0x4700, 0, 0},               // Home: an extended key has no character
      {0x0231, 0, 0x0200, '1', '1'},           // digits are left alone
      {0x1A7B, SHIFT_RIGHT, 0x1A00, '{', '{'},
  };
  auto* keyboard = new KEYBOARD(0);
  kernel->AddDevice(keyboard);
  for (const Case& c : cases) {
    KeySetShiftState(c.shift);
    ASSERT_TRUE(KeyBufferPut(c.key));
    const auto seen = Pass();
    ASSERT_EQ(seen.size(), 1u) << std::hex << c.key;
    const EVENT& e = seen[0];
    EXPECT_EQ(e.code, EV_KEY);
    EXPECT_EQ(e.source, keyboard);
    EXPECT_EQ(static_cast<uint16_t>(e.value), c.key);
    EXPECT_EQ(e.x, c.x) << std::hex << c.key;
    EXPECT_EQ(e.y, c.y) << std::hex << c.key;
    EXPECT_EQ(e.aux, c.aux) << std::hex << c.key;
    EXPECT_EQ(e.shift, c.shift);
  }
  EXPECT_EQ(kernel->quit, 0);
}

TEST_F(KeyboardTest, OneKeyPerPollTheRestWaitsInTheBuffer) {
  auto* keyboard = new KEYBOARD(0);
  kernel->AddDevice(keyboard);
  for (char c : std::string("abc")) KeyBufferPut(KeyWordForChar(c));
  EXPECT_EQ(keyboard->Poll(), POLL_ACTIVITY);
  EXPECT_EQ(KeyBufferCount(), 2);
  EXPECT_EQ(kernel->EventsWaiting(), 1);
  const auto all = Drain();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].y, 'a');
  EXPECT_EQ(all[2].y, 'c');
  EXPECT_EQ(keyboard->Poll(), POLL_NOTHING);
}

TEST_F(KeyboardTest, ExitKeyEndsTheRunAndIsStillPosted) {
  kernel->AddDevice(new KEYBOARD(KEY_ESC));
  KeyBufferPut(KeyWordForChar('x'));
  Pass();
  EXPECT_EQ(kernel->quit, 0);
  KeyBufferPut(KEY_ESC);
  const auto seen = Pass();
  EXPECT_EQ(kernel->quit, 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].value, static_cast<int16_t>(KEY_ESC));
}

TEST_F(KeyboardTest, RunLoopEndsOnEsc) {
  kernel->AddDevice(new KEYBOARD(KEY_ESC));
  KeyBufferPut(KeyWordForChar('a'));
  KeyBufferPut(KEY_ESC);
  EXPECT_EQ(kernel->Run(), 0);
  EXPECT_EQ(kernel->quit, 1);
  ASSERT_EQ(probe->seen.size(), 2u);
  EXPECT_EQ(probe->seen[1].value, static_cast<int16_t>(KEY_ESC));
}

// Keys wait in the buffer while the loop still has events to deal with (a full queue among them)
// and are taken in order once it has: none is lost, and the exit key still ends the run.
TEST_F(KeyboardTest, KeysWaitWhileTheLoopIsBusy) {
  auto* keyboard = new KEYBOARD(KEY_ESC);
  kernel->AddDevice(keyboard);
  FillQueue();
  KeyBufferPut(KeyWordForChar('a'));
  EXPECT_EQ(keyboard->Poll(), POLL_NOTHING);
  EXPECT_EQ(KeyBufferCount(), 1);
  KeyBufferPut(KEY_ESC);
  const auto all = Drain();
  EXPECT_EQ(kernel->quit, 1);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].y, 'a');
  EXPECT_EQ(all[1].value, static_cast<int16_t>(KEY_ESC));
}

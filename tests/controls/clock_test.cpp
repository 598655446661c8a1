#include "qor/controls/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qor/input/timer.h"
#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "qor/window/window.h"
#include "tests/support/qor_test.h"
#include "tests/support/recording_display.h"

using namespace qor;

namespace {

// Scheme 4 is the demonstration's clock face; 23 its hand scheme, whose fill (15) differs from
// the default scheme's (7).
SCHEME test_schemes[] = {{4, 15, 8, 7, 7, 0, 1}, {23, 4, 1, 15, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}};

class ClockTest : public QOR_TEST {
 protected:
  void SetUp() override {
    QOR_TEST::SetUp();
    // Wednesday 21 January 2026, 15:15:30.
    HostUseVirtualClock(15, 15, 30, 2026, 1, 21);
    kernel = new KERNEL(16, 32);
    kernel->schemes = test_schemes;
    display = new RECORDING_DISPLAY;
    kernel->SetDisplay(display);
    timer = new TIMER;
    kernel->AddDevice(timer);
  }
  void TearDown() override {
    delete kernel;
    QOR_TEST::TearDown();
  }

  // Opens a plain window at (0, 0, 200, 200) holding the clock.
  WINDOW* Open(CLOCK* clock) {
    WINDOW* window = new WINDOW(gRECT{0, 0, 200, 200});
    window->Add(clock);
    kernel->OpenWindow(window);
    return window;
  }
  // One pass of the loop, with the deferred queue's first event delivered at its end.
  void Pass() {
    kernel->quit = 0;
    kernel->Post(EV_QUIT, 0);
    kernel->Run();
    kernel->quit = 0;
  }
  std::vector<std::string> Lines(const char* name) {
    std::vector<std::string> lines;
    for (const auto& line : display->log) {
      if (line.rfind(name, 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  KERNEL* kernel = nullptr;
  RECORDING_DISPLAY* display = nullptr;
  TIMER* timer = nullptr;
};

TEST(ClockText, TimeFormats) {
  struct Case {
    uint8_t hour, minute, second;
    uint16_t style;
    const char* want;
  };
  const Case cases[] = {
      {0, 5, 0, CLOCK_AMPM, "12:05am"},
      {12, 5, 0, CLOCK_AMPM, "12:05pm"},
      {13, 5, 0, CLOCK_AMPM, " 1:05pm"},
      {11, 59, 0, CLOCK_AMPM, "11:59am"},
      {23, 59, 59, CLOCK_AMPM | CLOCK_SECONDS, "11:59:59pm"},
      {0, 0, 0, 0, " 0:00"},
      {12, 0, 0, 0, "12:00"},
      {9, 7, 3, CLOCK_SECONDS, " 9:07:03"},
  };
  for (const auto& c : cases) {
    char text[16];
    ClockTimeText({c.hour, c.minute, c.second, 0}, c.style, text, sizeof text);
    EXPECT_STREQ(text, c.want) << int(c.hour) << ":" << int(c.minute);
  }
}

TEST(ClockText, DateLinesTakeOrdinalSuffixes) {
  const char* want[32] = {nullptr,    "Jan 1st",  "Jan 2nd",  "Jan 3rd",  "Jan 4th",  "Jan 5th",
                          "Jan 6th",  "Jan 7th",  "Jan 8th",  "Jan 9th",  "Jan 10th", "Jan 11th",
                          "Jan 12th", "Jan 13th", "Jan 14th", "Jan 15th", "Jan 16th", "Jan 17th",
                          "Jan 18th", "Jan 19th", "Jan 20th", "Jan 21st", "Jan 22nd", "Jan 23rd",
                          "Jan 24th", "Jan 25th", "Jan 26th", "Jan 27th", "Jan 28th", "Jan 29th",
                          "Jan 30th", "Jan 31st"};
  for (int16_t day = 1; day <= 31; ++day) {
    char text[16];
    ClockDateText(1, day, text, sizeof text);
    EXPECT_STREQ(text, want[day]);
  }
  char text[16];
  ClockDateText(12, 2, text, sizeof text);
  EXPECT_STREQ(text, "Dec 2nd");
  ClockDateText(13, 2, text, sizeof text);
  EXPECT_STREQ(text, "");
  ClockDateText(1, 21, text, 6);  // too small a buffer: cut, never overrun
  EXPECT_STREQ(text, "Jan 2");
  EXPECT_STREQ(ClockWeekdayName(0), "Sunday");
  EXPECT_STREQ(ClockWeekdayName(6), "Saturday");
  EXPECT_EQ(ClockWeekdayName(7), nullptr);
}

TEST_F(ClockTest, DigitalFaceShowsTimeWeekdayAndDate) {
  HostUseVirtualClock(13, 5, 9, 2026, 1, 21);
  auto* clock = new CLOCK(gRECT{10, 10, 190, 110}, 4, 0, 0x0043, 0x1A40);
  Open(clock);
  // Date left of the time, weekday above month and day.
  EXPECT_EQ(clock->face, (gRECT{13, 13, 187, 107}));
  EXPECT_EQ(clock->time_area, (gRECT{100, 13, 187, 107}));
  EXPECT_EQ(clock->day_area, (gRECT{13, 13, 100, 60}));
  EXPECT_EQ(clock->date_area, (gRECT{13, 60, 100, 107}));
  // 7 characters at 8 pixels: (87 - 56) / 2 = 15 in, (94 - 8) / 2 = 43 down.
  EXPECT_EQ(clock->centre_x, 115);
  EXPECT_EQ(clock->centre_y, 56);
  EXPECT_EQ(Lines("DrawTextIn"),
            (std::vector<std::string>{"DrawTextIn  1:05pm", "DrawTextIn Wednesday",
                                      "DrawTextIn Jan 21st"}));
  EXPECT_STREQ(clock->DumpText(), " 1:05pm");
}

TEST_F(ClockTest, TimerHandshakeThroughTheDeferredQueue) {
  auto* clock = new CLOCK(gRECT{10, 10, 110, 110}, 4, 0, 0x0001, 0x1A40);  // digits, minutes
  Open(clock);
  EXPECT_EQ(clock->timer, nullptr);
  Pass();  // the query reaches the TIMER, whose reply adds the timer
  ASSERT_NE(clock->timer, nullptr);
  EXPECT_EQ(clock->timer->type, TIMER_MINUTE);
  EXPECT_EQ(clock->timer->target, clock);
  EXPECT_EQ(clock->timer->message.code, EV_CLOCK_TICK);
  EXPECT_EQ(timer->timers.Count(), 1);

  // A second attach asks again, but the clock keeps the one timer it has.
  EVENT attach;
  attach.code = EV_ATTACH;
  clock->HandleEvent(attach);
  Pass();
  EXPECT_EQ(timer->timers.Count(), 1);

  // Without seconds a tick shows the minute with its second at 0.
  display->Reset();
  HostAdvanceTicks(18 * 60);
  Pass();
  EXPECT_EQ(clock->current_time.minute, 16);
  EXPECT_EQ(clock->current_time.second, 0);
  EXPECT_EQ(Lines("DrawTextIn"), std::vector<std::string>{"DrawTextIn 15:16"});

  EVENT detach;
  detach.code = EV_DETACH;
  clock->HandleEvent(detach);
  EXPECT_EQ(clock->timer, nullptr);
  EXPECT_EQ(timer->timers.Count(), 0);
}

TEST_F(ClockTest, ClockClosedBeforeTheTimerAnswers) {
  WINDOW* window = Open(new CLOCK(gRECT{10, 10, 110, 110}, 4, 0, 0x0005, 0x1A40));
  kernel->CloseWindow(window);  // the query is still waiting in the deferred queue
  Pass();
  EXPECT_EQ(timer->timers.Count(), 0);
}

TEST_F(ClockTest, HandsAtAFixedTime) {
  auto* clock = new CLOCK(gRECT{10, 10, 110, 110}, 4, 23, 0, 0x0015, 0x1A40);
  Open(clock);
  // Face (13, 13, 107, 107): radius 46, marks from 40 to 44, minute hand 35, hour hand 25.
  EXPECT_EQ(clock->centre_x, 60);
  EXPECT_EQ(clock->centre_y, 60);
  EXPECT_EQ(clock->radius, 46);
  EXPECT_EQ(clock->tick_inner, 40);
  EXPECT_EQ(clock->tick_outer, 44);
  EXPECT_EQ(clock->minute_hand.to, 35);
  EXPECT_EQ(clock->hour_hand.to, 25);
  EXPECT_EQ(clock->second_hand.to, 44);
  std::vector<std::string> lines = Lines("DrawLineIn");
  // 60 minute dots, 12 hour marks, the two hands, the second hand.
  ASSERT_EQ(lines.size(), 60u + 12u + 3u);
  EXPECT_EQ(lines[0], "DrawLineIn 60,16,60,16");    // the dot at twelve
  EXPECT_EQ(lines[60], "DrawLineIn 60,20,60,16");   // the mark at twelve
  EXPECT_EQ(lines[63], "DrawLineIn 99,59,103,59");  // the mark at three
  // 15:15:30: minute hand at 90 degrees, hour hand at 97, second hand at 180.
  EXPECT_EQ(lines[72], "DrawLineIn 62,59,94,59");
  EXPECT_EQ(lines[73], "DrawLineIn 62,60,84,63");
  EXPECT_EQ(lines[74], "DrawLineIn 60,62,60,103");
  EXPECT_EQ(display->PixelAt(94, 59), 8);       // minute hand's tip
  EXPECT_EQ(display->PixelAt(84, 63), 0);       // hour hand's tip
  EXPECT_EQ(display->PixelAt(60, 90), 7 ^ 15);  // second hand, exclusive-or on the face's 7
  EXPECT_EQ(clock->second_drawn, 1);
}

TEST_F(ClockTest, SecondHandLeavesNoTrace) {
  auto* clock = new CLOCK(gRECT{10, 10, 110, 110}, 4, 23, 0, 0x0015, 0x1A40);
  Open(clock);
  Pass();
  ASSERT_NE(clock->timer, nullptr);
  EXPECT_EQ(clock->timer->type, TIMER_SECOND);
  EVENT hide;
  hide.code = EV_VISIBILITY_CHANGE;
  clock->HandleEvent(hide);  // removes the hand before the regions change
  EXPECT_EQ(clock->second_drawn, 0);
  const std::vector<uint8_t> without_hand = display->pixels;

  // Ticks move the hand: each removes the old one and draws the new one.
  for (int i = 0; i < 3; ++i) {
    HostAdvanceTicks(19);
    Pass();
  }
  EXPECT_EQ(clock->current_time.second, 33);
  EXPECT_NE(display->pixels, without_hand);
  clock->HandleEvent(hide);
  EXPECT_EQ(display->pixels, without_hand);
}

// A redraw is clipped to what was painted over; outside it the second hand already drawn stays.
// So the redraw draws the hand again onto its fresh dial, and the next tick removes the hand
// before drawing the new one: no half of an old hand is ever left behind.
TEST_F(ClockTest, RedrawPutsTheSecondHandBackForTheNextTickToMove) {
  auto* clock = new CLOCK(gRECT{10, 10, 110, 110}, 4, 23, 0, 0x0015, 0x1A40);
  Open(clock);
  Pass();
  display->Reset();
  EVENT redraw;
  redraw.code = EV_REDRAW;
  redraw.rect = clock->rect;
  clock->HandleEvent(redraw);
  EXPECT_EQ(clock->second_drawn, 1);
  EXPECT_EQ(Lines("DrawLineIn").size(), 60u + 12u + 2u + 1u);  // ticks, hands, second hand
  display->Reset();
  HostAdvanceTicks(19);
  Pass();
  // The minute did not change: the old second hand is removed, the new one drawn.
  EXPECT_EQ(Lines("DrawLineIn"),
            (std::vector<std::string>{"DrawLineIn 60,62,60,103", "DrawLineIn 59,62,55,103"}));
  EXPECT_EQ(clock->second_drawn, 1);
}

TEST_F(ClockTest, MovingRemovesTheSecondHandAndMovesTheDial) {
  auto* clock = new CLOCK(gRECT{10, 10, 110, 110}, 4, 23, 0, 0x0015, 0x1A40);
  Open(clock);
  display->Reset();
  EVENT move;
  move.code = EV_MOVE_BY;
  move.x = 20;
  move.y = -5;
  clock->HandleEvent(move);
  EXPECT_EQ(Lines("DrawLineIn"), std::vector<std::string>{"DrawLineIn 60,62,60,103"});
  EXPECT_EQ(clock->second_drawn, 0);
  EXPECT_EQ(clock->centre_x, 80);
  EXPECT_EQ(clock->centre_y, 55);
  EXPECT_EQ(clock->time_area, (gRECT{33, 8, 127, 102}));
  EXPECT_EQ(clock->face, (gRECT{33, 8, 127, 102}));
}

TEST_F(ClockTest, SmallDialHasNoMinuteDots) {
  // Face 60 wide: radius 29.
  auto* clock = new CLOCK(gRECT{10, 10, 76, 76}, 4, 0, 0x0011, 0x1A40);
  Open(clock);
  EXPECT_EQ(clock->radius, 29);
  EXPECT_EQ(Lines("DrawLineIn").size(), 12u + 2u);
}

TEST_F(ClockTest, DateBelowAnAnalogDial) {
  auto* clock = new CLOCK(gRECT{10, 10, 110, 150}, 4, 23, 0, 0x0213, 0x1A40);
  Open(clock);
  // Face (13, 13, 107, 147): the date takes 3.5 lines of 8 pixels at the bottom.
  EXPECT_EQ(clock->time_area, (gRECT{13, 13, 107, 119}));
  EXPECT_EQ(clock->day_area, (gRECT{13, 119, 107, 133}));
  EXPECT_EQ(clock->date_area, (gRECT{13, 133, 107, 147}));
  EXPECT_EQ(clock->DumpText(), nullptr);
  EXPECT_EQ(Lines("DrawTextIn"),
            (std::vector<std::string>{"DrawTextIn Wednesday", "DrawTextIn Jan 21st"}));
}

}  // namespace

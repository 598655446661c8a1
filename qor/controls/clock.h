#pragma once
// CLOCK: a button whose face shows the time, as an analog dial or as digits, and optionally the
// date (the weekday on one line, month and day on the next).
//
// The clock asks the TIMER device for a timer when it is attached and then ticks once a second
// (with seconds) or once a minute. A tick repaints only what changed: the second hand is drawn in
// exclusive-or, so drawing it again removes it; the minute and hour hands are painted over in the
// dial's white before the new ones are drawn.

#include <cstdint>

#include "qor/controls/selector.h"
#include "qor/input/timer.h"

namespace qor {

// Clock style bits (`clock_style`); other bits have no effect.
constexpr uint16_t CLOCK_TIME = 0x0001;        // show the time
constexpr uint16_t CLOCK_DATE = 0x0002;        // show the date
constexpr uint16_t CLOCK_SECONDS = 0x0004;     // second hand or ":ss"; tick every second
constexpr uint16_t CLOCK_ANALOG = 0x0010;      // dial with hands instead of digits
constexpr uint16_t CLOCK_AMPM = 0x0040;        // 12-hour digits followed by "am" or "pm"
constexpr uint16_t CLOCK_DATE_BELOW = 0x0200;  // date under the time instead of left of it

struct CLOCK_HMS {
  uint8_t hour, minute, second, hundredths;
  bool operator==(const CLOCK_HMS&) const = default;
};

struct CLOCK_DAY {
  uint8_t day, month;
  int16_t year;
  uint8_t weekday;  // 0 = Sunday
  bool operator==(const CLOCK_DAY&) const = default;
};

// A radius pair: a hand or mark runs from `from` to `to` pixels off the centre.
struct CLOCK_RADII {
  int16_t from, to;
};

class CLOCK : public BUTTON {
 public:
  CLOCK(const gRECT& rect, uint16_t scheme_id, uint16_t hand_scheme_id, int16_t font,
        uint16_t clock_style, uint16_t style);
  // The second hand takes the kernel's default scheme.
  CLOCK(const gRECT& rect, uint16_t scheme_id, int16_t font, uint16_t clock_style, uint16_t style);
  // A clock deleted without being detached still gives back its timer.
  ~CLOCK() override;
  CLOCK(const CLOCK&) = delete;
  CLOCK& operator=(const CLOCK&) = delete;

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  virtual void UpdateTime();
  // Angle in degrees clockwise from twelve o'clock; the display's aspect scales the vertical.
  virtual void DrawRadial(int16_t angle, int16_t r_from, int16_t r_to, int16_t colour);

  const char* ClassName() const override { return "CLOCK"; }
  // The digits last drawn ("12:05pm"); none for a dial.
  const char* DumpText() const override;

  SCHEME* hand_scheme;  // its fill colour is the second hand's exclusive-or colour
  int16_t centre_x = 0, centre_y = 0;
  gRECT time_area{0, 0, 0, 0};
  gRECT date_area{0, 0, 0, 0};
  gRECT day_area{0, 0, 0, 0};
  int16_t radius = 0;
  int16_t tick_inner = 0, tick_outer = 0;
  CLOCK_RADII hour_hand{3, 3};
  CLOCK_RADII minute_hand{3, 3};
  CLOCK_RADII second_hand{3, 3};
  CLOCK_HMS current_time{};
  CLOCK_HMS shown_time{};
  CLOCK_DAY today{};
  CLOCK_DAY shown_date{};
  TIMER_BLOCK* timer = nullptr;
  int16_t time_drawn = 0;
  int16_t second_drawn = 0;
  int16_t seconds_enabled = 1;
  int16_t font;
  uint16_t clock_style;

  // The digits last drawn, for the dump; and the number that finds the clock again when the
  // timer answers its query.
  char shown_text[16] = "";
  uint32_t serial;

 private:
  void Layout();
  void ReadTime();
  void ReadDate();
  bool ShowsSecondHand() const;
  // Draws the second hand at a second in exclusive-or: a second call removes it.
  void XorSecondHand(uint8_t second);
  // The dial with its marks and the hour and minute hands of current_time.
  void DrawDial();
  // DrawDial clipped to the parts of the window that show.
  void RepaintDial();
  void DrawDigits();
  void DrawDate();
  void DrawCentred(const gRECT& area, const char* text);
};

// The weekday's and month's names; null outside 0..6 and 1..12.
const char* ClockWeekdayName(int16_t weekday);
const char* ClockMonthName(int16_t month);
// The date line "Jan 21st" into dest (at least 16 characters); "" for a month outside 1..12.
void ClockDateText(int16_t month, int16_t day, char* dest, int16_t dest_size);
// The time "12:05pm" as the digital face shows it, into dest (at least 16 characters).
void ClockTimeText(const CLOCK_HMS& time, uint16_t clock_style, char* dest, int16_t dest_size);

}  // namespace qor

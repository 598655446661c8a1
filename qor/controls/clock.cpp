#include "qor/controls/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "qor/window/window.h"

namespace qor {

namespace {

const char* const MONTH_NAMES[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const WEEKDAY_NAMES[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

// The areas are absolute, so all four edges move, even off the screen's left or top.
gRECT Moved(const gRECT& r, int16_t dx, int16_t dy) {
  return {int16_t(r.left + dx), int16_t(r.top + dy), int16_t(r.right + dx), int16_t(r.bottom + dy)};
}

// The TIMER answers a query through the deferred queue, by which time the clock's window may have
// closed and deleted the clock. Queries therefore name this relay, which lives as long as the
// program, as their asker; it hands the answer on only to a clock that still exists.
std::vector<CLOCK*>& LiveClocks() {
  static std::vector<CLOCK*> clocks;
  return clocks;
}

class CLOCK_RELAY : public EVENT_OBJECT {
 public:
  int16_t HandleEvent(EVENT& event) override {
    if (event.code != EV_TIMER_REPLY) return 1;
    const uint32_t serial = uint32_t(uint16_t(event.x)) | (uint32_t(uint16_t(event.y)) << 16);
    for (CLOCK* clock : LiveClocks()) {
      if (clock->serial == serial) return clock->HandleEvent(event);
    }
    return 1;
  }
};

CLOCK_RELAY clock_relay;
uint32_t next_serial = 1;

}  // namespace

const char* ClockWeekdayName(int16_t weekday) {
  return weekday >= 0 && weekday <= 6 ? WEEKDAY_NAMES[weekday] : nullptr;
}

const char* ClockMonthName(int16_t month) {
  return month >= 1 && month <= 12 ? MONTH_NAMES[month - 1] : nullptr;
}

void ClockDateText(int16_t month, int16_t day, char* dest, int16_t dest_size) {
  if (!dest || dest_size <= 0) return;
  const char* name = ClockMonthName(month);
  if (!name) {
    dest[0] = '\0';
    return;
  }
  int length = snprintf(dest, size_t(dest_size), "%s %d", name, day);
  if (length < 0 || length >= dest_size) return;
  // The suffix follows the last digit, except that 11, 12 and 13 take "th".
  const char c = dest[length - 1];
  const char* suffix = "th";
  if (!(c == '0' || c > '3' || day == 11 || day == 12 || day == 13)) {
    suffix = c == '1' ? "st" : c == '2' ? "nd" : "rd";
  }
  snprintf(dest + length, size_t(dest_size - length), "%s", suffix);
}

void ClockTimeText(const CLOCK_HMS& time, uint16_t clock_style, char* dest, int16_t dest_size) {
  if (!dest || dest_size <= 0) return;
  int hour = time.hour;
  if (clock_style & CLOCK_AMPM) {
    if (hour > 12) hour -= 12;
    if (hour == 0) hour = 12;
  }
  int length = snprintf(dest, size_t(dest_size), "%2d:%02d", hour, int(time.minute));
  if (length < 0 || length >= dest_size) return;
  if (clock_style & CLOCK_SECONDS) {
    length += snprintf(dest + length, size_t(dest_size - length), ":%02d", int(time.second));
    if (length >= dest_size) return;
  }
  if (clock_style & CLOCK_AMPM) {
    snprintf(dest + length, size_t(dest_size - length), "%s", time.hour < 12 ? "am" : "pm");
  }
}

CLOCK::CLOCK(const gRECT& rect, uint16_t scheme_id, uint16_t hand_scheme_id, int16_t font,
             uint16_t clock_style, uint16_t style)
    : BUTTON(rect, scheme_id, style, 0, 0),
      hand_scheme(the_kernel ? the_kernel->GetScheme(hand_scheme_id) : nullptr),
      font(font),
      clock_style(clock_style),
      serial(next_serial++) {
  type_id = ID_CLOCK;
  // Without a place in the list the clock only misses its ticks.
  try {
    LiveClocks().push_back(this);
  } catch (...) {
  }
}

CLOCK::CLOCK(const gRECT& rect, uint16_t scheme_id, int16_t font, uint16_t clock_style,
             uint16_t style)
    : CLOCK(rect, scheme_id, 0, font, clock_style, style) {}

CLOCK::~CLOCK() {
  if (timer && timer->owner) timer->owner->RemoveTimer(timer);
  timer = nullptr;
  auto& clocks = LiveClocks();
  clocks.erase(std::remove(clocks.begin(), clocks.end(), this), clocks.end());
}

const char* CLOCK::DumpText() const {
  return (clock_style & CLOCK_TIME) && !(clock_style & CLOCK_ANALOG) ? shown_text : nullptr;
}

bool CLOCK::ShowsSecondHand() const {
  const uint16_t all = CLOCK_TIME | CLOCK_ANALOG | CLOCK_SECONDS;
  return (clock_style & all) == all;
}

void CLOCK::ReadTime() {
  const WALL_TIME now = HostTime();
  current_time = {uint8_t(now.hour), uint8_t(now.minute), uint8_t(now.second),
                  uint8_t(now.hundredths)};
}

void CLOCK::ReadDate() {
  const WALL_TIME now = HostTime();
  today = {uint8_t(now.day), uint8_t(now.month), now.year, uint8_t(now.weekday)};
}

int16_t CLOCK::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
    case EV_SET_RECT: {
      if (event.code == EV_ATTACH && the_kernel) {
        EVENT query;
        query.target_id = ID_TIMER;
        query.code = EV_TIMER_QUERY;
        query.source = &clock_relay;
        query.x = int16_t(serial & 0xFFFF);
        query.y = int16_t(serial >> 16);
        the_kernel->PostDeferred(query);
      }
      BUTTON::HandleEvent(event);
      Layout();
      ReadTime();
      ReadDate();
      shown_time = current_time;
      shown_date = today;
      return 1;
    }
    case EV_TIMER_REPLY: {
      if (timer) return 1;
      TIMER* device = dynamic_cast<TIMER*>(event.source);
      if (!device) return 1;
      event.code = EV_CLOCK_TICK;
      event.target_id = 0;
      timer = device->AddTimer((clock_style & CLOCK_SECONDS) ? TIMER_SECOND : TIMER_MINUTE, this,
                               &event, 0, -1, TIMER_DIRECT);
      return 1;
    }
    case EV_CLOCK_TICK:
      UpdateTime();
      return 1;
    case EV_REDRAW:
      // The repaint is clipped to the area that was painted over. Draw removes no hand (it
      // starts with second_drawn 0); a hand that was on the screen is put back inside the area
      // onto the fresh dial, while outside it the hand already drawn stays. The screen then shows
      // one whole hand, as second_drawn says, and the next tick removes it whole. A hand that was
      // off (taken away before a move or a change of visibility) stays off until the next tick.
      seconds_enabled = second_drawn;
      Draw();
      seconds_enabled = 1;
      return 1;
    case EV_MOVE_BY:
    case EV_PARENT_MOVED:
    case EV_VISIBILITY_CHANGE:
      if (second_drawn && ShowsSecondHand()) {
        XorSecondHand(shown_time.second);
        second_drawn = 0;
      }
      if (event.code == EV_VISIBILITY_CHANGE) return 1;
      BUTTON::HandleEvent(event);
      time_area = Moved(time_area, event.x, event.y);
      date_area = Moved(date_area, event.x, event.y);
      day_area = Moved(day_area, event.x, event.y);
      centre_x = int16_t(centre_x + event.x);
      centre_y = int16_t(centre_y + event.y);
      return 1;
    case EV_DETACH:
      if (timer) {
        if (timer->owner) timer->owner->RemoveTimer(timer);
        timer = nullptr;
      }
      return BUTTON::HandleEvent(event);
    default:
      return BUTTON::HandleEvent(event);
  }
}

void CLOCK::Layout() {
  const int16_t W = the_display ? the_display->FontWidth(font) : 8;
  const int16_t H = the_display ? the_display->FontHeight(font) : 8;
  const bool analog = clock_style & CLOCK_ANALOG;
  time_area = face;
  date_area = face;
  if ((clock_style & CLOCK_TIME) && (clock_style & CLOCK_DATE)) {
    if (clock_style & CLOCK_DATE_BELOW) {
      const int16_t split =
          analog ? int16_t(face.bottom - (3 * H + H / 2)) : int16_t(face.top + face.Height() / 3);
      time_area.bottom = split;
      date_area.top = split;
    } else {
      // Date on the left, time on the right.
      const int16_t split =
          analog ? int16_t(face.left + 10 * W) : int16_t(face.left + face.Width() / 2);
      date_area.right = split;
      time_area.left = split;
    }
  }
  if (clock_style & CLOCK_TIME) {
    if (analog) {
      const int16_t cx = int16_t(time_area.Width() / 2), cy = int16_t(time_area.Height() / 2);
      radius = int16_t(std::min(cx, cy) - 1);
      tick_outer = int16_t(radius - 2);
      tick_inner = int16_t(tick_outer - radius / 10);
      minute_hand = {3, int16_t(tick_inner - radius / 8)};
      hour_hand = {3, int16_t((radius / 8) * 5)};
      second_hand = {3, tick_outer};
      centre_x = int16_t(cx + time_area.left);
      centre_y = int16_t(cy + time_area.top);
    } else {
      int16_t digits = (clock_style & CLOCK_SECONDS) ? 8 : 5;
      if (clock_style & CLOCK_AMPM) digits = int16_t(digits + 2);
      const int16_t tw = int16_t(H * digits);
      centre_x = int16_t(time_area.left + (time_area.Width() - tw) / 2);
      centre_y = int16_t(time_area.top + (time_area.Height() - H) / 2);
    }
  }
  if (clock_style & CLOCK_DATE) {
    // Weekday above, month and day below.
    day_area = date_area;
    const int16_t split = int16_t(date_area.top + date_area.Height() / 2);
    day_area.bottom = split;
    date_area.top = split;
  }
}

void CLOCK::Draw() {
  BUTTON::Draw();
  time_drawn = 0;
  second_drawn = 0;
  UpdateTime();
}

void CLOCK::DrawDial() {
  const gPOINT centre{centre_x, centre_y};
  the_display->SetPen(PATTERN_SOLID, 15, 0, nullptr);
  the_display->FillEllipse(centre, radius, radius, nullptr);
  the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
  the_display->FrameEllipse(centre, radius, radius, 0);
  the_display->SetPen(PATTERN_SOLID, 0, 0, nullptr);
  the_display->FillEllipse(centre, 2, 2, nullptr);
  if (radius > 30) {
    for (int16_t a = 0; a < 360; a = int16_t(a + 6)) DrawRadial(a, tick_outer, tick_outer, 0);
  }
  for (int16_t a = 0; a < 360; a = int16_t(a + 30)) DrawRadial(a, tick_inner, tick_outer, 0);
  auto h12 = [](uint8_t h) { return int16_t(h < 12 ? h : h - 12); };
  const CLOCK_HMS& t = current_time;
  the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
  DrawRadial(int16_t(t.minute * 6), minute_hand.from, minute_hand.to, 8);
  the_display->SetLineStyle(LINE_SOLID, LINE_THICK, -1);
  DrawRadial(int16_t(h12(t.hour) * 30 + t.minute / 2), hour_hand.from, hour_hand.to, 0);
  the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
}

// Hands painted over in the dial's white would take with them whatever they crossed (the centre,
// the marks, the other hand); so the dial is drawn whole each minute, in the parts of the window
// that show (or inside the clip of a repaint under way).
void CLOCK::RepaintDial() {
  if (the_display->clip_active || !window) {
    DrawDial();
    return;
  }
  const gRECT dial{int16_t(centre_x - radius - 1), int16_t(centre_y - radius - 1),
                   int16_t(centre_x + radius + 2), int16_t(centre_y + radius + 2)};
  K_DLLIST<gRECT>& regions = window->regions;
  for (int16_t n = regions.First(); n; n = regions.Next()) {
    const gRECT part = gRECT::Intersect(regions.Current(), dial);
    if (part.Width() <= 0 || part.Height() <= 0) continue;
    if (!the_display->PushClipIntersect(part)) continue;
    DrawDial();
    the_display->PopClip();
  }
}

void CLOCK::XorSecondHand(uint8_t second) {
  // One colour draws and removes the hand, so that the removal leaves no trace.
  const int16_t colour = hand_scheme ? int16_t(hand_scheme->fill) : 7;
  the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
  the_display->SetRasterOp(RASTER_XOR);
  DrawRadial(int16_t(second * 6), second_hand.from, second_hand.to, colour);
  the_display->SetRasterOp(RASTER_REPLACE);
}

void CLOCK::UpdateTime() {
  if (clock_style & CLOCK_TIME) {
    if (time_drawn) {
      ReadTime();
      current_time.hundredths = 0;
      if (!(clock_style & CLOCK_SECONDS)) current_time.second = 0;
    }
    if (!(current_time == shown_time) || !time_drawn) {
      if (clock_style & CLOCK_ANALOG) {
        const CLOCK_HMS& S = shown_time;
        const CLOCK_HMS& N = current_time;
        if (seconds_enabled && second_drawn && (clock_style & CLOCK_SECONDS)) {
          XorSecondHand(S.second);
        }
        if (N.minute != S.minute || N.hour != S.hour || !time_drawn) RepaintDial();
        if (seconds_enabled && (clock_style & CLOCK_SECONDS)) {
          XorSecondHand(N.second);
          second_drawn = 1;
        }
      } else {
        DrawDigits();
      }
      shown_time = current_time;
    }
  }
  if (clock_style & CLOCK_DATE) {
    ReadDate();
    if (!(today == shown_date) || !time_drawn) DrawDate();
    shown_date = today;
  }
  time_drawn = 1;
}

void CLOCK::DrawDigits() {
  the_display->FillRectIn(window, time_area, scheme);
  ClockTimeText(current_time, clock_style, shown_text, int16_t(sizeof shown_text));
  the_display->SetColor(int16_t(scheme ? scheme->text : 0));
  the_display->DrawTextIn(window, centre_x, centre_y, shown_text, font, -1);
}

void CLOCK::DrawCentred(const gRECT& area, const char* text) {
  const int16_t x = int16_t(area.left + (area.Width() - the_display->TextWidth(text, -1)) / 2);
  const int16_t y = int16_t(area.top + (area.Height() - the_display->TextHeight(text)) / 2);
  the_display->DrawTextIn(window, x, y, text, font, -1);
}

void CLOCK::DrawDate() {
  the_display->FillRectIn(window, date_area, scheme);
  the_display->FillRectIn(window, day_area, scheme);
  the_display->SetColor(int16_t(scheme ? scheme->text : 0));
  // Measure in the clock's own font, whatever font was selected last.
  the_display->SetFont(font);
  const char* weekday = ClockWeekdayName(today.weekday);
  if (weekday) DrawCentred(day_area, weekday);
  char text[16];
  ClockDateText(today.month, today.day, text, int16_t(sizeof text));
  DrawCentred(date_area, text);
}

void CLOCK::DrawRadial(int16_t angle, int16_t r_from, int16_t r_to, int16_t colour) {
  const double a = angle * 0.01745329;
  const double aspect = the_display->aspect;
  auto x_at = [&](int16_t r) { return int16_t(centre_x + int16_t(std::floor(r * std::sin(a)))); };
  auto y_at = [&](int16_t r) {
    return int16_t(centre_y + int16_t(std::floor(-aspect * r * std::cos(a))));
  };
  const int16_t x1 = r_from ? x_at(r_from) : centre_x;
  const int16_t y1 = r_from ? y_at(r_from) : centre_y;
  the_display->DrawLineIn(window, x1, y1, x_at(r_to), y_at(r_to), colour);
}

}  // namespace qor

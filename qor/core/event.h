#pragma once
// EVENT: the one fixed-size record every part of the library talks through, with the complete
// code vocabulary, routing ids, type ids and pointer results.

#include <cstdint>

#include "qor/core/rect.h"

namespace qor {

class EVENT_OBJECT;
class WINDOW;

struct EVENT {
  uint16_t target_id = 0;
  EVENT_OBJECT* source = nullptr;
  uint16_t code = 0;
  int16_t value = 0;
  gRECT rect{0, 0, 0, 0};
  int16_t x = 0;
  int16_t y = 0;
  int16_t aux = 0;
  int16_t shift = 0;
  WINDOW* window = nullptr;
  char32_t character = 0;  // EV_KEY: the Unicode character the stroke types, 0 for none
};

// A button's command event: `aux` is 1 when the button is pressed and 0 when it is released. A
// window acts on one of the two (most on the press), never on both.
constexpr bool IsCommandPress(const EVENT& event) {
  return event.aux != 0;
}
constexpr bool IsCommandRelease(const EVENT& event) {
  return event.aux == 0;
}

// Event codes and routing ids from 1 to 63999 are free for applications (their commands, their
// own devices and windows); the library's own start at 64000. A command that nobody handles
// reaches the top window's HandleEvent, then is dropped.
constexpr uint16_t FIRST_APP_EVENT_CODE = 1;
constexpr uint16_t LAST_APP_EVENT_CODE = 63999;
constexpr uint16_t FIRST_LIBRARY_CODE = 64000;

// Whether a code is one of the program's own: a handler that takes a range of its codes checks
// with this, so that the library's events (64000 and up) go on to the base class.
constexpr bool IsAppEventCode(uint16_t code) {
  return code >= FIRST_APP_EVENT_CODE && code <= LAST_APP_EVENT_CODE;
}

// Routing ids (`target_id`, equal to the addressed object's `id`).
constexpr uint16_t ID_KERNEL = 64000;
constexpr uint16_t ID_KEYBOARD = 64101;
constexpr uint16_t ID_MOUSE = 64102;
constexpr uint16_t ID_ELODEV = 64103;
constexpr uint16_t ID_TIMER = 64104;
constexpr uint16_t ID_SCREEN_SAVER = 64105;

// Type ids (`type_id`). TIMER and SCREEN_SAVER carry each other's number.
constexpr uint16_t ID_WINDOW_OBJECT = 64200;
constexpr uint16_t ID_GROUP = 64201;
constexpr uint16_t ID_CANVAS = 64212;
constexpr uint16_t ID_TITLE_BAR = 64221;
constexpr uint16_t ID_HELP_BAR = 64222;
constexpr uint16_t ID_SELECTOR = 64231;
constexpr uint16_t ID_COMBO_BUTTON = 64233;
constexpr uint16_t ID_SCROLL_BAR_V = 64241;
constexpr uint16_t ID_SCROLL_BAR_H = 64242;
constexpr uint16_t ID_LABEL = 64251;
constexpr uint16_t ID_FIELD = 64252;
constexpr uint16_t ID_FIELD_INT = 64253;
constexpr uint16_t ID_FIELD_LONG = 64254;
constexpr uint16_t ID_FIELD_DOUBLE = 64255;
constexpr uint16_t ID_CLOCK = 64261;
constexpr uint16_t ID_VLIST = 64271;

// Event codes.
constexpr uint16_t EV_ATTACH = 64000;
constexpr uint16_t EV_SET_RECT = 64001;
constexpr uint16_t EV_DRAW = 64002;
constexpr uint16_t EV_REDRAW = 64003;
constexpr uint16_t EV_SCHEME_CHANGED = 64004;
constexpr uint16_t EV_DRAG_WINDOW = 64010;
constexpr uint16_t EV_MOVE_BY = 64011;
constexpr uint16_t EV_PARENT_MOVED = 64013;
constexpr uint16_t EV_CLOSE_TOP = 64014;
constexpr uint16_t EV_CLOSE_ALL = 64015;
constexpr uint16_t EV_CLOSE_TO_DEPTH = 64016;
constexpr uint16_t EV_OPEN_WINDOW = 64017;
constexpr uint16_t EV_REPLACE_WINDOW = 64018;
constexpr uint16_t EV_CLOSE_WINDOW = 64019;
constexpr uint16_t EV_ACTIVATE = 64030;
constexpr uint16_t EV_DEACTIVATE = 64031;
constexpr uint16_t EV_FOCUS = 64032;
constexpr uint16_t EV_UNFOCUS = 64033;
constexpr uint16_t EV_POINTER_ENTER = 64034;
constexpr uint16_t EV_POINTER_LEAVE = 64035;
constexpr uint16_t EV_DETACH = 64036;
constexpr uint16_t EV_VISIBILITY_CHANGE = 64037;
constexpr uint16_t EV_SCROLL_V = 64051;
constexpr uint16_t EV_RANGE_V = 64053;
constexpr uint16_t EV_RANGE_V_DRAW = 64054;
constexpr uint16_t EV_SCROLL_HOME = 64055;
constexpr uint16_t EV_SCROLL_END = 64056;
constexpr uint16_t EV_SCROLL_H = 64061;
constexpr uint16_t EV_RANGE_H = 64063;
constexpr uint16_t EV_RANGE_H_DRAW = 64064;
constexpr uint16_t EV_BLINK = 64091;
constexpr uint16_t EV_TIMER_QUERY = 64093;
constexpr uint16_t EV_QUIT = 64099;
constexpr uint16_t EV_KEY = 64101;
constexpr uint16_t EV_POINTER_BUTTON = 64111;
constexpr uint16_t EV_POINTER_MOVE = 64112;
constexpr uint16_t EV_POINTER_HOLD = 64113;
constexpr uint16_t EV_POINTER_SUSPEND = 64114;
constexpr uint16_t EV_POINTER_RESUME = 64115;
constexpr uint16_t EV_POINTER_QUERY = 64116;
constexpr uint16_t EV_TIMER_REPLY = 64121;
constexpr uint16_t EV_TIMER_ADD = 64122;
constexpr uint16_t EV_TIMER_REMOVE = 64123;
constexpr uint16_t EV_CLOCK_TICK = 64131;
constexpr uint16_t EV_SAVER_STEP = 64132;
constexpr uint16_t EV_SAVER_START = 64133;
constexpr uint16_t EV_SAVER_STOP = 64134;
constexpr uint16_t EV_ITEM_SELECTED = 64203;
constexpr uint16_t EV_FLAGS_CHANGED = 64205;
constexpr uint16_t EV_FILE_PICKED = 64206;
constexpr uint16_t EV_DIR_PICKED = 64207;
constexpr uint16_t EV_DIR_OPENED = 64208;
constexpr uint16_t EV_DRIVE_CHOSEN = 64209;
constexpr uint16_t EV_DRIVE_BUTTON = 64210;
constexpr uint16_t EV_SET_FLAGS_WORD = 64211;

// Results of HandleEvent for pointer events.
constexpr int16_t PR_IGNORED = 0;
constexpr int16_t PR_HANDLED = 1;
constexpr int16_t PR_GRAB = 2;
constexpr int16_t PR_TRACK = 3;
constexpr int16_t PR_FOCUS = 4;

// The bit every object's owner reads: delete it when removing it or when destroyed.
constexpr uint16_t OF_AUTO_DELETE = 0x1000;

}  // namespace qor

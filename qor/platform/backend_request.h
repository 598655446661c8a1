#pragma once
// What an output backend needs to know when it starts: the panel, the window, the clock, and how
// the program uses the pointer. The application fills it from its command line.

#include <cstdint>
#include <string>

namespace qor {

// The most window pixels per screen pixel (-scale=N).
constexpr int16_t KIT_MAX_SCALE = 16;

// The time and date a preset clock starts at when a headless run is given neither.
constexpr int16_t KIT_DEFAULT_HOUR = 12, KIT_DEFAULT_MINUTE = 0, KIT_DEFAULT_SECOND = 0;
constexpr int16_t KIT_DEFAULT_YEAR = 2026, KIT_DEFAULT_MONTH = 1, KIT_DEFAULT_DAY = 1;

struct BACKEND_REQUEST {
  int16_t width = 640, height = 480;  // the panel's size (turned with `rotation`)
  int16_t scale = 0;                  // window pixels per screen pixel; 0: the largest that fits
  bool fullscreen = false;
  bool kiosk = false;    // full screen, touch as pointer, KMS/DRM without a display server
  int16_t rotation = 0;  // the panel shows the screen turned clockwise: 0, 90, 180 or 270
  // The clock: a headless run starts the virtual clock here; a window runs from here when
  // either is set, on the machine's clock otherwise.
  bool time_set = false;
  int16_t hour = KIT_DEFAULT_HOUR, minute = KIT_DEFAULT_MINUTE, second = KIT_DEFAULT_SECOND;
  bool date_set = false;
  int16_t year = KIT_DEFAULT_YEAR, month = KIT_DEFAULT_MONTH, day = KIT_DEFAULT_DAY;
  // The touch screen is the pointer device (MOUSE=ELO), so the window's left mouse button
  // touches the screen.
  bool mouse_is_touch = false;
  std::string title = "QOR";  // the window's title
};

}  // namespace qor

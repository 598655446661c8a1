#pragma once
// The program's command line: the switches every QOR program understands, read into the
// application's own options.

#include <cstdint>
#include <string>
#include <vector>

#include "qor/kit/driver.h"
#include "qor/platform/backend_request.h"

namespace qor {

// Limits of the switches' values.
constexpr int16_t KIT_MIN_SIZE = 64, KIT_MAX_SIZE = 4096;  // -size=WxH, each side

struct COMMAND_LINE_OPTIONS {
  int16_t display_code = KIT_DRIVER_NONE;  // the driver chosen
  int16_t width = 640, height = 480;       // -size=WxH: the panel's (turned with -rotate)
  int16_t scale = 0;                       // -scale=N; 0: the largest that fits the screen
  bool fullscreen = false;                 // -fullscreen
  bool help = false;                       // -help: print SwitchHelp() and end
  std::string script, shot, dump, record;  // -script= -shot= -dump= -record= files
  std::string panelshot;      // -panelshot=FILE: the picture as the turned panel shows it
  std::string calibration;    // -calibration=FILE: the touch calibration
  int16_t rotation = 0;       // -rotate=0|90|180|270: the panel shows the screen turned clockwise
  bool rotation_set = false;  // -rotate was given
  bool keyboard = false;      // -keyboard: the screen keyboard types into text fields
  bool kiosk = false;         // -kiosk: full screen, touch as pointer, KMS/DRM without a desktop
  bool check = false;         // -check: the repaint check after every script step
  bool time_set = false;      // -time=HH:MM:SS
  int16_t hour = KIT_DEFAULT_HOUR, minute = KIT_DEFAULT_MINUTE, second = KIT_DEFAULT_SECOND;
  bool date_set = false;  // -date=YYYY-MM-DD
  int16_t year = KIT_DEFAULT_YEAR, month = KIT_DEFAULT_MONTH, day = KIT_DEFAULT_DAY;
  struct DRIVE {
    char letter;  // 'A' .. 'Z'
    std::string dir;
  };
  std::vector<DRIVE> drives;  // -drive=D:DIR, in command-line order
  std::string error;          // the message of a failed reading

  // What the backend needs of these to start.
  BACKEND_REQUEST Request() const;
};

// Reads the arguments that begin with "-" or "/" (switch names in any case, values as given)
// into `options` and ignores every other argument. The display code is in and out: a display
// switch sets it; without one a preset code stays, and -1 becomes the SDL2 window when a display
// server can be reached, the headless backend otherwise. `mouse_code` becomes KIT_MOUSE_HOST.
// Returns 0, or KIT_ERROR_SWITCH with one message naming the switch in `options.error` (and the
// codes unchanged). After -help, `options.help` is set and the other switches are still read.
int16_t ReadSwitches(int argc, const char* const argv[], COMMAND_LINE_OPTIONS& options,
                     int16_t& display_code, int16_t& mouse_code);
// The switch list, one switch a line, for -help.
const char* SwitchHelp();

}  // namespace qor

#pragma once
// Driver selection and graphics start-up: which output backend shows the kit's surface.

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// Display driver codes.
constexpr int16_t KIT_DRIVER_NONE = -1;     // not chosen yet
constexpr int16_t KIT_DRIVER_HEADLESS = 1;  // surface in memory, PNG screenshots
constexpr int16_t KIT_DRIVER_SDL = 2;       // SDL2 window or full screen
// The console's own KMS/DRM screen and libinput: what -kiosk becomes without a display server.
// Graphics start-up chooses it in place of KIT_DRIVER_SDL; it is not asked for by a code.
constexpr int16_t KIT_DRIVER_CONSOLE = 3;

// Mouse driver code: the pointer of whichever backend shows the surface.
constexpr int16_t KIT_MOUSE_HOST = 1;

// Results of KitSelectDrivers and KitStartGraphics besides 0.
constexpr int16_t KIT_ERROR_SWITCH = -1;   // an unknown or malformed switch
constexpr int16_t KIT_ERROR_DRIVER = -2;   // not a display driver code
constexpr int16_t KIT_ERROR_OPEN = -3;     // the display could not be opened
constexpr int16_t KIT_ERROR_STARTED = -4;  // graphics are running already
constexpr int16_t KIT_ERROR_MEMORY = -5;   // no memory for the surface
constexpr int16_t KIT_ERROR_LIBRARY = -6;  // SDL2, or a function of it, is missing

// Limits of the switches' values.
constexpr int16_t KIT_MIN_SIZE = 64, KIT_MAX_SIZE = 4096;  // -size=WxH, each side
constexpr int16_t KIT_MAX_SCALE = 16;                      // -scale=N

// The time and date a preset clock starts at when a headless run is given neither.
constexpr int16_t KIT_DEFAULT_HOUR = 12, KIT_DEFAULT_MINUTE = 0, KIT_DEFAULT_SECOND = 0;
constexpr int16_t KIT_DEFAULT_YEAR = 2026, KIT_DEFAULT_MONTH = 1, KIT_DEFAULT_DAY = 1;

// Everything the command line's switches asked for. KitSelectDrivers fills it; graphics
// start-up, the start-up code and the script runner read it.
struct KIT_OPTIONS {
  int16_t display_code = KIT_DRIVER_NONE;  // the driver chosen
  int16_t width = 640, height = 480;       // -size=WxH: the panel's (turned with -rotate)
  int16_t scale = 0;                       // -scale=N; 0: the largest that fits the screen
  bool fullscreen = false;                 // -fullscreen
  bool help = false;                       // -help: print KitSwitchHelp() and end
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
  // Set by the start-up code, not by a switch: the touch screen is the pointer device
  // (MOUSE=ELO), so the window's left mouse button touches the screen.
  bool mouse_is_touch = false;
  std::string title = "QOR";  // the window's title, set by the start-up code
  std::string error;          // the message of a failed selection, or why graphics could not start
};
extern KIT_OPTIONS kit_options;

// The kit's driver selection: reads the arguments that begin with "-" or "/" (switch names in
// any case, values as given) into `kit_options` and ignores every other argument. The display
// code is in and out: a display switch sets it; without one a preset code stays, and -1 becomes
// the SDL2 window when a display server can be reached, the headless backend otherwise.
// `mouse_code` becomes KIT_MOUSE_HOST. Returns 0, or KIT_ERROR_SWITCH with one message naming
// the switch in `kit_options.error` (and the codes unchanged). After -help, `kit_options.help`
// is set and the other switches are still read.
int16_t KitSelectDrivers(int argc, const char* const argv[], int16_t& display_code,
                         int16_t& mouse_code);
// The switch list, one switch a line, for -help.
const char* KitSwitchHelp();
// True when an SDL2 window can be opened: a display server is named in the environment, SDL2
// loads and its video system starts on a driver that shows the window. SDL2 is loaded only
// when a display server is named.
bool KitDisplayReachable();

// Starts graphics with a display driver code (-1: as the selection would choose): creates
// `kit_surface` at the options' size, opens the backend behind `kit_host`, installs the host
// pump and idle hooks and the host touch panel on its vector, and starts the clock: a headless
// run gets the virtual clock at -time and -date (or the defaults above); a window gets a clock
// running from -time and -date when either is given, the machine's clock otherwise. Returns 0 on
// success, otherwise an error code (and nothing is left started), with the reason in one line
// in `kit_options.error`. With -kiosk and neither a display server nor SDL_VIDEODRIVER named,
// the console backend is started in place of the window and `kit_options.display_code` becomes
// KIT_DRIVER_CONSOLE. Errors: KIT_ERROR_LIBRARY when the window's SDL2 cannot be loaded,
// KIT_ERROR_OPEN when no window can be shown (no display server, one that cannot be reached, a
// window size refused, SDL2's own message), SDL2's invisible "offscreen" and "dummy" drivers
// included unless SDL_VIDEODRIVER names them; KIT_ERROR_MEMORY without memory for the surface.
int16_t KitStartGraphics(int16_t display_code);
// What shows the screen, in words, for the program's closing text: "shown in an SDL2 window",
// "shown full screen through SDL2's KMS/DRM driver", "shown on the console through KMS/DRM" or
// "kept in memory by the headless backend". It names the backend the last KitStartGraphics
// really started and stays after KitStopGraphics; empty before any.
const std::string& KitBackendDescription();
// Stops the backend, frees the surface, removes the hooks and the touch panel, and goes back to
// the machine's clock; harmless when nothing was started.
void KitStopGraphics();

}  // namespace qor

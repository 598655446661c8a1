/*
 * Turns command-line switches into the shared kit_options and a display code, then starts and
 * stops the graphics backend those options select. KitSelectDrivers walks argv and hands each
 * switch to ReadSwitch, which fills a local KIT_OPTIONS that is copied into kit_options on success
 * and on failure alike. KitStartGraphics comes after it: it reads kit_options to size a new
 * surface, and picks the headless, SDL2 window or console backend. It installs that backend as
 * kit_host with its pump and idle hooks, and sets the clock. KitStopGraphics undoes this only for
 * a surface it created, and clears only the hooks that still point at one of this file's backends.
 */
#include "qor/kit/driver.h"

#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "qor/kit/surface.h"
#include "qor/platform/console_backend.h"
#include "qor/platform/headless_backend.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/quote.h"
#include "qor/platform/rotation.h"
#include "qor/platform/sdl_api.h"
#include "qor/platform/sdl_backend.h"
#include "qor/platform/touch.h"

namespace qor {

// Filled by KitSelectDrivers and read by KitStartGraphics. The start functions also write their
// failure reason into its error, and the console start writes its display_code.
KIT_OPTIONS kit_options;

namespace {

// The running backend, exactly one of the three, and the surface, while graphics are started.
std::unique_ptr<HEADLESS_BACKEND> headless;
std::unique_ptr<SDL_BACKEND> window;
std::unique_ptr<CONSOLE_BACKEND> console;
// Returned by reference from KitBackendDescription. It is set each time a backend opens and is not
// cleared when graphics stop.
std::string backend_description;
// Kept apart from kit_surface so that KitStopGraphics deletes only the surface KitStartGraphics
// allocated. It clears kit_surface only if kit_surface still points at that surface.
KIT_SURFACE* own_surface = nullptr;

// Returned by KitSwitchHelp. The ranges it states match the limits ReadSwitch passes to ReadNumber
// and names in its error messages.
constexpr const char* SWITCH_HELP =
    "Switches (begin with - or /, any case):\n"
    "  -sdl                show the screen in an SDL2 window (the default with a display server)\n"
    "  -headless           keep the screen in memory only (the default without one)\n"
    "  -scale=N            window pixels per screen pixel, 1 to 16\n"
    "  -fullscreen         SDL2 full screen\n"
    "  -size=WxH           screen size in pixels, 64 to 4096 each (default 640x480)\n"
    "  -script=FILE        read input from a script\n"
    "  -shot=FILE          write a PNG screenshot at the end of the run\n"
    "  -dump=FILE          write the window stack as text at the end of the run\n"
    "  -time=HH:MM:SS      start the clock at this time\n"
    "  -date=YYYY-MM-DD    start the clock on this date\n"
    "  -record=FILE        record the run's input as a script\n"
    "  -check              compare the screen with a full repaint after every script step\n"
    "  -drive=D:DIR        map drive letter D: of the file picker to a folder, confined to it\n"
    "  -kiosk              full screen, the touch screen as pointer, no pointer image; without a\n"
    "                      display server, the console's KMS/DRM screen\n"
    "  -keyboard           a keyboard on the screen opens when a text field is touched\n"
    "  -rotate=DEGREES     the panel is mounted turned: 0, 90, 180 or 270 clockwise\n"
    "  -calibration=FILE   touch calibration (default: $QOR_CALIBRATION)\n"
    "  -panelshot=FILE     write a PNG of the picture as the turned panel shows it\n"
    "  -help               list the switches\n";

// Compares case-insensitively a name that is not NUL-terminated at a_length, such as the part of a
// switch before '='. The length test comes first, so a prefix such as "sc" does not match "scale".
bool SameName(const char* a, size_t a_length, const char* b) {
  return a_length == std::strlen(b) && strncasecmp(a, b, a_length) == 0;
}

// Reads a whole number of 1 to `digits` digits from text[pos]; false without one or when it is
// above `max`.
bool ReadNumber(const std::string& text, size_t& pos, size_t digits, long min, long max,
                int16_t& out) {
  long value = 0;
  size_t n = 0;
  // Stops at the first non-digit or after `digits` digits and leaves pos there. Callers compare
  // pos with the text's end afterwards, so extra digits fail in the caller rather than here.
  while (pos < text.size() && n < digits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++n;
  }
  // min is checked as well as max. With at most four digits the value stays below 10000, so the
  // cast to int16_t cannot wrap.
  if (n == 0 || value < min || value > max) return false;
  out = static_cast<int16_t>(value);
  return true;
}

// Reads one separator character, in either case.
bool ReadChar(const std::string& text, size_t& pos, char ch) {
  // ch is always passed in lower case, so 'X' matches 'x'. Separators such as ':' and '-' are
  // unchanged by tolower.
  if (pos >= text.size() || std::tolower(static_cast<unsigned char>(text[pos])) != ch) return false;
  ++pos;
  return true;
}

bool IsLeapYear(int y) {
  // Gregorian rule: every fourth year, except century years that are not divisible by 400.
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12, which the date switch ensures before calling. For m = 2 a leap year gives
  // 29, and any other year gives days[1] = 28.
  return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// One switch into `opts`; false with the message in opts.error.
bool ReadSwitch(const char* arg, KIT_OPTIONS& opts, int16_t& display) {
  // Skips the leading '-' or '/'. The caller has already checked that character and that a name
  // follows it.
  const char* name = arg + 1;
  const char* equals = std::strchr(name, '=');
  // Without '=' the whole rest is the name and the value is empty, so "-scale" alone fails in the
  // scale branch.
  const size_t name_length = equals ? static_cast<size_t>(equals - name) : std::strlen(name);
  const bool has_value = equals != nullptr;
  const std::string value = has_value ? std::string(equals + 1) : std::string();
  // Quoted once so that every error message names the switch as it was typed.
  const std::string quoted = Quote(arg);

  auto flag = [&](const char* switch_name) { return SameName(name, name_length, switch_name); };
  auto fail = [&](const std::string& what) {
    opts.error = "switch " + quoted + ": " + what;
    return false;
  };

  // Switches without a value.
  struct FLAG_SWITCH {
    const char* name;
    void (*apply)(KIT_OPTIONS&, int16_t&);
  };
  // Each apply writes into the options or into display. -sdl, -headless and -kiosk set display so
  // the caller can tell that a display switch was given. KitStartGraphics may still move a -kiosk
  // run from SDL to the console.
  static constexpr FLAG_SWITCH FLAG_SWITCHES[] = {
      {"sdl", [](KIT_OPTIONS&, int16_t& d) { d = KIT_DRIVER_SDL; }},
      {"headless", [](KIT_OPTIONS&, int16_t& d) { d = KIT_DRIVER_HEADLESS; }},
      {"fullscreen", [](KIT_OPTIONS& o, int16_t&) { o.fullscreen = true; }},
      {"help", [](KIT_OPTIONS& o, int16_t&) { o.help = true; }},
      {"check", [](KIT_OPTIONS& o, int16_t&) { o.check = true; }},
      {"keyboard", [](KIT_OPTIONS& o, int16_t&) { o.keyboard = true; }},
      {"kiosk",
       [](KIT_OPTIONS& o, int16_t& d) {
         o.kiosk = o.fullscreen = true;
         d = KIT_DRIVER_SDL;
       }},
      {"?", [](KIT_OPTIONS& o, int16_t&) { o.help = true; }},
  };
  for (const auto& s : FLAG_SWITCHES) {
    if (!flag(s.name)) continue;
    // A flag given a value, as in -check=1, is an error rather than being ignored.
    if (has_value) return fail("takes no value");
    s.apply(opts, display);
    return true;
  }

  // File switches.
  struct FILE_SWITCH {
    const char* name;
    std::string KIT_OPTIONS::*field;
  };
  // Member pointers let one loop fill any of these string fields. Repeating a switch overwrites
  // the earlier file name.
  static const FILE_SWITCH FILE_SWITCHES[] = {
      {"script", &KIT_OPTIONS::script},       {"shot", &KIT_OPTIONS::shot},
      {"dump", &KIT_OPTIONS::dump},           {"record", &KIT_OPTIONS::record},
      {"panelshot", &KIT_OPTIONS::panelshot}, {"calibration", &KIT_OPTIONS::calibration},
  };
  for (const auto& s : FILE_SWITCHES) {
    if (!flag(s.name)) continue;
    // "-shot=" with nothing after '=' is refused the same as a bare "-shot".
    if (value.empty()) return fail(std::string("needs a file name: -") + s.name + "=FILE");
    opts.*s.field = value;
    return true;
  }

  size_t pos = 0;
  if (flag("scale")) {
    int16_t scale = 0;
    // "12" reads 12, and pos 2 equals the size. "123" stops after two digits at pos 2, which is
    // not the size 3, so it fails.
    if (!ReadNumber(value, pos, 2, 1, KIT_MAX_SCALE, scale) || pos != value.size())
      return fail("the scale must be a whole number from 1 to 16");
    opts.scale = scale;
    return true;
  }
  if (flag("size")) {
    int16_t w = 0, h = 0;
    // "800x600" reads 800, then 'x' or 'X', then 600, and ends at pos 7, which is the size. The
    // four-digit cap holds each side below 10000 before the range check.
    if (!ReadNumber(value, pos, 4, KIT_MIN_SIZE, KIT_MAX_SIZE, w) || !ReadChar(value, pos, 'x') ||
        !ReadNumber(value, pos, 4, KIT_MIN_SIZE, KIT_MAX_SIZE, h) || pos != value.size())
      return fail("the size must read WIDTHxHEIGHT, each from 64 to 4096");
    opts.width = w;
    opts.height = h;
    return true;
  }
  if (flag("time")) {
    int16_t hh = 0, mm = 0, ss = 0;
    // Each part accepts one or two digits, so "9:5:0" is read as well as "09:05:00".
    if (!ReadNumber(value, pos, 2, 0, 23, hh) || !ReadChar(value, pos, ':') ||
        !ReadNumber(value, pos, 2, 0, 59, mm) || !ReadChar(value, pos, ':') ||
        !ReadNumber(value, pos, 2, 0, 59, ss) || pos != value.size())
      return fail("the time must read HH:MM:SS, for example 09:30:00");
    opts.time_set = true;
    opts.hour = hh;
    opts.minute = mm;
    opts.second = ss;
    return true;
  }
  if (flag("date")) {
    int16_t yy = 0, mo = 0, dd = 0;
    // ReadNumber accepts 1 to 4 digits. The total length of 10 and the test pos == 4 together
    // demand a four-digit year with two-digit month and day.
    const bool read = value.size() == 10 && ReadNumber(value, pos, 4, 1, 9999, yy) && pos == 4 &&
                      ReadChar(value, pos, '-') && ReadNumber(value, pos, 2, 1, 12, mo) &&
                      ReadChar(value, pos, '-') && ReadNumber(value, pos, 2, 1, 31, dd) &&
                      pos == value.size();
    // Day 31 passes the range check for every month. DaysInMonth then rejects day 31 in a 30-day
    // month, or day 29 of February outside a leap year. Short-circuiting means DaysInMonth runs
    // only after a successful read, with mo from 1 to 12.
    if (!read || dd > DaysInMonth(yy, mo))
      return fail("the date must be a real date reading YYYY-MM-DD, for example 2026-03-14");
    opts.date_set = true;
    opts.year = yy;
    opts.month = mo;
    opts.day = dd;
    return true;
  }
  if (flag("rotate")) {
    // The value is read as up to three digits within 0 to 270, and then ValidRotation decides
    // which of those degrees are accepted.
    int16_t degrees = -1;
    if (!ReadNumber(value, pos, 3, 0, 270, degrees) || pos != value.size() ||
        !ValidRotation(degrees))
      return fail("the rotation must be 0, 90, 180 or 270 (degrees clockwise)");
    opts.rotation = degrees;
    opts.rotation_set = true;
    return true;
  }
  if (flag("drive")) {
    // Lower-case letters are folded, so "c:" and "C:" give the same letter. value.size() < 3
    // refuses an empty directory, as in "-drive=D:".
    char letter = value.empty() ? 0 : value[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (value.size() < 3 || letter < 'A' || letter > 'Z' || value[1] != ':')
      return fail("needs a drive letter and a directory: -drive=D:DIR");
    // Each -drive appends an entry. A repeated letter is added again, not replaced.
    opts.drives.push_back({letter, value.substr(2)});
    return true;
  }
  opts.error = "unknown switch " + quoted + "; -help lists the switches";
  return false;
}

}  // namespace

// Reads every switch in argv from index 1 and ignores arguments that start with neither '-' nor
// '/'. display_code is both input and output: its incoming value is a default that a display
// switch overrides. On success it returns 0 with the chosen display and KIT_MOUSE_HOST. On the
// first bad switch it stores the partly filled options, with their error, and returns
// KIT_ERROR_SWITCH, leaving both codes untouched.
int16_t KitSelectDrivers(int argc, const char* const argv[], int16_t& display_code,
                         int16_t& mouse_code) {
  KIT_OPTIONS opts;
  int16_t display = display_code;
  bool display_switch = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!arg || (arg[0] != '-' && arg[0] != '/')) continue;
    // A lone "-" or "/" has no name to look up.
    if (arg[1] == '\0') {
      opts.error = "switch " + Quote(arg) + " has no name; -help lists the switches";
      kit_options = opts;
      return KIT_ERROR_SWITCH;
    }
    const int16_t before = display;
    // display is reset so that ReadSwitch's write shows whether this switch chose a display;
    // otherwise the previous value is put back. With "-sdl -headless" the last switch wins.
    display = KIT_DRIVER_NONE;
    if (!ReadSwitch(arg, opts, display)) {
      kit_options = opts;
      return KIT_ERROR_SWITCH;
    }
    if (display != KIT_DRIVER_NONE) {
      display_switch = true;
    } else {
      display = before;
    }
  }
  // The display server is probed only when neither the caller nor any switch chose a driver: SDL
  // if a display is reachable, headless otherwise.
  if (!display_switch && display == KIT_DRIVER_NONE)
    display = KitDisplayReachable() ? KIT_DRIVER_SDL : KIT_DRIVER_HEADLESS;
  opts.display_code = display;
  kit_options = opts;
  display_code = display;
  mouse_code = KIT_MOUSE_HOST;
  return 0;
}

const char* KitSwitchHelp() {
  return SWITCH_HELP;
}

namespace {

// A kiosk without a display server draws on the console through the console backend, which
// needs a DRM device. False, with the reason in kit_options.error, when there is none.
bool DrmDevicePresent() {
  // Tests card0 to card15 for existence only (F_OK). Any one of them is enough.
  for (int card = 0; card < 16; ++card) {
    const std::string device = "/dev/dri/card" + std::to_string(card);
    if (access(device.c_str(), F_OK) == 0) return true;
  }
  kit_options.error =
      "-kiosk: no display server (DISPLAY and WAYLAND_DISPLAY are not set) and no DRM device "
      "(/dev/dri/card*) to draw on the console";
  return false;
}

// SDL2's own name for what it shows on: its KMS/DRM driver is a full screen, not a window.
std::string SdlDescription() {
  const SDL_API* sdl = Sdl();
  // Without a loaded SDL API the driver name is unknown, and the window wording is used.
  const char* driver = sdl ? sdl->GetCurrentVideoDriver() : nullptr;
  if (driver && strcasecmp(driver, "kmsdrm") == 0)
    return "shown full screen through SDL2's KMS/DRM driver";
  return "shown in an SDL2 window";
}

// Opens the SDL2 window (or full screen); 0 or an error code with kit_options.error set.
int16_t StartWindow(KIT_SURFACE* surface) {
  const KIT_OPTIONS& opts = kit_options;
  window = std::make_unique<SDL_BACKEND>();
  const int16_t result = window->Open(surface, opts.scale, opts.fullscreen);
  if (result != 0) {
    // A missing library reports SdlLoadError, and any other failure reports the backend's own
    // message. The backend is then released, so nothing half-open stays in `window`.
    kit_options.error = result == KIT_ERROR_LIBRARY ? SdlLoadError() : window->Error();
    window.reset();
    return result;
  }
  // Installed only after Open succeeds, so a failed open leaves kit_host and both hooks as they
  // were.
  kit_host = window.get();
  host_pump_hook = &SDL_BACKEND::PumpHook;
  host_idle_hook = &SDL_BACKEND::IdleHook;
  backend_description = SdlDescription();
  return 0;
}

// Opens the console backend for -kiosk; 0 or an error code with kit_options.error set.
int16_t StartConsole(KIT_SURFACE* surface) {
  console = std::make_unique<CONSOLE_BACKEND>();
  const int16_t result = console->Open(surface);
  if (result != 0) {
    kit_options.error = console->Error();
    console.reset();
    return result;
  }
  kit_host = console.get();
  host_pump_hook = &CONSOLE_BACKEND::PumpHook;
  host_idle_hook = &CONSOLE_BACKEND::IdleHook;
  // Records that the kiosk ended on the console. After this, kit_options.display_code differs from
  // the SDL code passed to KitStartGraphics.
  kit_options.display_code = KIT_DRIVER_CONSOLE;
  backend_description = "shown on the console through KMS/DRM";
  return 0;
}

}  // namespace

const std::string& KitBackendDescription() {
  return backend_description;
}

bool KitDisplayReachable() {
  return SdlDisplayAvailable();
}

// Returns 0 or a KIT_ERROR_ code, and sets kit_options.error on every error path. It refuses to
// start while kit_surface or kit_host is set, whoever set them.
int16_t KitStartGraphics(int16_t display_code) {
  if (kit_surface || kit_host) {
    kit_options.error = "graphics are running already";
    return KIT_ERROR_STARTED;
  }
  if (display_code == KIT_DRIVER_NONE)
    display_code = KitDisplayReachable() ? KIT_DRIVER_SDL : KIT_DRIVER_HEADLESS;
  if (display_code != KIT_DRIVER_HEADLESS && display_code != KIT_DRIVER_SDL) {
    kit_options.error = "no display driver has the code " + std::to_string(display_code);
    return KIT_ERROR_DRIVER;
  }

  const KIT_OPTIONS& opts = kit_options;
  // The console is used only when -kiosk chose SDL and ConsoleWanted agrees. The DRM check runs
  // before anything is allocated.
  const bool on_console = display_code == KIT_DRIVER_SDL && opts.kiosk && ConsoleWanted();
  if (on_console && !DrmDevicePresent()) return KIT_ERROR_OPEN;
  // -size is the panel's; a panel turned by a quarter shows a screen of the other shape.
  const bool quarter = opts.rotation == 90 || opts.rotation == 270;
  // With -size=640x480 and -rotate=90, width and height swap, so the surface is 480x640.
  const int16_t width = quarter ? opts.height : opts.width;
  const int16_t height = quarter ? opts.width : opts.height;
  std::unique_ptr<KIT_SURFACE> surface;
  try {
    surface = std::make_unique<KIT_SURFACE>(width, height);
  } catch (const std::bad_alloc&) {
    // The message names the size as given in -size, not the swapped surface size.
    kit_options.error = "no memory for a " + std::to_string(opts.width) + "x" +
                        std::to_string(opts.height) + " screen";
    return KIT_ERROR_MEMORY;
  }
  surface->MarkAllDirty();

  // The panel's rotation before the backend opens: it sizes the window by it.
  SetHostRotation(opts.rotation);
  // The clock first: the backend may read it as it opens.
  const WALL_TIME now = HostTime();
  if (display_code == KIT_DRIVER_HEADLESS) {
    // The headless backend always runs on the virtual clock, set from the option fields whether or
    // not -time or -date was given.
    HostUseVirtualClock(opts.hour, opts.minute, opts.second, opts.year, opts.month, opts.day);
    headless = std::make_unique<HEADLESS_BACKEND>();
    kit_host = headless.get();
    host_pump_hook = nullptr;
    host_idle_hook = &HEADLESS_BACKEND::Idle;
    backend_description = "kept in memory by the headless backend";
  } else {
    const int16_t result = on_console ? StartConsole(surface.get()) : StartWindow(surface.get());
    if (result != 0) {
      // Undoes the rotation set above. The unique_ptr frees the surface on this return.
      SetHostRotation(0);
      return result;
    }
    if (opts.time_set || opts.date_set) {
      // With only -time=09:30:00, the clock starts at that time on the date read into `now`.
      HostUseRunningClock(
          opts.time_set ? opts.hour : now.hour, opts.time_set ? opts.minute : now.minute,
          opts.time_set ? opts.second : now.second, opts.date_set ? opts.year : now.year,
          opts.date_set ? opts.month : now.month, opts.date_set ? opts.day : now.day);
    }
  }
  // Ownership passes to own_surface only after every failure path has returned, so a failed start
  // leaves kit_surface unset and frees its surface.
  kit_surface = own_surface = surface.release();
  kit_mouse = KIT_MOUSE_STATE{};
  KeyBufferClear();
  KeySetShiftState(0);
  // Input state is cleared, and the host touch panel is attached to the touch vector for this run.
  HostTouchPanel().Reset();
  SetTouchVector(HOST_TOUCH_VECTOR, &HostTouchPanel());
  return 0;
}

// Does nothing unless a start succeeded. Each hook is cleared only if it still points at one of
// this file's backends, so a hook installed meanwhile by other code survives, and the touch vector
// is treated the same way. kit_host is cleared before the backends are destroyed. Finally the
// clock returns to real time and the rotation to 0.
void KitStopGraphics() {
  if (!own_surface) return;
  if (host_pump_hook == &SDL_BACKEND::PumpHook || host_pump_hook == &CONSOLE_BACKEND::PumpHook)
    host_pump_hook = nullptr;
  if (host_idle_hook == &SDL_BACKEND::IdleHook || host_idle_hook == &HEADLESS_BACKEND::Idle ||
      host_idle_hook == &CONSOLE_BACKEND::IdleHook)
    host_idle_hook = nullptr;
  if (GetTouchVector(HOST_TOUCH_VECTOR) == &HostTouchPanel())
    SetTouchVector(HOST_TOUCH_VECTOR, nullptr);
  HostTouchPanel().Reset();
  kit_host = nullptr;
  window.reset();
  console.reset();
  headless.reset();
  // kit_surface is left alone if something else replaced it, but the owned surface is deleted
  // either way.
  if (kit_surface == own_surface) kit_surface = nullptr;
  delete own_surface;
  own_surface = nullptr;
  kit_mouse = KIT_MOUSE_STATE{};
  KeyBufferClear();
  KeySetShiftState(0);
  HostUseRealClock();
  SetHostRotation(0);
}

}  // namespace qor

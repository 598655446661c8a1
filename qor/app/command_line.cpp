/*
 * Reads the switches every program shares into COMMAND_LINE_OPTIONS. ReadSwitches walks the
 * arguments and hands each one that begins with '-' or '/' to ReadSwitch, which looks its name up,
 * in any case, in three tables in turn: flags without a value, switches naming a file, and
 * switches whose value a Read function parses and range-checks. A display switch in either table
 * also writes a driver code. ReadSwitches keeps the last one given and otherwise probes for a
 * display server. Request copies what the backend needs out of the finished options.
 */
#include "qor/app/command_line.h"

#include <cctype>
#include <cstring>

#include "qor/platform/backend.h"
#include "qor/platform/quote.h"
#include "qor/platform/rotation.h"

namespace qor {

namespace {

using OPTIONS = COMMAND_LINE_OPTIONS;

// This text is written by hand, not built from the tables below, so a switch added to a table
// shows in -help only once it is listed here as well.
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

// A switch name of `a_length` characters against one in lower case, in any case.
bool SameName(const char* a, size_t a_length, const char* b) {
  // The length test comes first so that a prefix never matches: "sc" is not "scale". Only `a` is
  // lowered, since the table names are already in lower case, so "KIOSK" matches "kiosk".
  if (a_length != std::strlen(b)) return false;
  for (size_t i = 0; i < a_length; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

// Reads a whole number of 1 to `digits` digits from text[pos]; false without one or when it is
// outside min .. max.
bool ReadNumber(const std::string& text, size_t& pos, size_t digits, long min, long max,
                int16_t& out) {
  long value = 0;
  size_t n = 0;
  // At most `digits` digits are read, so `value` stays small. A longer run leaves `pos` on the
  // next digit, where the caller's end-of-text test rejects it: "-scale=100" reads 10, stops at
  // pos 2 of 3 and fails.
  while (pos < text.size() && n < digits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++n;
  }
  if (n == 0 || value < min || value > max) return false;
  out = static_cast<int16_t>(value);
  return true;
}

// Reads one separator character, in either case.
bool ReadChar(const std::string& text, size_t& pos, char ch) {
  if (pos >= text.size() || std::tolower(static_cast<unsigned char>(text[pos])) != ch) return false;
  ++pos;
  return true;
}

bool IsLeapYear(int y) {
  // 2024 and 2000 are leap years; 1900 is not.
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // `m` is 1 to 12 here because ReadDate range-checks the month first.
  return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Switches without a value.
struct FLAG_SWITCH {
  const char* name;
  void (*apply)(OPTIONS&, int16_t& display);
};
// A match runs the lambda, which may write the display code. -kiosk chooses the SDL2 driver as
// well as full screen, and "?" is a second name for help, as in "/?".
constexpr FLAG_SWITCH FLAG_SWITCHES[] = {
    {"sdl", [](OPTIONS&, int16_t& d) { d = KIT_DRIVER_SDL; }},
    {"headless", [](OPTIONS&, int16_t& d) { d = KIT_DRIVER_HEADLESS; }},
    {"fullscreen", [](OPTIONS& o, int16_t&) { o.fullscreen = true; }},
    {"help", [](OPTIONS& o, int16_t&) { o.help = true; }},
    {"check", [](OPTIONS& o, int16_t&) { o.check = true; }},
    {"keyboard", [](OPTIONS& o, int16_t&) { o.keyboard = true; }},
    {"kiosk",
     [](OPTIONS& o, int16_t& d) {
       o.kiosk = o.fullscreen = true;
       d = KIT_DRIVER_SDL;
     }},
    {"?", [](OPTIONS& o, int16_t&) { o.help = true; }},
};

// Switches that name a file.
struct FILE_SWITCH {
  const char* name;
  // A pointer to the member the value is stored in; a file switch given twice keeps its last
  // value.
  std::string OPTIONS::*field;
};
const FILE_SWITCH FILE_SWITCHES[] = {
    {"script", &OPTIONS::script},       {"shot", &OPTIONS::shot},
    {"dump", &OPTIONS::dump},           {"record", &OPTIONS::record},
    {"panelshot", &OPTIONS::panelshot}, {"calibration", &OPTIONS::calibration},
};

bool ReadScale(const std::string& value, OPTIONS& o) {
  size_t pos = 0;
  int16_t scale = 0;
  // The end-of-text test rejects trailing text: "2x" reads 2 but stops at pos 1 of 2.
  if (!ReadNumber(value, pos, 2, 1, KIT_MAX_SCALE, scale) || pos != value.size()) return false;
  o.scale = scale;
  return true;
}

bool ReadSize(const std::string& value, OPTIONS& o) {
  size_t pos = 0;
  int16_t w = 0, h = 0;
  // "640X480" reads 640 up to pos 3, takes 'X' as 'x', reads 480 and ends at pos 7, the text's
  // size.
  if (!ReadNumber(value, pos, 4, KIT_MIN_SIZE, KIT_MAX_SIZE, w) || !ReadChar(value, pos, 'x') ||
      !ReadNumber(value, pos, 4, KIT_MIN_SIZE, KIT_MAX_SIZE, h) || pos != value.size())
    return false;
  o.width = w;
  o.height = h;
  return true;
}

bool ReadTime(const std::string& value, OPTIONS& o) {
  size_t pos = 0;
  int16_t hh = 0, mm = 0, ss = 0;
  // Each field may have one or two digits, so "9:5:0" is read as 09:05:00.
  if (!ReadNumber(value, pos, 2, 0, 23, hh) || !ReadChar(value, pos, ':') ||
      !ReadNumber(value, pos, 2, 0, 59, mm) || !ReadChar(value, pos, ':') ||
      !ReadNumber(value, pos, 2, 0, 59, ss) || pos != value.size())
    return false;
  o.time_set = true;
  o.hour = hh;
  o.minute = mm;
  o.second = ss;
  return true;
}

bool ReadDate(const std::string& value, OPTIONS& o) {
  size_t pos = 0;
  int16_t yy = 0, mo = 0, dd = 0;
  // Ten characters, a four-digit year and two dashes leave four digits for month and day, two
  // each, so only the zero-padded form passes: "2026-3-014" reads day 01 and stops at pos 9 of 10.
  const bool read = value.size() == 10 && ReadNumber(value, pos, 4, 1, 9999, yy) && pos == 4 &&
                    ReadChar(value, pos, '-') && ReadNumber(value, pos, 2, 1, 12, mo) &&
                    ReadChar(value, pos, '-') && ReadNumber(value, pos, 2, 1, 31, dd) &&
                    pos == value.size();
  // The day is checked against the month once both are read: 2026-02-29 fails and 2024-02-29
  // passes.
  if (!read || dd > DaysInMonth(yy, mo)) return false;
  o.date_set = true;
  o.year = yy;
  o.month = mo;
  o.day = dd;
  return true;
}

bool ReadRotation(const std::string& value, OPTIONS& o) {
  size_t pos = 0;
  // ReadNumber only bounds the number to 0 .. 270; ValidRotation then decides among those values.
  int16_t degrees = -1;
  if (!ReadNumber(value, pos, 3, 0, 270, degrees) || pos != value.size() || !ValidRotation(degrees))
    return false;
  o.rotation = degrees;
  o.rotation_set = true;
  return true;
}

bool ReadDrive(const std::string& value, OPTIONS& o) {
  // A lower-case letter is raised, so "d:/data" maps drive D. The empty check guards value[0].
  char letter = value.empty() ? 0 : value[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  // At least three characters means "D:" with no folder fails. Each accepted -drive is appended,
  // in order.
  if (value.size() < 3 || letter < 'A' || letter > 'Z' || value[1] != ':') return false;
  o.drives.push_back({letter, value.substr(2)});
  return true;
}

// Switches with a value of their own form, and what a value not of that form is told.
struct VALUE_SWITCH {
  const char* name;
  bool (*read)(const std::string& value, OPTIONS&);
  const char* form;
};
constexpr VALUE_SWITCH VALUE_SWITCHES[] = {
    {"scale", ReadScale, "the scale must be a whole number from 1 to 16"},
    {"size", ReadSize, "the size must read WIDTHxHEIGHT, each from 64 to 4096"},
    {"time", ReadTime, "the time must read HH:MM:SS, for example 09:30:00"},
    {"date", ReadDate, "the date must be a real date reading YYYY-MM-DD, for example 2026-03-14"},
    {"rotate", ReadRotation, "the rotation must be 0, 90, 180 or 270 (degrees clockwise)"},
    {"drive", ReadDrive, "needs a drive letter and a directory: -drive=D:DIR"},
};

// One switch into `o`; false with the message in o.error.
bool ReadSwitch(const char* arg, OPTIONS& o, int16_t& display) {
  // The name runs from after the '-' or '/' up to the first '='. Everything after that '=' is the
  // value, which may itself contain '=': "-Size=640x480" gives name "Size" and value "640x480".
  const char* name = arg + 1;
  const char* equals = std::strchr(name, '=');
  const size_t name_length = equals ? static_cast<size_t>(equals - name) : std::strlen(name);
  const std::string value = equals ? std::string(equals + 1) : std::string();
  auto named = [&](const char* switch_name) { return SameName(name, name_length, switch_name); };
  auto fail = [&](const std::string& what) {
    o.error = "switch " + Quote(arg) + ": " + what;
    return false;
  };
  // A flag given a value fails rather than ignoring it: "-help=1" is told "takes no value".
  for (const FLAG_SWITCH& s : FLAG_SWITCHES) {
    if (!named(s.name)) continue;
    if (equals) return fail("takes no value");
    s.apply(o, display);
    return true;
  }
  for (const FILE_SWITCH& s : FILE_SWITCHES) {
    if (!named(s.name)) continue;
    // "-shot" and "-shot=" both leave the value empty and fail the same way.
    if (value.empty()) return fail(std::string("needs a file name: -") + s.name + "=FILE");
    o.*s.field = value;
    return true;
  }
  for (const VALUE_SWITCH& s : VALUE_SWITCHES)
    if (named(s.name)) return s.read(value, o) || fail(s.form);
  o.error = "unknown switch " + Quote(arg) + "; -help lists the switches";
  return false;
}

}  // namespace

// Carries only the screen, scale, rotation and clock fields. Files, drives, the display code and
// the script flags stay in the options.
BACKEND_REQUEST COMMAND_LINE_OPTIONS::Request() const {
  BACKEND_REQUEST r;
  r.width = width;
  r.height = height;
  r.scale = scale;
  r.fullscreen = fullscreen;
  r.kiosk = kiosk;
  r.rotation = rotation;
  r.time_set = time_set;
  r.hour = hour;
  r.minute = minute;
  r.second = second;
  r.date_set = date_set;
  r.year = year;
  r.month = month;
  r.day = day;
  return r;
}

int16_t ReadSwitches(int argc, const char* const argv[], COMMAND_LINE_OPTIONS& options,
                     int16_t& display_code, int16_t& mouse_code) {
  // A fresh OPTIONS is filled and copied out whole, so nothing from the caller's earlier options
  // survives, on success or error. On error the codes are not written.
  OPTIONS read;
  int16_t display = display_code;
  bool display_switch = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // Other arguments, such as MOUSE=ELO, are skipped. Any argument that begins with '/', such as
    // a path, is read as a switch.
    if (!arg || (arg[0] != '-' && arg[0] != '/')) continue;
    if (arg[1] == '\0') {
      read.error = "switch " + Quote(arg) + " has no name; -help lists the switches";
      options = read;
      return KIT_ERROR_SWITCH;
    }
    // The display code is cleared before each switch so that one not touching it can be told apart
    // and undone. The last display switch wins: "-kiosk -headless" ends headless, with kiosk and
    // full screen still set.
    const int16_t before = display;
    display = KIT_DRIVER_NONE;
    if (!ReadSwitch(arg, read, display)) {
      options = read;
      return KIT_ERROR_SWITCH;
    }
    if (display != KIT_DRIVER_NONE) {
      display_switch = true;
    } else {
      display = before;
    }
  }
  // Only when no display switch was seen and no code was passed in is the display server probed; a
  // code preset by the caller stays.
  if (!display_switch && display == KIT_DRIVER_NONE)
    display = DisplayReachable() ? KIT_DRIVER_SDL : KIT_DRIVER_HEADLESS;
  read.display_code = display;
  options = read;
  display_code = display;
  // Reached only on success; every successful read sets the host mouse code.
  mouse_code = KIT_MOUSE_HOST;
  return 0;
}

const char* SwitchHelp() {
  return SWITCH_HELP;
}

}  // namespace qor

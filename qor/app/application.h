#pragma once
// APPLICATION: the start-up and shut-down every QOR program needs, so that an app's `main` is a
// few lines. The constructor reads the command line, starts graphics, loads the fonts it was
// given, makes the kernel, the pointer device, the keyboard and timer devices, the app's own
// devices and the screen saver in polling order, and opens the desktop window. `Run` runs the
// kernel's loop (fed by a script when there is one), writes the end-of-run screenshot and dump,
// and shuts everything down through the kernel.
//
//   APPLICATION app(argc, argv, {.title = "Counter"});
//   if (!app.Ready()) return app.Status();
//   app.Open(new COUNTER_WINDOW(app.LoadFont("SYSTEM72.FNT")));
//   return app.Run();
//
// Switches (-help lists them): -sdl, -headless, -fullscreen, -scale=N, -size=WxH, -script=FILE,
// -shot=FILE, -dump=FILE, -time=HH:MM:SS, -date=YYYY-MM-DD, -record=FILE, -drive=D:DIR. The
// pointer follows the arguments unless the options fix it: with no argument at all the mouse is
// the pointer; otherwise one touch screen for each argument that begins with MOUSE=ELO (any
// case), and no mouse.
//
// One APPLICATION at a time: the kernel, the display and the kit are the library's globals.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qor/app/command_line.h"
#include "qor/app/script.h"
#include "qor/core/scheme.h"

namespace qor {

class KERNEL;
class KIT_DISPLAY;
class WINDOW;
class SCRIPT_RUNNER;
class SCRIPT_RECORDER;

// Exit statuses of Status() and Run().
constexpr int EXIT_NO_GRAPHICS = 1;  // graphics could not start; the reason was printed
constexpr int EXIT_USAGE = 2;        // a bad switch or script, or a file that could not be written

// Which pointer device the program gets.
enum class POINTER_CHOICE : int16_t {
  FROM_ARGUMENTS,  // the mouse with no argument at all, else a touch screen per MOUSE=ELO
  MOUSE,
  TOUCH,
  NONE,  // keyboard only
};

// A setting that -kiosk chooses unless the program fixes it.
enum class KIOSK_CHOICE : int16_t {
  BY_KIOSK,  // off under -kiosk, on otherwise
  ON,
  OFF,
};

struct APPLICATION_OPTIONS {
  const char* title = "QOR";    // the window's title
  const char* usage = nullptr;  // printed by -help after the "Usage:" line ("" or null: nothing)
  // The colour schemes, ending with an entry whose id is 0. The kernel gets its own copy, which
  // the program may change while it runs (the desktop's colour, for instance) through
  // KERNEL::GetScheme; the table given stays as it is.
  const SCHEME* schemes = standard_schemes;
  int16_t control_width = 24, control_height = 24;  // the kernel's size settings
  uint16_t event_queue = 16, deferred_queue = 32;   // the kernel's queue sizes
  // Font files loaded as soon as graphics start, numbered from 1 in this order (see LoadFont).
  std::vector<std::string> fonts = {};
  int16_t zoom_steps = 10;  // frames of the zoom animation when a window opens or closes
  // -kiosk makes FROM_ARGUMENTS a touch screen.
  POINTER_CHOICE pointer = POINTER_CHOICE::FROM_ARGUMENTS;
  // Whether fingers pass the touch calibration of -calibration=FILE (else $QOR_CALIBRATION); a
  // calibration program measures the panel as it reads and turns this off.
  bool apply_calibration = true;
  // The panel's rotation, degrees clockwise (0, 90, 180 or 270), for a program made for a panel
  // mounted turned; -rotate= on the command line overrides it.
  int16_t rotation = 0;
  // Called once the pointer, keyboard and timer devices are added and before the screen saver:
  // the app adds its own devices here, in the order it wants them polled.
  std::function<void(KERNEL& kernel)> add_devices = {};
  // Seconds without input before the star-field screen saver starts; 0 for no screen saver.
  int16_t saver_seconds = 0;
  // Whether the touch that wakes the screen saver goes on to what lies under it; a kiosk's
  // screen should only wake.
  KIOSK_CHOICE wake_touch_acts = KIOSK_CHOICE::BY_KIOSK;
  // Whether Esc ends the program; a kiosk's keyboard must not.
  KIOSK_CHOICE esc_quits = KIOSK_CHOICE::BY_KIOSK;
  // Seconds without input after which the top window (the one under the screen saver while it
  // shows) is handed an event of code idle_code, value idle_seconds, once until the next input;
  // 0 for none. A kiosk goes back to its start screen on it.
  int16_t idle_seconds = 0;
  uint16_t idle_code = 0;
  uint16_t desktop_scheme = SCHEME_DESKTOP;  // the background window's colours and pattern
  // A keyboard on the screen (SCREEN_KEYBOARD) that opens when a field is touched; -keyboard and
  // -kiosk turn it on too. Its captions use keyboard_font (0: the first of `fonts` that loaded,
  // else the built-in font, which shows ASCII only).
  bool screen_keyboard = false;
  int16_t keyboard_font = 0;
  uint16_t keyboard_scheme = SCHEME_BUTTON, keyboard_back_scheme = SCHEME_PANEL_GREY;
};

class APPLICATION {
 public:
  APPLICATION(int argc, char** argv, const APPLICATION_OPTIONS& options = {});
  ~APPLICATION();
  APPLICATION(const APPLICATION&) = delete;
  APPLICATION& operator=(const APPLICATION&) = delete;

  // True when the program can run. False after -help (Status 0), a usage mistake (Status 2: a
  // bad switch or script, a script over SCRIPT_MAX_BYTES, one file named by two of -script,
  // -record, -shot and -dump, a -drive folder that is not one) or graphics that could not start
  // (Status 1); the reason is already printed.
  bool Ready() const { return kernel != nullptr; }
  int Status() const { return status; }

  // Loads a font file and returns its font number, or 0 (the built-in font) when it cannot be
  // loaded. A name without a '/' is looked for on the font path (QOR_FONT_PATH, the program's
  // folder, the build's and the installed font folders, the working directory); a font found
  // nowhere is named on standard error.
  int16_t LoadFont(const char* name);
  // The font number of options.fonts[index] (0 when it did not load or there is none).
  int16_t Font(size_t index) const;

  // Opens a window above the others; the kernel owns it from now on (OF_AUTO_DELETE windows are
  // deleted when they close). A null window (a failed allocation) is ignored; without a kernel
  // (not Ready) an OF_AUTO_DELETE window is deleted at once.
  void Open(WINDOW* window);

  // Runs until the program is asked to quit (Esc, EV_QUIT, the end of a script, a closed window,
  // SIGTERM, SIGHUP, SIGQUIT or SIGINT), writes the -shot and -dump files, closes the recording
  // and shuts down. Returns the exit status: the kernel's; 2 when a script command or an
  // end-of-run file failed or the program ended before the script was through; 128 + the
  // signal's number after a stop signal.
  int Run();

  KERNEL* Kernel() const { return kernel; }
  KIT_DISPLAY* Display() const { return display; }
  WINDOW* Desktop() const { return desktop; }
  int16_t DisplayCode() const { return display_code; }  // the KIT_DRIVER_ code of the backend used
  int16_t Width() const { return width; }
  int16_t Height() const { return height; }
  // The script runner of a scripted or headless run, or of a run that writes -shot or -dump at
  // its end; the recorder of -record. Null when there is none.
  SCRIPT_RUNNER* Runner() const { return runner.get(); }
  SCRIPT_RECORDER* Recorder() const { return recorder.get(); }
  // The switches the command line gave.
  const COMMAND_LINE_OPTIONS& Switches() const { return switches; }

  // Deletes the kernel and everything it holds without running (Run does this itself).
  void ShutDown();

 private:
  bool ReadCommandLine(int argc, char** argv, const APPLICATION_OPTIONS& options,
                       int16_t& display_code_out, int16_t& mouse_code);
  bool StartGraphics(int16_t display_code_in, const APPLICATION_OPTIONS& options, int argc,
                     char** argv);
  // Creates the -record file once graphics have started; false (and Status 2) when it cannot. A
  // program that applies no calibration has its finger readings recorded.
  bool StartRecording(bool apply_calibration);
  void AddDevices(int argc, char** argv, const APPLICATION_OPTIONS& options, int16_t mouse_code);
  void OpenDesktop(uint16_t scheme_id);
  void StartScript();
  // The touch calibration the fingers pass; false (and Status 2) when its file is bad.
  bool LoadTouchCalibration();
  bool WritePanelShot(const std::string& file);
  // Ends the start-up early with a status; everything made so far is deleted.
  void Abandon(int exit_status);

  KERNEL* kernel = nullptr;
  KIT_DISPLAY* display = nullptr;
  WINDOW* desktop = nullptr;
  int status = 0;
  COMMAND_LINE_OPTIONS switches;
  int16_t display_code = 0;
  int16_t width = 0, height = 0;
  std::vector<int16_t> fonts;
  bool scripted = false;
  std::string program_name;
  std::unique_ptr<SCRIPT_RUNNER> runner;
  std::unique_ptr<SCRIPT_RECORDER> recorder;
  std::vector<SCRIPT_COMMAND> commands;
};

}  // namespace qor

#pragma once
// The program's start-up and shut-down: builds the kernel, the display, the fonts, the devices
// and the desktop in a fixed order, runs the kernel's loop, tears everything down through the
// kernel and prints the closing text. The only place that knows which concrete display, pointer
// device and application objects exist.

#include <cstdint>
#include <memory>

#include "qor/core/scheme.h"

namespace qor {
class KERNEL;
class KIT_DISPLAY;
class WINDOW;
class SCRIPT_RUNNER;
class SCRIPT_RECORDER;
}  // namespace qor
using namespace qor;

// The demonstration's colour schemes, ids 1 to 23 and an entry with id 0 that ends the table.
// Static data the kernel does not own; the desktop colour window changes entry 11 in place.
extern SCHEME demo_schemes[24];

// Font numbers of SYSTEM96.FNT, SYSTEM64.FNT and SYSTEM72.FNT (0 when one did not load), and the
// background window, for the demonstration's windows.
extern int16_t demo_font_96, demo_font_64, demo_font_72;
extern WINDOW* demo_desktop;

// Everything the start-up built, for the run and the shut-down.
struct QOR_PROGRAM {
  KERNEL* kernel = nullptr;
  KIT_DISPLAY* display = nullptr;
  int16_t display_code = 0;
  int16_t width = 0, height = 0;
  std::unique_ptr<SCRIPT_RUNNER> runner;      // a scripted or headless run, or end-of-run files
  std::unique_ptr<SCRIPT_RECORDER> recorder;  // -record
  QOR_PROGRAM();
  ~QOR_PROGRAM();
};

// Returned by StartUp when everything is built and the loop can run.
constexpr int STARTUP_READY = -1;

// The start-up sequence up to the run. Returns STARTUP_READY with `program` filled in, or the
// exit status when the program ends here: -help (0), a bad switch or script (2, message on
// standard error), graphics that cannot start (0, "METAGRAPHICS error: CODE" on standard
// output).
int StartUp(int argc, char** argv, QOR_PROGRAM& program);
// Runs the loop, writes the end-of-run files, shuts down through the kernel and prints the
// closing text. Returns the exit status: Run's result, or 2 when a script command or an
// end-of-run file failed.
int RunAndShutDown(QOR_PROGRAM& program);
// Deletes the kernel and everything it holds, without running; for a program that stops after
// StartUp.
void ShutDown(QOR_PROGRAM& program);

// The whole program: StartUp, then RunAndShutDown.
int QorMain(int argc, char** argv);

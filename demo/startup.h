#pragma once
// The demonstration's start-up and shut-down, on the library's APPLICATION: the standard scheme
// table, the three fonts, the point-of-sale managers as the program's own devices, the star-field
// screen saver, and the main window. The only place that knows which application objects exist.

#include <cstdint>
#include <memory>

#include "qor/app/application.h"
#include "qor/core/scheme.h"

using namespace qor;

// The demonstration's colour schemes are the library's standard table (ids 1 to 23); the desktop
// colour window changes entry 11 in place.
inline SCHEME* const demo_schemes = standard_schemes;

// Font numbers of SYSTEM96.FNT, SYSTEM64.FNT and SYSTEM72.FNT (0 when one did not load), and the
// background window, for the demonstration's windows.
extern int16_t demo_font_96, demo_font_64, demo_font_72;
extern WINDOW* demo_desktop;

// Everything the start-up built, for the run and the shut-down.
struct QOR_PROGRAM {
  std::unique_ptr<APPLICATION> app;
  KERNEL* kernel = nullptr;
  KIT_DISPLAY* display = nullptr;
  SCRIPT_RUNNER* runner = nullptr;      // a scripted or headless run, or end-of-run files
  SCRIPT_RECORDER* recorder = nullptr;  // -record
  QOR_PROGRAM();
  ~QOR_PROGRAM();
};

// Returned by StartUp when everything is built and the loop can run.
constexpr int STARTUP_READY = -1;

// The start-up sequence up to the run. Returns STARTUP_READY with `program` filled in, or the
// exit status when the program ends here: -help (0), a bad switch or script (2, message on
// standard error), graphics that cannot start (1, "METAGRAPHICS error: CODE" on standard
// output and the reason on standard error).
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

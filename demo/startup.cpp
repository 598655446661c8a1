/*
 * Starts the demonstration on one APPLICATION and publishes the pieces other demo code reaches
 * through globals. StartUp sets the options, builds the application and returns its status at once
 * if it is not ready. Otherwise it stores the three font numbers and the desktop window, opens the
 * main window, and hands the application and its kernel, display, runner and recorder pointers to
 * QOR_PROGRAM. RunAndShutDown runs the loop and calls ShutDown, which clears those pointers and
 * demo_desktop. It then prints the closing text from the application object the program still
 * holds.
 */
#include "demo/startup.h"

#include <cstdio>
#include <new>

#include "demo/main_window.h"
#include "pos/menu_manager.h"
#include "pos/ticket_manager.h"
#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/driver.h"
#include "qor/platform/backend.h"
#include "qor/window/window.h"

using namespace qor;

int16_t demo_font_96 = 0, demo_font_64 = 0, demo_font_72 = 0;
WINDOW* demo_desktop = nullptr;

namespace {

constexpr int16_t SAVER_SECONDS = 60;  // a minute without input brings up the star field

// The closing text names the backend the run really used, and the others.
void PrintClosingText(int16_t display_code, int16_t width, int16_t height) {
  // Any display code other than the headless or console one falls through to the third text.
  const char* others = display_code == KIT_DRIVER_HEADLESS
                           ? "SDL2 window and the console's KMS/DRM screen are"
                       : display_code == KIT_DRIVER_CONSOLE
                           ? "SDL2 window and the headless backend with PNG screenshots are"
                           : "console's KMS/DRM screen and the headless backend with PNG "
                             "screenshots are";
  std::printf(
      "  > Graphics: the QOR software rasteriser, %d x %d in 16 colours, %s\n"
      "  > Copyright (c) the QOR developers. All rights reserved.\n"
      "  > The graphics layer is part of the QOR library and is not sold separately.\n"
      "  >\n"
      "  > The %s supported as well.\n",
      width, height, BackendDescription().c_str(), others);
  std::fflush(stdout);
}

}  // namespace

QOR_PROGRAM::QOR_PROGRAM() = default;
QOR_PROGRAM::~QOR_PROGRAM() = default;

int StartUp(int argc, char** argv, QOR_PROGRAM& program) {
  APPLICATION_OPTIONS options;
  options.title = "QOR demonstration";
  options.schemes = demo_schemes;
  options.fonts = {"SYSTEM96.FNT", "SYSTEM64.FNT", "SYSTEM72.FNT"};
  // The point-of-sale managers poll after the timer, the ticket's after the menu's.
  options.add_devices = [](KERNEL& kernel) {
    kernel.AddDevice(new (std::nothrow) MENU_MANAGER).AddDevice(new (std::nothrow) TICKET_MANAGER);
  };
  options.saver_seconds = SAVER_SECONDS;
  // The demonstration ends with Esc everywhere, as a kiosk run too: it is shown, not left
  // alone in front of visitors.
  options.esc_quits = KIOSK_CHOICE::ON;
  // The application lives on the heap so it can be moved into `program`; on an early return it is
  // destroyed here.
  auto app = std::make_unique<APPLICATION>(argc, argv, options);
  if (!app->Ready()) return app->Status();

  // Font(i) follows the order of options.fonts, so index 0 is SYSTEM96.FNT, 1 is SYSTEM64.FNT and
  // 2 is SYSTEM72.FNT.
  demo_font_96 = app->Font(0);
  demo_font_64 = app->Font(1);
  demo_font_72 = app->Font(2);
  // Set before the main window opens, so any window built from there on finds the desktop's scheme
  // through DesktopScheme.
  demo_desktop = app->Desktop();
  app->Open(new (std::nothrow) MAIN_WINDOW);

  // These pointers are read through `app` before the move below leaves it empty.
  program.kernel = app->Kernel();
  program.display = app->Display();
  program.runner = app->Runner();
  program.recorder = app->Recorder();
  program.app = std::move(app);
  return STARTUP_READY;
}

void ShutDown(QOR_PROGRAM& program) {
  // The guard covers a program that StartUp never filled.
  if (program.app) program.app->ShutDown();
  program.kernel = nullptr;
  program.display = nullptr;
  program.runner = nullptr;
  program.recorder = nullptr;
  // Cleared so that DesktopScheme returns null after the shut-down.
  demo_desktop = nullptr;
}

int RunAndShutDown(QOR_PROGRAM& program) {
  APPLICATION& app = *program.app;
  const int status = app.Run();
  ShutDown(program);
  // ShutDown leaves program.app set, so `app` can still report the display code and size here.
  PrintClosingText(app.DisplayCode(), app.Width(), app.Height());
  return status;
}

int QorMain(int argc, char** argv) {
  QOR_PROGRAM program;
  const int status = StartUp(argc, argv, program);
  if (status != STARTUP_READY) return status;
  return RunAndShutDown(program);
}

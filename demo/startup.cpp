#include "demo/startup.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "demo/main_window.h"
#include "pos/menu_manager.h"
#include "pos/ticket_manager.h"
#include "qor/app/recorder.h"
#include "qor/app/script.h"
#include "qor/core/kernel.h"
#include "qor/display/kit_display.h"
#include "qor/input/elodev.h"
#include "qor/input/keyboard.h"
#include "qor/input/mouse_device.h"
#include "qor/input/timer.h"
#include "qor/kit/driver.h"
#include "qor/platform/directory.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/touch.h"
#include "qor/saver/screen_saver.h"
#include "qor/saver/starfield.h"
#include "qor/window/window.h"

using namespace qor;

SCHEME demo_schemes[24] = {
    {1, 11, 8, 3, 3, 0, 1},   {2, 11, 8, 3, 3, 0, 1},   {3, 9, 8, 1, 1, 14, 1},
    {4, 15, 8, 7, 7, 0, 1},   {5, 0, 0, 0, 0, 0, 1},    {6, 0, 0, 3, 3, 14, 1},
    {7, 15, 8, 14, 15, 0, 4}, {8, 15, 8, 14, 15, 0, 4}, {9, 0, 0, 15, 0, 0, 1},
    {10, 15, 8, 7, 0, 7, 3},  {11, 15, 8, 3, 0, 0, 24}, {12, 15, 8, 1, 0, 0, 3},
    {13, 15, 8, 3, 0, 0, 3},  {14, 15, 8, 5, 0, 0, 3},  {15, 15, 8, 2, 0, 0, 3},
    {16, 15, 8, 7, 0, 0, 3},  {17, 9, 8, 1, 0, 15, 1},  {18, 10, 8, 2, 0, 15, 1},
    {19, 11, 8, 3, 0, 15, 1}, {20, 12, 8, 4, 0, 15, 1}, {21, 12, 8, 6, 0, 14, 1},
    {22, 13, 8, 5, 0, 14, 1}, {23, 4, 1, 15, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 0},
};

int16_t demo_font_96 = 0, demo_font_64 = 0, demo_font_72 = 0;
WINDOW* demo_desktop = nullptr;

namespace {

constexpr int16_t TOUCH_INTERRUPT = 101;
constexpr int16_t TOUCH_REPORT_INTERVAL = 2;
constexpr uint16_t DESKTOP_FLAGS = WF_BACKGROUND | OF_AUTO_DELETE | WF_OPAQUE;  // 0x5800
constexpr uint16_t DESKTOP_SCHEME = 11;
constexpr int EXIT_USAGE = 2;
// Graphics could not start: the failure text was written and nothing ran.
constexpr int EXIT_NO_GRAPHICS = 1;

constexpr const char* USAGE =
    "Usage: qordemo [switches] [MOUSE=ELO]\n"
    "Without arguments the mouse is the pointer; MOUSE=ELO makes the touch screen the pointer;\n"
    "any other argument leaves the program without a pointer (keyboard only).\n";

// "MOUSE=" followed by "ELO", in any case. The argument itself is left as it is.
bool SelectsTouchScreen(const char* arg) {
  std::string upper(arg ? arg : "");
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper.rfind("MOUSE=ELO", 0) == 0;
}

// The closing text names the graphics layer the run really used.
void PrintClosingText(const QOR_PROGRAM& program) {
  const bool window = program.display_code == KIT_DRIVER_SDL;
  std::printf(
      "  > Graphics: the QOR software rasteriser, %d x %d in 16 colours, %s\n"
      "  > Copyright (c) the QOR developers. All rights reserved.\n"
      "  > The graphics layer is part of the QOR library and is not sold separately.\n"
      "  >\n"
      "  > The %s is supported as well.",
      program.width, program.height,
      window ? "shown in an SDL2 window" : "kept in memory by the headless backend",
      window ? "headless backend with PNG screenshots" : "SDL2 window backend");
  std::fflush(stdout);
}

}  // namespace

QOR_PROGRAM::QOR_PROGRAM() = default;
QOR_PROGRAM::~QOR_PROGRAM() = default;

int StartUp(int argc, char** argv, QOR_PROGRAM& program) {
  // The kernel, with the demonstration's settings and colour schemes.
  auto* kernel = new KERNEL(16, 32);
  kernel->control_width = 24;
  kernel->control_height = 24;
  kernel->schemes = demo_schemes;

  // Driver choice from the switches.
  int16_t display_code = KIT_DRIVER_NONE;
  int16_t mouse_code = 0;
  if (KitSelectDrivers(argc, argv, display_code, mouse_code) != 0) {
    std::fprintf(stderr, "qordemo: %s\n", kit_options.error.c_str());
    delete kernel;
    return EXIT_USAGE;
  }
  // The file picker's drives: C: is the root unless a switch maps it elsewhere.
  for (const auto& drive : kit_options.drives) SetDriveMapping(drive.letter, drive.dir.c_str());
  if (kit_options.help) {
    std::printf("%s%s", USAGE, KitSwitchHelp());
    delete kernel;
    return 0;
  }
  // Script and recording files are checked before graphics start, so a mistake costs nothing.
  const bool scripted = !kit_options.script.empty() || display_code == KIT_DRIVER_HEADLESS;
  std::vector<SCRIPT_COMMAND> commands;
  std::string error;
  if (!kit_options.script.empty() && !LoadScript(kit_options.script, commands, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    delete kernel;
    return EXIT_USAGE;
  }
  std::unique_ptr<SCRIPT_RECORDER> recorder;
  if (!kit_options.record.empty()) {
    recorder = std::make_unique<SCRIPT_RECORDER>();
    if (!recorder->Open(kit_options.record, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      delete kernel;
      return EXIT_USAGE;
    }
  }

  // The display: graphics start here.
  auto* display = new (std::nothrow) KIT_DISPLAY(display_code);
  if (!display || !display->ready) {
    // The failure text stands as the program has always written it, but the exit status says
    // that nothing ran: a start-up script must be able to tell.
    std::printf("METAGRAPHICS error: %d\n\n", display ? display->init_result : 0);
    std::fflush(stdout);
    if (!kit_options.error.empty())
      std::fprintf(stderr, "qordemo: %s\n", kit_options.error.c_str());
    delete display;
    delete kernel;
    return EXIT_NO_GRAPHICS;
  }
  // A script runs on the virtual clock whichever backend shows it. The kernel read the clock
  // before graphics chose it; it starts again from the clock now in use.
  if (!kit_options.script.empty() && !HostClockIsVirtual())
    HostUseVirtualClock(kit_options.hour, kit_options.minute, kit_options.second, kit_options.year,
                        kit_options.month, kit_options.day);
  kernel->now = kernel->last_activity = kernel->last_caret_toggle = kernel->last_blink =
      HostTicks();

  // Fonts, the zoom animation, and the display handed to the kernel.
  demo_font_96 = display->LoadFont("SYSTEM96.FNT", 128, 0);
  demo_font_64 = display->LoadFont("SYSTEM64.FNT", 128, 0);
  demo_font_72 = display->LoadFont("SYSTEM72.FNT", 128, 0);
  display->zoom_steps = 10;
  kernel->SetDisplay(display);

  // The pointer: the mouse without arguments; with arguments, one touch screen for each
  // MOUSE=ELO, added at once, and no mouse even when none matched.
  MOUSE_DEVICE* mouse = nullptr;
  if (argc <= 1) {
    mouse = new METAGRAPHICS_MOUSE(mouse_code);
  } else {
    for (int i = 1; i < argc; ++i) {
      if (!SelectsTouchScreen(argv[i])) continue;
      kernel->AddDevice(new ELODEV(TOUCH_INTERRUPT, TOUCH_REPORT_INTERVAL));
      // The window's left mouse button touches the screen too.
      kit_options.mouse_is_touch = true;
    }
  }
  display->mouse = mouse;

  // Application devices: the point-of-sale managers first, the ticket's before the menu's.
  auto* ticket_manager = new (std::nothrow) TICKET_MANAGER;
  auto* menu_manager = new (std::nothrow) MENU_MANAGER;
  auto* timer = new TIMER;
  auto* keyboard = new KEYBOARD(KEY_ESC);

  // Polling order: pointer, keyboard, timer, then the point-of-sale managers.
  kernel->AddDevice(mouse).AddDevice(keyboard).AddDevice(timer);
  kernel->AddDevice(menu_manager).AddDevice(ticket_manager);

  // The screen saver, the last device: a minute without input brings up the star field. The
  // star field is made only when the saver itself could be.
  kernel->AddDevice(new (std::nothrow) SCREEN_SAVER(60, new (std::nothrow) STARFIELD(50, 25)));

  // The desktop: the background window under everything, painted with scheme 11's pattern.
  demo_desktop = new WINDOW;
  demo_desktop->flags = DESKTOP_FLAGS;
  demo_desktop->scheme = kernel->GetScheme(DESKTOP_SCHEME);

  auto* main_window = new (std::nothrow) MAIN_WINDOW;

  kernel->OpenWindow(demo_desktop);
  kernel->OpenWindow(main_window);

  program.kernel = kernel;
  program.display = display;
  program.display_code = kit_options.display_code;
  program.width = display->screen.Width();
  program.height = display->screen.Height();
  // Scripted and headless runs take their input from the script (a headless run without one is
  // an empty script: it settles and ends). A live run still writes -shot and -dump at its end.
  if (scripted || !kit_options.shot.empty() || !kit_options.dump.empty()) {
    program.runner =
        std::make_unique<SCRIPT_RUNNER>(std::move(commands), kit_options.shot, kit_options.dump);
    if (scripted) program.runner->Install();
  }
  if (recorder) {
    recorder->Install();
    program.recorder = std::move(recorder);
  }
  return STARTUP_READY;
}

void ShutDown(QOR_PROGRAM& program) {
  if (program.runner) program.runner->Uninstall();
  if (program.recorder) program.recorder->Uninstall();
  // Windows close from the top, devices are removed and deleted, the display stops graphics.
  delete program.kernel;
  program.kernel = nullptr;
  program.display = nullptr;
  demo_desktop = nullptr;
}

int RunAndShutDown(QOR_PROGRAM& program) {
  int status = program.kernel->Run();
  if (program.runner) {
    // A run ended by a key or by `quit` still leaves its screenshot and dump.
    program.runner->Finish();
    if (program.runner->Status() != 0) status = program.runner->Status();
  }
  if (program.recorder && !program.recorder->Close()) status = EXIT_USAGE;
  ShutDown(program);
  PrintClosingText(program);
  return status;
}

int QorMain(int argc, char** argv) {
  QOR_PROGRAM program;
  const int status = StartUp(argc, argv, program);
  if (status != STARTUP_READY) return status;
  return RunAndShutDown(program);
}

#include "qor/app/application.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "qor/app/recorder.h"
#include "qor/controls/screen_keyboard.h"
#include "qor/display/kit_display.h"
#include "qor/input/elodev.h"
#include "qor/input/keyboard.h"
#include "qor/input/mouse_device.h"
#include "qor/input/timer.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/platform/backend.h"
#include "qor/platform/calibration.h"
#include "qor/platform/directory.h"
#include "qor/platform/host.h"
#include "qor/platform/host_files.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/png.h"
#include "qor/platform/quote.h"
#include "qor/platform/rotation.h"
#include "qor/platform/stop_signals.h"
#include "qor/saver/idle_notice.h"
#include "qor/saver/screen_saver.h"
#include "qor/saver/starfield.h"
#include "qor/window/window.h"

namespace qor {

namespace {

constexpr int16_t TOUCH_INTERRUPT = 101;
constexpr int16_t TOUCH_REPORT_INTERVAL = 2;
constexpr uint16_t DESKTOP_FLAGS = WF_BACKGROUND | OF_AUTO_DELETE | WF_OPAQUE;  // 0x5800
constexpr int16_t SAVER_STARS = 50, SAVER_TRAIL_STEPS = 25;

// "MOUSE=" followed by "ELO", in any case. The argument itself is left as it is.
bool SelectsTouchScreen(const char* arg) {
  std::string upper(arg ? arg : "");
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper.rfind("MOUSE=ELO", 0) == 0;
}

// The touch calibration file: -calibration, else $QOR_CALIBRATION; "" for none. `name` says
// which gave it, for messages.
std::string CalibrationFile(const COMMAND_LINE_OPTIONS& options, const char** name = nullptr) {
  if (name) *name = "-calibration";
  if (!options.calibration.empty()) return options.calibration;
  if (name) *name = "$QOR_CALIBRATION";
  const char* env = std::getenv("QOR_CALIBRATION");
  return env ? env : "";
}

// Two switches naming one file would have one undo the other (the recording would overwrite the
// script, the dump the screenshot, the screenshot the calibration): the message saying which,
// or "".
std::string SharedFile(const COMMAND_LINE_OPTIONS& options) {
  struct NAMED {
    const char* name;
    const std::string* file;
  };
  const char* calibration_name = nullptr;
  const std::string calibration = CalibrationFile(options, &calibration_name);
  // clang-format off
  const NAMED files[] = {{calibration_name, &calibration},
                         {"-script", &options.script},
                         {"-record", &options.record},
                         {"-shot", &options.shot},
                         {"-dump", &options.dump},
                         {"-panelshot", &options.panelshot}};
  // clang-format on
  for (size_t i = 0; i < std::size(files); ++i) {
    for (size_t j = i + 1; j < std::size(files); ++j) {
      if (files[i].file->empty() || files[j].file->empty()) continue;
      if (HostSameFile(*files[i].file, *files[j].file))
        return std::string(files[i].name) + " and " + files[j].name + " both name " +
               Quote(*files[j].file) + "; give each its own file";
    }
  }
  return "";
}

// The pointer the program gets: -kiosk makes FROM_ARGUMENTS a touch screen.
POINTER_CHOICE Pointer(const APPLICATION_OPTIONS& options, const COMMAND_LINE_OPTIONS& switches) {
  if (options.pointer == POINTER_CHOICE::FROM_ARGUMENTS && switches.kiosk)
    return POINTER_CHOICE::TOUCH;
  return options.pointer;
}

// Whether the pointer is a touch screen, so that the window's left mouse button touches it too:
// by the arguments, one touch screen for each MOUSE=ELO.
bool PointerIsTouch(POINTER_CHOICE pointer, int argc, char** argv) {
  if (pointer == POINTER_CHOICE::TOUCH) return true;
  if (pointer != POINTER_CHOICE::FROM_ARGUMENTS) return false;
  for (int i = 1; i < argc; ++i)
    if (SelectsTouchScreen(argv[i])) return true;
  return false;
}

// The last part of argv[0], for messages and -help.
std::string ProgramName(int argc, char** argv) {
  std::string name = argc > 0 && argv[0] ? argv[0] : "qor";
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return name.empty() ? "qor" : name;
}

}  // namespace

APPLICATION::APPLICATION(int argc, char** argv, const APPLICATION_OPTIONS& options)
    : program_name(ProgramName(argc, argv)) {
  // The kernel first: it reads the clock and takes the library's settings.
  kernel = new KERNEL(options.event_queue, options.deferred_queue);
  kernel->control_width = options.control_width;
  kernel->control_height = options.control_height;
  kernel->schemes = CopySchemes(options.schemes);
  if (kernel->schemes) kernel->flags |= KF_OWNS_SCHEMES;

  int16_t chosen_display = KIT_DRIVER_NONE, mouse_code = 0;
  if (!ReadCommandLine(argc, argv, options, chosen_display, mouse_code)) return;
  if (!StartGraphics(chosen_display, options, argc, argv)) return;
  if (!StartRecording(options.apply_calibration)) return;

  // Fonts, the zoom animation, and the display handed to the kernel.
  for (const std::string& name : options.fonts) fonts.push_back(LoadFont(name.c_str()));
  display->zoom_steps = options.zoom_steps;
  kernel->SetDisplay(display);

  AddDevices(argc, argv, options, mouse_code);
  OpenDesktop(options.desktop_scheme);
  StartScript();
}

APPLICATION::~APPLICATION() {
  ShutDown();
}

bool APPLICATION::ReadCommandLine(int argc, char** argv, const APPLICATION_OPTIONS& options,
                                  int16_t& chosen_display, int16_t& mouse_code) {
  if (ReadSwitches(argc, argv, switches, chosen_display, mouse_code) != 0) {
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), switches.error.c_str());
    Abandon(EXIT_USAGE);
    return false;
  }
  // The program's own rotation, unless the command line names one.
  if (!switches.rotation_set) {
    if (!ValidRotation(options.rotation)) {
      std::fprintf(stderr, "%s: the program's rotation %d is not 0, 90, 180 or 270\n",
                   program_name.c_str(), static_cast<int>(options.rotation));
      Abandon(EXIT_USAGE);
      return false;
    }
    switches.rotation = options.rotation;
  }
  // The file picker's drives: C: is the root unless a switch maps it elsewhere; a drive of a
  // switch shows only what lies inside its folder.
  for (const auto& drive : switches.drives) {
    if (SetConfinedDrive(drive.letter, drive.dir.c_str())) continue;
    std::fprintf(stderr, "%s: -drive=%c: cannot map %s: %s\n", program_name.c_str(), drive.letter,
                 Quote(drive.dir).c_str(), std::strerror(errno));
    Abandon(EXIT_USAGE);
    return false;
  }
  if (switches.help) {
    std::printf(
        "Usage: %s [switches] [MOUSE=ELO]\n"
        "Without arguments the mouse is the pointer; MOUSE=ELO makes the touch screen the "
        "pointer;\n"
        "any other argument leaves the program without a pointer (keyboard only).\n",
        program_name.c_str());
    if (options.usage && *options.usage) std::printf("%s\n", options.usage);
    std::printf("%s", SwitchHelp());
    std::fflush(stdout);
    Abandon(0);
    return false;
  }
  // Script and recording files are checked before graphics start, so a mistake costs nothing.
  scripted = !switches.script.empty() || chosen_display == KIT_DRIVER_HEADLESS;
  std::string error = SharedFile(switches);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), error.c_str());
    Abandon(EXIT_USAGE);
    return false;
  }
  if (!switches.script.empty() && !LoadScript(switches.script, commands, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    Abandon(EXIT_USAGE);
    return false;
  }
  if (options.apply_calibration && !LoadTouchCalibration()) return false;
  return true;
}

bool APPLICATION::StartGraphics(int16_t chosen_display, const APPLICATION_OPTIONS& options,
                                int argc, char** argv) {
  BACKEND_REQUEST request = switches.Request();
  request.title = options.title ? options.title : "QOR";
  request.mouse_is_touch = PointerIsTouch(Pointer(options, switches), argc, argv);
  display = new (std::nothrow) KIT_DISPLAY(chosen_display, request);
  if (!display || !display->ready) {
    // The failure text stands as the library has always written it; the status says that
    // nothing ran, so a start-up script can tell.
    std::printf("METAGRAPHICS error: %d\n\n", display ? display->init_result : 0);
    std::fflush(stdout);
    if (!BackendError().empty())
      std::fprintf(stderr, "%s: %s\n", program_name.c_str(), BackendError().c_str());
    delete display;
    display = nullptr;
    Abandon(EXIT_NO_GRAPHICS);
    return false;
  }
  // A script runs on the virtual clock whichever backend shows it. The kernel read the clock
  // before graphics chose it; it starts again from the clock now in use.
  if (!switches.script.empty() && !HostClockIsVirtual())
    HostUseVirtualClock(switches.hour, switches.minute, switches.second, switches.year,
                        switches.month, switches.day);
  kernel->now = kernel->last_activity = kernel->last_caret_toggle = kernel->last_blink =
      HostTicks();
  display_code = BackendDisplayCode();
  width = display->screen.Width();
  height = display->screen.Height();
  return true;
}

bool APPLICATION::StartRecording(bool apply_calibration) {
  if (switches.record.empty()) return true;
  // Created only now that the run has started: a start that fails leaves an old recording as
  // it was.
  recorder = std::make_unique<SCRIPT_RECORDER>();
  recorder->NameProgram(program_name);
  std::string error;
  if (!recorder->Open(switches.record, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    delete display;
    display = nullptr;
    Abandon(EXIT_USAGE);
    return false;
  }
  recorder->KeepPanelReadings(!apply_calibration);
  // The recording starts from the clock now in use, as its replay will: the program's own waits
  // from here on (a window zooming open) are the replay's too.
  recorder->Install();
  return true;
}

void APPLICATION::AddDevices(int argc, char** argv, const APPLICATION_OPTIONS& options,
                             int16_t mouse_code) {
  // The pointer. By the arguments: the mouse without any; with arguments, one touch screen for
  // each MOUSE=ELO, added at once, and no mouse even when none matched.
  MOUSE_DEVICE* mouse = nullptr;
  auto add_touch = [&] {
    kernel->AddDevice(new (std::nothrow) ELODEV(TOUCH_INTERRUPT, TOUCH_REPORT_INTERVAL));
  };
  switch (Pointer(options, switches)) {
    case POINTER_CHOICE::FROM_ARGUMENTS:
      if (argc <= 1) {
        mouse = new (std::nothrow) METAGRAPHICS_MOUSE(mouse_code);
      } else {
        for (int i = 1; i < argc; ++i)
          if (SelectsTouchScreen(argv[i])) add_touch();
      }
      break;
    case POINTER_CHOICE::MOUSE:
      mouse = new (std::nothrow) METAGRAPHICS_MOUSE(mouse_code);
      break;
    case POINTER_CHOICE::TOUCH:
      add_touch();
      break;
    case POINTER_CHOICE::NONE:
      break;
  }
  display->mouse = mouse;

  auto chosen = [&](KIOSK_CHOICE choice) {
    return choice == KIOSK_CHOICE::ON || (choice == KIOSK_CHOICE::BY_KIOSK && !switches.kiosk);
  };
  // Polling order: pointer, keyboard, timer, the app's devices, the idle notice, the screen
  // saver last.
  kernel->AddDevice(mouse)
      .AddDevice(new (std::nothrow) KEYBOARD(chosen(options.esc_quits) ? KEY_ESC : 0))
      .AddDevice(new (std::nothrow) TIMER);
  if (options.screen_keyboard || switches.keyboard || switches.kiosk) {
    // The first font that loaded, and the lowest, for captions the first is too wide for.
    int16_t font = options.keyboard_font, small = 0;
    for (size_t i = 0; font == 0 && i < fonts.size(); ++i) font = fonts[i];
    for (int16_t f : fonts)
      if (f && (!small || display->FontHeight(f) < display->FontHeight(small))) small = f;
    kernel->AddDevice(new (std::nothrow) SCREEN_KEYBOARD(
        font, options.keyboard_scheme, options.keyboard_back_scheme, small ? small : font));
  }
  if (options.add_devices) options.add_devices(*kernel);
  if (options.idle_seconds > 0)
    kernel->AddDevice(new (std::nothrow) IDLE_NOTICE(options.idle_seconds, options.idle_code));
  // The star field is made only when the saver itself could be.
  if (options.saver_seconds > 0) {
    auto* saver = new (std::nothrow) SCREEN_SAVER(
        options.saver_seconds, new (std::nothrow) STARFIELD(SAVER_STARS, SAVER_TRAIL_STEPS));
    if (saver) saver->wake_touch_acts = chosen(options.wake_touch_acts) ? 1 : 0;
    kernel->AddDevice(saver);
  }
}

void APPLICATION::OpenDesktop(uint16_t scheme_id) {
  // The background window under everything, painted with the scheme's pattern.
  desktop = new WINDOW;
  desktop->flags = DESKTOP_FLAGS;
  desktop->scheme = kernel->GetScheme(scheme_id);
  kernel->OpenWindow(desktop);
}

void APPLICATION::StartScript() {
  // Scripted and headless runs take their input from the script (a headless run without one is
  // an empty script: it settles and ends). A live run still writes -shot and -dump at its end.
  if (scripted || !switches.shot.empty() || !switches.dump.empty()) {
    runner = std::make_unique<SCRIPT_RUNNER>(std::move(commands), switches.shot, switches.dump);
    runner->CheckEveryStep(switches.check);
    if (scripted) runner->Install();
  }
}

void APPLICATION::Abandon(int exit_status) {
  status = exit_status;
  SetHostCalibration(CALIBRATION{});
  recorder.reset();
  delete kernel;
  kernel = nullptr;
}

bool APPLICATION::LoadTouchCalibration() {
  const std::string file = CalibrationFile(switches);
  CALIBRATION calibration;
  std::string error;
  // The reason names the file, which is shown quoted; what the reason quotes of the file's
  // contents is quoted in it.
  if (!file.empty() && !LoadCalibration(file, calibration, error)) {
    const std::string reason = error.substr(std::min(error.size(), file.size()));
    std::fprintf(stderr, "%s: touch calibration %s%s\n", program_name.c_str(), Quote(file).c_str(),
                 reason.c_str());
    Abandon(EXIT_USAGE);
    return false;
  }
  SetHostCalibration(calibration);
  return true;
}

// The picture as the turned panel shows it.
bool APPLICATION::WritePanelShot(const std::string& file) {
  int16_t pw = 0, ph = 0;
  PanelSize(HostRotation(), kit_surface->Width(), kit_surface->Height(), pw, ph);
  KIT_SURFACE panel(pw, ph);
  TurnSurface(*kit_surface, HostRotation(), panel);
  if (WriteSurfacePng(panel, file.c_str())) return true;
  std::fprintf(stderr, "%s: cannot write the panel screenshot %s: %s\n", program_name.c_str(),
               Quote(file).c_str(), std::strerror(errno));
  return false;
}

int16_t APPLICATION::LoadFont(const char* name) {
  return display ? display->LoadFont(name, 128, 0) : 0;
}

int16_t APPLICATION::Font(size_t index) const {
  return index < fonts.size() ? fonts[index] : 0;
}

void APPLICATION::Open(WINDOW* window) {
  if (!window) return;
  if (kernel) {
    kernel->OpenWindow(window);
  } else if (window->flags & OF_AUTO_DELETE) {
    delete window;  // nothing to open it in, and the caller gave it away
  }
}

int APPLICATION::Run() {
  if (!kernel) return status;
  // SIGTERM, SIGHUP, SIGQUIT and SIGINT end the loop as a closed window does, so the run still
  // leaves its screenshot, dump and recording; a second one ends the program at once.
  HostCatchStopSignals();
  status = kernel->Run();
  if (runner) {
    // A run ended by a key or by `quit` still leaves its screenshot and dump.
    runner->Finish();
    if (runner->Status() != 0) status = runner->Status();
  }
  if (recorder && !recorder->Close()) status = EXIT_USAGE;
  if (!switches.panelshot.empty() && kit_surface && !WritePanelShot(switches.panelshot))
    status = EXIT_USAGE;
  ShutDown();
  HostReleaseStopSignals();
  // Stopped by a signal, the status says so as a shell would (128 + its number).
  if (const int signal = HostStopSignal()) {
    std::fprintf(stderr, "%s: stopped by %s\n", program_name.c_str(), HostSignalName(signal));
    status = 128 + signal;
  }
  return status;
}

void APPLICATION::ShutDown() {
  if (runner) runner->Uninstall();
  if (recorder) recorder->Uninstall();
  runner.reset();
  recorder.reset();
  // Windows close from the top, devices are removed and deleted, the display stops graphics.
  delete kernel;
  kernel = nullptr;
  display = nullptr;
  desktop = nullptr;
  SetHostCalibration(CALIBRATION{});
}

}  // namespace qor

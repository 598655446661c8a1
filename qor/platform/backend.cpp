#include "qor/platform/backend.h"

#include <strings.h>
#include <unistd.h>

#include <memory>
#include <new>

#include "qor/kit/surface.h"
#include "qor/platform/console_backend.h"
#include "qor/platform/headless_backend.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/rotation.h"
#include "qor/platform/sdl_api.h"
#include "qor/platform/sdl_backend.h"
#include "qor/platform/touch.h"

namespace qor {

namespace {

// The running backend, exactly one of the three, and the surface, while one is started.
struct RUNNING {
  std::unique_ptr<HEADLESS_BACKEND> headless;
  std::unique_ptr<SDL_BACKEND> window;
  std::unique_ptr<CONSOLE_BACKEND> console;
  KIT_SURFACE* surface = nullptr;
  int16_t display_code = KIT_DRIVER_NONE;
  std::string description;
  std::string error;
  HOOK_LINK<HOST_PUMP_HOOK> pump;
  HOOK_LINK<HOST_IDLE_HOOK> idle;
};
RUNNING running;

// The loop's pump and idle wait go to the backend that shows the surface.
template <class BACKEND>
void HookUp(BACKEND* backend) {
  running.pump.Install(HostHooks().pump,
                       {[](void* b) { static_cast<BACKEND*>(b)->Pump(); }, backend});
  running.idle.Install(
      HostHooks().idle,
      {[](void* b, int32_t ticks) { static_cast<BACKEND*>(b)->Idle(ticks); }, backend});
}

// A kiosk without a display server draws on the console through the console backend, which
// needs a DRM device. False, with the reason in running.error, when there is none.
bool DrmDevicePresent() {
  for (int card = 0; card < 16; ++card) {
    const std::string device = "/dev/dri/card" + std::to_string(card);
    if (access(device.c_str(), F_OK) == 0) return true;
  }
  running.error =
      "-kiosk: no display server (DISPLAY and WAYLAND_DISPLAY are not set) and no DRM device "
      "(/dev/dri/card*) to draw on the console";
  return false;
}

// SDL2's own name for what it shows on: its KMS/DRM driver is a full screen, not a window.
std::string SdlDescription() {
  const SDL_API* sdl = Sdl();
  const char* driver = sdl ? sdl->GetCurrentVideoDriver() : nullptr;
  if (driver && strcasecmp(driver, "kmsdrm") == 0)
    return "shown full screen through SDL2's KMS/DRM driver";
  return "shown in an SDL2 window";
}

// Opens the SDL2 window (or full screen); 0 or an error code with running.error set.
int16_t StartWindow(KIT_SURFACE* surface, const BACKEND_REQUEST& request) {
  running.window = std::make_unique<SDL_BACKEND>();
  running.window->SetRequest(request);
  const int16_t result = running.window->Open(surface, request.scale, request.fullscreen);
  if (result != 0) {
    running.error = result == KIT_ERROR_LIBRARY ? SdlLoadError() : running.window->Error();
    running.window.reset();
    return result;
  }
  kit_host = running.window.get();
  HookUp(running.window.get());
  running.description = SdlDescription();
  return 0;
}

// Opens the console backend for a kiosk; 0 or an error code with running.error set.
int16_t StartConsole(KIT_SURFACE* surface) {
  running.console = std::make_unique<CONSOLE_BACKEND>();
  const int16_t result = running.console->Open(surface);
  if (result != 0) {
    running.error = running.console->Error();
    running.console.reset();
    return result;
  }
  kit_host = running.console.get();
  HookUp(running.console.get());
  running.display_code = KIT_DRIVER_CONSOLE;
  running.description = "shown on the console through KMS/DRM";
  return 0;
}

void StartHeadless(const BACKEND_REQUEST& r) {
  HostUseVirtualClock(r.hour, r.minute, r.second, r.year, r.month, r.day);
  running.headless = std::make_unique<HEADLESS_BACKEND>();
  kit_host = running.headless.get();
  running.idle.Install(HostHooks().idle,
                       {[](void*, int32_t ticks) { HEADLESS_BACKEND::Idle(ticks); }, nullptr});
  running.description = "kept in memory by the headless backend";
}

// A live run given a time or a date runs from them on the machine's clock; `now` fills in the
// one not given.
void PresetRunningClock(const BACKEND_REQUEST& r, const WALL_TIME& now) {
  if (!r.time_set && !r.date_set) return;
  HostUseRunningClock(r.time_set ? r.hour : now.hour, r.time_set ? r.minute : now.minute,
                      r.time_set ? r.second : now.second, r.date_set ? r.year : now.year,
                      r.date_set ? r.month : now.month, r.date_set ? r.day : now.day);
}

// The surface at the panel's size, turned with it; null (and the reason) without memory.
std::unique_ptr<KIT_SURFACE> MakeSurface(const BACKEND_REQUEST& r) {
  // The size is the panel's; a panel turned by a quarter shows a screen of the other shape.
  const bool quarter = r.rotation == 90 || r.rotation == 270;
  try {
    auto surface =
        std::make_unique<KIT_SURFACE>(quarter ? r.height : r.width, quarter ? r.width : r.height);
    surface->MarkAllDirty();
    return surface;
  } catch (const std::bad_alloc&) {
    running.error =
        "no memory for a " + std::to_string(r.width) + "x" + std::to_string(r.height) + " screen";
    return nullptr;
  }
}

// The input state a new backend starts from, and that a stopped one leaves.
void ClearInput() {
  kit_mouse = KIT_MOUSE_STATE{};
  KeyBufferClear();
  KeySetShiftState(0);
  HostTouchPanel().Reset();
}

// The code a request for `display_code` starts, or KIT_DRIVER_NONE (and the reason) for none.
int16_t ChooseDriver(int16_t display_code) {
  if (display_code == KIT_DRIVER_NONE)
    display_code = DisplayReachable() ? KIT_DRIVER_SDL : KIT_DRIVER_HEADLESS;
  if (display_code == KIT_DRIVER_HEADLESS || display_code == KIT_DRIVER_SDL) return display_code;
  running.error = "no display driver has the code " + std::to_string(display_code);
  return KIT_DRIVER_NONE;
}

}  // namespace

bool DisplayReachable() {
  return SdlDisplayAvailable();
}

const std::string& BackendError() {
  return running.error;
}

int16_t BackendDisplayCode() {
  return running.display_code;
}

const std::string& BackendDescription() {
  return running.description;
}

int16_t StartBackend(int16_t display_code, const BACKEND_REQUEST& request) {
  running.error.clear();
  if (kit_surface || kit_host) {
    running.error = "graphics are running already";
    return KIT_ERROR_STARTED;
  }
  display_code = ChooseDriver(display_code);
  if (display_code == KIT_DRIVER_NONE) return KIT_ERROR_DRIVER;
  const bool on_console = display_code == KIT_DRIVER_SDL && request.kiosk && ConsoleWanted();
  if (on_console && !DrmDevicePresent()) return KIT_ERROR_OPEN;
  std::unique_ptr<KIT_SURFACE> surface = MakeSurface(request);
  if (!surface) return KIT_ERROR_MEMORY;

  // The panel's rotation before the backend opens: it sizes the window by it.
  SetHostRotation(request.rotation);
  // The clock first: the backend may read it as it opens.
  const WALL_TIME now = HostTime();
  running.display_code = display_code;
  if (display_code == KIT_DRIVER_HEADLESS) {
    StartHeadless(request);
  } else {
    const int16_t result =
        on_console ? StartConsole(surface.get()) : StartWindow(surface.get(), request);
    if (result != 0) {
      running.display_code = KIT_DRIVER_NONE;
      SetHostRotation(0);
      return result;
    }
    PresetRunningClock(request, now);
  }
  kit_surface = running.surface = surface.release();
  ClearInput();
  SetTouchVector(HOST_TOUCH_VECTOR, &HostTouchPanel());
  return 0;
}

void StopBackend() {
  if (!running.surface) return;
  running.pump.Remove();
  running.idle.Remove();
  if (GetTouchVector(HOST_TOUCH_VECTOR) == &HostTouchPanel())
    SetTouchVector(HOST_TOUCH_VECTOR, nullptr);
  kit_host = nullptr;
  running.window.reset();
  running.console.reset();
  running.headless.reset();
  if (kit_surface == running.surface) kit_surface = nullptr;
  delete running.surface;
  running.surface = nullptr;
  running.display_code = KIT_DRIVER_NONE;
  ClearInput();
  HostUseRealClock();
  SetHostRotation(0);
}

}  // namespace qor

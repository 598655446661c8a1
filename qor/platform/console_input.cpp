/*
 * Loads libudev and libinput at run time, opens a libinput context on the udev seat or on the
 * /dev/input event nodes, and turns its events into one-finger touches and key changes for a sink.
 * Loaded resolves each function used into INPUT_API once per process, and every call to libinput
 * goes through those pointers. Dispatch drains libinput's queue through Handle, which routes each
 * event type to a handler. The handlers set the finger's place through Position, which calibrates
 * here the devices Added marked. Down and Up then let only the source recorded in holder move or
 * lift the finger.
 */
#include "qor/platform/console_input.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <libinput.h>
#include <libudev.h>
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <type_traits>
#include <vector>

namespace qor {

namespace {

// Shared-object names opened with dlopen, so nothing links against either library.
constexpr const char* INPUT_LIBRARY = "libinput.so.10";
constexpr const char* UDEV_LIBRARY = "libudev.so.1";
// The udev daemon's control socket: present while the daemon runs.
constexpr const char* UDEV_CONTROL = "/run/udev/control";
constexpr const char* SEAT = "seat0";

// The finger's holders besides touch slots (which hold it as slot + 1).
constexpr int POINTER_HOLDER = -1;
// The marker holders are negative, so they stay apart from touch holders, which are a slot + 1.
constexpr int TABLET_HOLDER = -2;

// The libinput functions used, resolved the first time input opens.
#define QOR_INPUT_FUNCTIONS(F)                         \
  F(libinput_udev_create_context)                      \
  F(libinput_udev_assign_seat)                         \
  F(libinput_path_create_context)                      \
  F(libinput_path_add_device)                          \
  F(libinput_unref)                                    \
  F(libinput_get_fd)                                   \
  F(libinput_dispatch)                                 \
  F(libinput_get_event)                                \
  F(libinput_event_destroy)                            \
  F(libinput_event_get_type)                           \
  F(libinput_event_get_device)                         \
  F(libinput_event_get_touch_event)                    \
  F(libinput_event_get_pointer_event)                  \
  F(libinput_event_get_keyboard_event)                 \
  F(libinput_event_get_tablet_tool_event)              \
  F(libinput_event_touch_get_seat_slot)                \
  F(libinput_event_touch_get_x_transformed)            \
  F(libinput_event_touch_get_y_transformed)            \
  F(libinput_event_pointer_get_absolute_x_transformed) \
  F(libinput_event_pointer_get_absolute_y_transformed) \
  F(libinput_event_pointer_get_dx)                     \
  F(libinput_event_pointer_get_dy)                     \
  F(libinput_event_pointer_get_button)                 \
  F(libinput_event_pointer_get_button_state)           \
  F(libinput_event_tablet_tool_get_x_transformed)      \
  F(libinput_event_tablet_tool_get_y_transformed)      \
  F(libinput_event_tablet_tool_get_tip_state)          \
  F(libinput_event_keyboard_get_key)                   \
  F(libinput_event_keyboard_get_key_state)             \
  F(libinput_device_set_user_data)                     \
  F(libinput_device_get_user_data)                     \
  F(libinput_device_config_calibration_has_matrix)     \
  F(libinput_device_config_calibration_set_matrix)

#define QOR_UDEV_FUNCTIONS(F) \
  F(udev_new)                 \
  F(udev_unref)

// Each name becomes a pointer member typed by decltype(&::name), so calls through it are checked
// against libinput.h's declarations.
struct INPUT_API {
#define QOR_INPUT_MEMBER(name) decltype(&::name) name = nullptr;
  QOR_INPUT_FUNCTIONS(QOR_INPUT_MEMBER)
  QOR_UDEV_FUNCTIONS(QOR_INPUT_MEMBER)
#undef QOR_INPUT_MEMBER
};

struct LOADED_INPUT {
  INPUT_API api;
  std::string error;
  bool ok = false;
};

// Opens a library and resolves names into slots; false with `error` set, nothing kept open.
template <typename RESOLVE_ALL>
bool LoadLibrary(const char* name, const char* package, RESOLVE_ALL resolve_all,
                 std::string& error) {
  // RTLD_NOW resolves every symbol at load, and RTLD_LOCAL keeps the library's symbols out of the
  // global scope.
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    error = std::string("cannot load ") + name + " (Debian package " + package +
            "): " + (why ? why : "not found");
    return false;
  }
  const char* missing = nullptr;
  // The generic lambda takes each member's own pointer type. Once a symbol is missing, the later
  // lookups are skipped, and the missing name is kept for the error.
  auto resolve = [&](const char* symbol_name, auto& slot) {
    if (missing) return;
    void* symbol = dlsym(library, symbol_name);
    if (!symbol) missing = symbol_name;
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(symbol);
  };
  resolve_all(resolve);
  if (missing) {
    error = std::string(name) + " has no " + missing;
    // A failed load closes the library; a successful one keeps its handle for the life of the
    // process, so the resolved pointers stay valid.
    dlclose(library);
    return false;
  }
  return true;
}

const LOADED_INPUT& Loaded() {
  // A function-local static is built once, so a failed load is remembered and later Opens report
  // the same error without trying again. Because of &&, libinput is loaded only after libudev
  // succeeds.
  static const LOADED_INPUT loaded = [] {
    LOADED_INPUT result;
    INPUT_API& api = result.api;
    result.ok = LoadLibrary(
                    UDEV_LIBRARY, "libudev1",
                    [&](auto& resolve) {
// The stringized name feeds dlsym, and the same token picks the matching member.
#define QOR_INPUT_RESOLVE(name) resolve(#name, api.name);
                      QOR_UDEV_FUNCTIONS(QOR_INPUT_RESOLVE)
                    },
                    result.error) &&
                LoadLibrary(
                    INPUT_LIBRARY, "libinput10",
                    [&](auto& resolve) { QOR_INPUT_FUNCTIONS(QOR_INPUT_RESOLVE) }, result.error);
#undef QOR_INPUT_RESOLVE
    return result;
  }();
  return loaded;
}

// Reached only once a context exists or Loaded().ok has been checked, so the pointers are set.
const INPUT_API& Api() {
  return Loaded().api;
}

// libinput opens and closes the device nodes through these.
int OpenRestricted(const char* path, int flags, void*) {
  // O_CLOEXEC keeps device descriptors out of programs this process executes. libinput expects a
  // negative errno on failure, not -1.
  const int fd = open(path, flags | O_CLOEXEC);
  return fd < 0 ? -errno : fd;
}

void CloseRestricted(int fd, void*) {
  close(fd);
}

constexpr libinput_interface INTERFACE = {&OpenRestricted, &CloseRestricted};

// A device whose positions this file calibrates, marked through libinput's user data.
char calibrate_here = 0;

}  // namespace

CONSOLE_INPUT::~CONSOLE_INPUT() {
  Close();
}

bool CONSOLE_INPUT::Open(int screen_width, int screen_height, const CALIBRATION& cal,
                         std::string& error) {
  // Closing first means that opening again releases the previous context and udev handle.
  Close();
  const LOADED_INPUT& loaded = Loaded();
  if (!loaded.ok) {
    error = loaded.error;
    return false;
  }
  const INPUT_API& in = loaded.api;
  width = screen_width;
  height = screen_height;
  calibration = cal;
  udev = in.udev_new();
  if (!udev) {
    error = "libudev cannot start";
    return false;
  }
  // The daemon's control socket decides the backend: the udev seat when the socket exists,
  // otherwise the device nodes added by path.
  if (access(UDEV_CONTROL, F_OK) == 0) {
    context = in.libinput_udev_create_context(&INTERFACE, nullptr, static_cast<::udev*>(udev));
    // A seat that cannot be assigned drops the context, which leads to the error below.
    if (context && in.libinput_udev_assign_seat(context, SEAT) != 0) {
      in.libinput_unref(context);
      context = nullptr;
    }
  } else {
    context = in.libinput_path_create_context(&INTERFACE, nullptr);
    // Without the daemon, the nodes there are now, in order.
    std::vector<std::string> nodes;
    if (DIR* dir = opendir("/dev/input")) {
      while (dirent* entry = readdir(dir))
        if (std::strncmp(entry->d_name, "event", 5) == 0)
          nodes.push_back(std::string("/dev/input/") + entry->d_name);
      closedir(dir);
    }
    // Plain string order, so "event10" comes before "event2". Nodes libinput refuses are skipped
    // without an error.
    std::sort(nodes.begin(), nodes.end());
    for (const std::string& node : nodes)
      if (context) in.libinput_path_add_device(context, node.c_str());
  }
  if (!context) {
    error = "libinput cannot start on ";
    // The socket is checked again only to name the backend that failed.
    error += access(UDEV_CONTROL, F_OK) == 0 ? "the udev seat seat0" : "/dev/input";
    Close();
    return false;
  }
  return true;
}

void CONSOLE_INPUT::Close() {
  // If the libraries never loaded, no context or udev handle can exist, and Api's pointers are
  // unset.
  if (!Loaded().ok) return;
  if (context) Api().libinput_unref(context);
  context = nullptr;
  if (udev) Api().udev_unref(static_cast<::udev*>(udev));
  udev = nullptr;
  // The device count and the finger's holder are reset, so a reopened input starts with no finger
  // down.
  devices = 0;
  holder = 0;
}

int CONSOLE_INPUT::Fd() const {
  return context ? Api().libinput_get_fd(context) : -1;
}

// Every added device is counted. Calibration goes to libinput's own matrix when the device has one
// and accepts it. Otherwise the device is tagged so that Handle calibrates its positions here.
void CONSOLE_INPUT::Added(void* handle) {
  auto* device = static_cast<libinput_device*>(handle);
  const INPUT_API& in = Api();
  ++devices;
  if (calibration.IsIdentity()) return;  // libinput's own matrix (a udev rule's) stays
  if (in.libinput_device_config_calibration_has_matrix(device)) {
    const float matrix[6] = {
        static_cast<float>(calibration.m[0]), static_cast<float>(calibration.m[1]),
        static_cast<float>(calibration.m[2]), static_cast<float>(calibration.m[3]),
        static_cast<float>(calibration.m[4]), static_cast<float>(calibration.m[5])};
    if (in.libinput_device_config_calibration_set_matrix(device, matrix) ==
        LIBINPUT_CONFIG_STATUS_SUCCESS)
      return;
  }
  // The tag is identified only by the address of calibrate_here, which no other user data can
  // share.
  in.libinput_device_set_user_data(device, &calibrate_here);
}

void CONSOLE_INPUT::Position(double px, double py, bool calibrate) {
  if (calibrate && width > 0 && height > 0) {
    double cx = 0, cy = 0;
    // Calibration works in 0..1 coordinates. For example, width 800 and px = 400 pass 0.5, and the
    // result is scaled back by 800.
    calibration.Apply(px / width, py / height, cx, cy);
    px = cx * width;
    py = cy * height;
  }
  // The result is clamped to the screen, so a mouse at x = 795 that moves 10 on stops at 800.
  x = std::clamp(px, 0.0, static_cast<double>(width));
  y = std::clamp(py, 0.0, static_cast<double>(height));
}

void CONSOLE_INPUT::Down(CONSOLE_INPUT_SINK& sink, int source) {
  // The first source to go down claims the finger. A repeated Down from the holder reports its new
  // place, and any other source is ignored.
  if (holder != 0 && holder != source) return;
  holder = source;
  sink.Touch(x, y);
}

void CONSOLE_INPUT::Up(CONSOLE_INPUT_SINK& sink, int source) {
  // Only the holder can lift, and the lift reports the last position set.
  if (holder != source) return;
  holder = 0;
  sink.Lift(x, y);
}

void CONSOLE_INPUT::Dispatch(CONSOLE_INPUT_SINK& sink) {
  if (!context) return;
  const INPUT_API& in = Api();
  // libinput_dispatch reads what waits on the descriptor. The loop then drains every queued event
  // and destroys each one after handling it.
  in.libinput_dispatch(context);
  while (libinput_event* event = in.libinput_get_event(context)) {
    Handle(sink, event);
    in.libinput_event_destroy(event);
  }
}

void CONSOLE_INPUT::Handle(CONSOLE_INPUT_SINK& sink, libinput_event* event) {
  const INPUT_API& in = Api();
  libinput_device* device = in.libinput_event_get_device(event);
  // Reads the tag set in Added, so only devices without a working libinput matrix are calibrated
  // here.
  const bool calibrate = in.libinput_device_get_user_data(device) == &calibrate_here;
  switch (in.libinput_event_get_type(event)) {
    case LIBINPUT_EVENT_DEVICE_ADDED:
      Added(device);
      break;
    case LIBINPUT_EVENT_DEVICE_REMOVED:
      --devices;
      break;
    case LIBINPUT_EVENT_TOUCH_DOWN:
    case LIBINPUT_EVENT_TOUCH_MOTION:
      TouchMoved(sink, event, calibrate);
      break;
    case LIBINPUT_EVENT_TOUCH_UP:
      // Only a lift of the holder's own slot ends the touch.
      Up(sink, in.libinput_event_touch_get_seat_slot(in.libinput_event_get_touch_event(event)) + 1);
      break;
    case LIBINPUT_EVENT_TOUCH_CANCEL:
      // A cancel ends only a touch, which holds a positive holder, and leaves a pointer or tablet
      // finger alone.
      if (holder > 0) Up(sink, holder);
      break;
    case LIBINPUT_EVENT_POINTER_MOTION_ABSOLUTE:
    case LIBINPUT_EVENT_POINTER_MOTION:
      PointerMoved(sink, event, calibrate);
      break;
    case LIBINPUT_EVENT_POINTER_BUTTON:
      PointerButton(sink, event);
      break;
    case LIBINPUT_EVENT_TABLET_TOOL_AXIS:
    case LIBINPUT_EVENT_TABLET_TOOL_TIP:
    case LIBINPUT_EVENT_TABLET_TOOL_PROXIMITY:
      TabletTool(sink, event, calibrate);
      break;
    case LIBINPUT_EVENT_KEYBOARD_KEY:
      KeyChanged(sink, event);
      break;
    default:
      break;
  }
}

void CONSOLE_INPUT::TouchMoved(CONSOLE_INPUT_SINK& sink, libinput_event* event, bool calibrate) {
  const INPUT_API& in = Api();
  libinput_event_touch* touch = in.libinput_event_get_touch_event(event);
  // Slot 0 becomes holder 1, which keeps 0 free to mean that no source holds the finger.
  const int source = in.libinput_event_touch_get_seat_slot(touch) + 1;
  // A slot that does not hold the finger changes neither the position nor the finger.
  if (holder != 0 && holder != source) return;
  Position(in.libinput_event_touch_get_x_transformed(touch, static_cast<uint32_t>(width)),
           in.libinput_event_touch_get_y_transformed(touch, static_cast<uint32_t>(height)),
           calibrate);
  Down(sink, source);
}

void CONSOLE_INPUT::PointerMoved(CONSOLE_INPUT_SINK& sink, libinput_event* event, bool calibrate) {
  // While a touch or the tablet holds the finger, the pointer's moves are dropped and do not even
  // update the position.
  if (holder != 0 && holder != POINTER_HOLDER) return;
  const INPUT_API& in = Api();
  libinput_event_pointer* pointer = in.libinput_event_get_pointer_event(event);
  if (in.libinput_event_get_type(event) == LIBINPUT_EVENT_POINTER_MOTION_ABSOLUTE) {
    Position(
        in.libinput_event_pointer_get_absolute_x_transformed(pointer, static_cast<uint32_t>(width)),
        in.libinput_event_pointer_get_absolute_y_transformed(pointer,
                                                             static_cast<uint32_t>(height)),
        calibrate);
  } else {
    // A mouse moves the finger's place on; its left button puts the finger down.
    Position(x + in.libinput_event_pointer_get_dx(pointer),
             y + in.libinput_event_pointer_get_dy(pointer), false);
  }
  // Without the left button held, a move only updates the position and reports nothing.
  if (holder == POINTER_HOLDER) sink.Touch(x, y);
}

void CONSOLE_INPUT::PointerButton(CONSOLE_INPUT_SINK& sink, libinput_event* event) {
  const INPUT_API& in = Api();
  libinput_event_pointer* pointer = in.libinput_event_get_pointer_event(event);
  // Only the left button puts the finger down or lifts it; other buttons are ignored.
  if (in.libinput_event_pointer_get_button(pointer) != BTN_LEFT) return;
  if (in.libinput_event_pointer_get_button_state(pointer) == LIBINPUT_BUTTON_STATE_PRESSED)
    Down(sink, POINTER_HOLDER);
  else
    Up(sink, POINTER_HOLDER);
}

void CONSOLE_INPUT::TabletTool(CONSOLE_INPUT_SINK& sink, libinput_event* event, bool calibrate) {
  if (holder != 0 && holder != TABLET_HOLDER) return;
  const INPUT_API& in = Api();
  libinput_event_tablet_tool* tool = in.libinput_event_get_tablet_tool_event(event);
  Position(in.libinput_event_tablet_tool_get_x_transformed(tool, static_cast<uint32_t>(width)),
           in.libinput_event_tablet_tool_get_y_transformed(tool, static_cast<uint32_t>(height)),
           calibrate);
  // Axis and proximity events with the tip up go through Up, which does nothing unless the tablet
  // holds the finger.
  if (in.libinput_event_tablet_tool_get_tip_state(tool) == LIBINPUT_TABLET_TOOL_TIP_DOWN)
    Down(sink, TABLET_HOLDER);
  else
    Up(sink, TABLET_HOLDER);
}

void CONSOLE_INPUT::KeyChanged(CONSOLE_INPUT_SINK& sink, libinput_event* event) {
  const INPUT_API& in = Api();
  libinput_event_keyboard* key = in.libinput_event_get_keyboard_event(event);
  // Keys pass straight to the sink, whichever source holds the finger.
  sink.Key(in.libinput_event_keyboard_get_key(key),
           in.libinput_event_keyboard_get_key_state(key) == LIBINPUT_KEY_STATE_PRESSED);
}

}  // namespace qor

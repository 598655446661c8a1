#include "qor/platform/drm_screen.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xf86drm.h>
#include <xf86drmMode.h>

#include <cerrno>
#include <cstring>
#include <type_traits>

namespace qor {

namespace {

constexpr const char* DRM_LIBRARY = "libdrm.so.2";
constexpr int DRM_CARDS = 16;

// The libdrm functions used, resolved from the library the first time a screen opens.
#define QOR_DRM_FUNCTIONS(F) \
  F(drmIoctl)                \
  F(drmSetMaster)            \
  F(drmModeGetResources)     \
  F(drmModeFreeResources)    \
  F(drmModeGetConnector)     \
  F(drmModeFreeConnector)    \
  F(drmModeGetEncoder)       \
  F(drmModeFreeEncoder)      \
  F(drmModeGetCrtc)          \
  F(drmModeFreeCrtc)         \
  F(drmModeSetCrtc)          \
  F(drmModeAddFB)            \
  F(drmModeRmFB)             \
  F(drmModeDirtyFB)          \
  F(drmModeSetCursor)

struct DRM_API {
#define QOR_DRM_MEMBER(name) decltype(&::name) name = nullptr;
  QOR_DRM_FUNCTIONS(QOR_DRM_MEMBER)
#undef QOR_DRM_MEMBER
};

struct LOADED_DRM {
  DRM_API api;
  std::string error;
  bool ok = false;
};

// Loaded once and kept: a kiosk opens its screen once, and unloading buys nothing.
const LOADED_DRM& Loaded() {
  static const LOADED_DRM loaded = [] {
    LOADED_DRM result;
    void* library = dlopen(DRM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = dlerror();
      result.error = std::string("cannot load ") + DRM_LIBRARY +
                     " (Debian package libdrm2): " + (why ? why : "not found");
      return result;
    }
    const char* missing = nullptr;
    auto resolve = [&](const char* name, auto& slot) {
      if (missing) return;
      void* symbol = dlsym(library, name);
      if (!symbol) missing = name;
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(symbol);
    };
#define QOR_DRM_RESOLVE(name) resolve(#name, result.api.name);
    QOR_DRM_FUNCTIONS(QOR_DRM_RESOLVE)
#undef QOR_DRM_RESOLVE
    if (missing) {
      result.error = std::string(DRM_LIBRARY) + " has no " + missing;
      dlclose(library);
      return result;
    }
    result.ok = true;
    return result;
  }();
  return loaded;
}

// What Open found and Close (or a signal) puts back. Plain data, so the signal handler reads it
// without locks; only one screen is open at a time.
struct FOUND_STATE {
  int fd = -1;
  uint32_t connector_id = 0;
  uint32_t crtc_id = 0;
  bool crtc_saved = false;
  drmModeCrtc crtc{};
  int tty = -1;  // the virtual terminal put in graphics mode, or -1
  int tty_mode = KD_TEXT;
  int keyboard_mode = K_UNICODE;
};
FOUND_STATE found;
const DRM_API* restore_api = nullptr;

void RestoreFound() {
  if (found.fd >= 0 && found.crtc_saved && restore_api) {
    drmModeModeInfo mode = found.crtc.mode;
    uint32_t connector = found.connector_id;
    restore_api->drmModeSetCrtc(found.fd, found.crtc.crtc_id, found.crtc.buffer_id, found.crtc.x,
                                found.crtc.y, found.crtc.buffer_id ? &connector : nullptr,
                                found.crtc.buffer_id ? 1 : 0,
                                found.crtc.mode_valid ? &mode : nullptr);
  }
  if (found.tty >= 0) {
    ioctl(found.tty, KDSKBMODE, found.keyboard_mode);
    ioctl(found.tty, KDSETMODE, found.tty_mode);
  }
}

// The program's terminal, when it is a virtual terminal, in graphics mode with its keyboard off.
void TakeTerminal() {
  int mode = 0;
  if (ioctl(STDIN_FILENO, KDGETMODE, &mode) != 0) return;  // not a virtual terminal
  int keyboard = K_UNICODE;
  ioctl(STDIN_FILENO, KDGKBMODE, &keyboard);
  found.tty = STDIN_FILENO;
  found.tty_mode = mode;
  found.keyboard_mode = keyboard;
  ioctl(STDIN_FILENO, KDSETMODE, KD_GRAPHICS);
  ioctl(STDIN_FILENO, KDSKBMODE, K_OFF);
}

const char* ConnectorTypeName(uint32_t type) {
  switch (type) {
    case DRM_MODE_CONNECTOR_VGA:
      return "VGA";
    case DRM_MODE_CONNECTOR_DVII:
    case DRM_MODE_CONNECTOR_DVID:
    case DRM_MODE_CONNECTOR_DVIA:
      return "DVI";
    case DRM_MODE_CONNECTOR_LVDS:
      return "LVDS";
    case DRM_MODE_CONNECTOR_DisplayPort:
      return "DP";
    case DRM_MODE_CONNECTOR_HDMIA:
    case DRM_MODE_CONNECTOR_HDMIB:
      return "HDMI";
    case DRM_MODE_CONNECTOR_eDP:
      return "eDP";
    case DRM_MODE_CONNECTOR_VIRTUAL:
      return "Virtual";
    case DRM_MODE_CONNECTOR_DSI:
      return "DSI";
    case DRM_MODE_CONNECTOR_DPI:
      return "DPI";
    default:
      return "connector";
  }
}

// The CRTC that can drive a connector: the one its encoder uses now, else the first free one
// any of its encoders can reach.
uint32_t FindCrtc(const DRM_API& drm, int fd, const drmModeRes& res, const drmModeConnector& conn) {
  if (conn.encoder_id) {
    drmModeEncoder* encoder = drm.drmModeGetEncoder(fd, conn.encoder_id);
    if (encoder) {
      const uint32_t crtc = encoder->crtc_id;
      drm.drmModeFreeEncoder(encoder);
      if (crtc) return crtc;
    }
  }
  for (int e = 0; e < conn.count_encoders; ++e) {
    drmModeEncoder* encoder = drm.drmModeGetEncoder(fd, conn.encoders[e]);
    if (!encoder) continue;
    const uint32_t possible = encoder->possible_crtcs;
    drm.drmModeFreeEncoder(encoder);
    for (int c = 0; c < res.count_crtcs && c < 32; ++c)
      if (possible & (1u << c)) return res.crtcs[c];
  }
  return 0;
}

// The preferred mode of a connector, else its first (the connector lists its best first).
drmModeModeInfo PreferredMode(const drmModeConnector& conn) {
  for (int m = 0; m < conn.count_modes; ++m)
    if (conn.modes[m].type & DRM_MODE_TYPE_PREFERRED) return conn.modes[m];
  return conn.modes[0];
}

// A connected screen that Open takes: the device it is on, where, and the mode it shows.
struct CONNECTED_SCREEN {
  int fd = -1;
  uint32_t connector_id = 0;
  uint32_t crtc_id = 0;
  drmModeModeInfo mode{};
  std::string description;  // "DEVICE, CONNECTOR WxH"
};

// Whether a connector has a screen with a mode and a CRTC to drive it; if so, fills `screen`.
bool TakeConnector(const DRM_API& drm, int device, const std::string& path, const drmModeRes& res,
                   const drmModeConnector& conn, CONNECTED_SCREEN& screen) {
  if (conn.connection != DRM_MODE_CONNECTED || conn.count_modes <= 0) return false;
  const uint32_t crtc = FindCrtc(drm, device, res, conn);
  if (!crtc) return false;
  screen.mode = PreferredMode(conn);
  screen.connector_id = conn.connector_id;
  screen.crtc_id = crtc;
  screen.description = path + ", " + ConnectorTypeName(conn.connector_type) + "-" +
                       std::to_string(conn.connector_type_id) + " " +
                       std::to_string(screen.mode.hdisplay) + "x" +
                       std::to_string(screen.mode.vdisplay);
  return true;
}

// The first connector of an open device with a screen that can be shown.
bool FindScreenOn(const DRM_API& drm, int device, const std::string& path,
                  CONNECTED_SCREEN& screen) {
  drmModeRes* res = drm.drmModeGetResources(device);
  bool taken = false;
  for (int i = 0; res && i < res->count_connectors && !taken; ++i) {
    drmModeConnector* conn = drm.drmModeGetConnector(device, res->connectors[i]);
    if (!conn) continue;
    taken = TakeConnector(drm, device, path, *res, *conn, screen);
    drm.drmModeFreeConnector(conn);
  }
  if (res) drm.drmModeFreeResources(res);
  return taken;
}

// Opens /dev/dri/card0..15 in turn and keeps the first with a connected screen open in
// `screen.fd`; false with `error` saying what each card present lacked.
bool FindScreen(const DRM_API& drm, CONNECTED_SCREEN& screen, std::string& error) {
  std::string tried;
  auto note = [&tried](const std::string& what) { tried += (tried.empty() ? "" : "; ") + what; };
  for (int card = 0; card < DRM_CARDS; ++card) {
    const std::string path = "/dev/dri/card" + std::to_string(card);
    const int device = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (device < 0) {
      if (errno != ENOENT) note(path + ": " + std::strerror(errno));
      continue;
    }
    if (FindScreenOn(drm, device, path, screen)) {
      screen.fd = device;
      return true;
    }
    note(path + ": no connected screen");
    close(device);
  }
  error = "no DRM device with a connected screen" + (tried.empty() ? "" : " (" + tried + ")");
  return false;
}

// "DESCRIPTION: WHAT: the system's reason", for a call that failed with errno set.
std::string Failure(const std::string& description, const char* what) {
  const int why = errno;
  return description + ": " + what + ": " + std::strerror(why);
}

// Keeps what the screen shows now, for Close or a stop signal to put back.
void SaveFound(const DRM_API& drm, int fd, uint32_t connector_id, uint32_t crtc_id) {
  found = FOUND_STATE{};
  found.fd = fd;
  found.connector_id = connector_id;
  if (drmModeCrtc* crtc = drm.drmModeGetCrtc(fd, crtc_id)) {
    found.crtc = *crtc;
    found.crtc_saved = true;
    drm.drmModeFreeCrtc(crtc);
  }
  restore_api = &drm;
}

}  // namespace

DRM_SCREEN::~DRM_SCREEN() {
  Close();
}

bool DRM_SCREEN::Open(std::string& error) {
  if (IsOpen()) return true;
  const LOADED_DRM& loaded = Loaded();
  if (!loaded.ok) {
    error = loaded.error;
    return false;
  }
  const DRM_API& drm = loaded.api;
  CONNECTED_SCREEN screen;
  if (!FindScreen(drm, screen, error)) return false;
  fd = screen.fd;
  connector_id = screen.connector_id;
  crtc_id = screen.crtc_id;
  description = screen.description;
  // Logged in on the console the program is the DRM master already; otherwise this asks for it.
  drm.drmSetMaster(fd);
  width = screen.mode.hdisplay;
  height = screen.mode.vdisplay;
  if (!MakeFrame(error)) {
    Close();
    return false;
  }
  SaveFound(drm, fd, connector_id, crtc_id);
  if (drm.drmModeSetCrtc(fd, crtc_id, fb_id, 0, 0, &connector_id, 1, &screen.mode) != 0) {
    const int why = errno;
    error = description + ": cannot set the mode: " + std::strerror(why) +
            (why == EACCES || why == EPERM
                 ? " (another program is the DRM master: run from a text console, not under a "
                   "display server)"
                 : "");
    found.crtc_saved = false;
    Close();
    return false;
  }
  drm.drmModeSetCursor(fd, crtc_id, 0, 0, 0);  // no hardware pointer over the picture
  TakeTerminal();
  Flush(0, 0, width, height);
  return true;
}

bool DRM_SCREEN::MakeFrame(std::string& error) {
  const DRM_API& drm = Loaded().api;
  drm_mode_create_dumb create{};
  create.width = static_cast<uint32_t>(width);
  create.height = static_cast<uint32_t>(height);
  create.bpp = 32;
  if (drm.drmIoctl(fd, DRM_IOCTL_MODE_CREATE_DUMB, &create) != 0) {
    error = Failure(description, "cannot make a frame buffer");
    return false;
  }
  handle = create.handle;
  pitch = static_cast<int>(create.pitch / 4);
  frame_size = create.size;
  if (drm.drmModeAddFB(fd, create.width, create.height, 24, 32, create.pitch, handle, &fb_id) !=
      0) {
    error = Failure(description, "cannot add the frame buffer");
    return false;
  }
  drm_mode_map_dumb map{};
  map.handle = handle;
  void* pixels = MAP_FAILED;
  if (drm.drmIoctl(fd, DRM_IOCTL_MODE_MAP_DUMB, &map) == 0)
    pixels = mmap(nullptr, frame_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd,
                  static_cast<off_t>(map.offset));
  if (pixels == MAP_FAILED) {
    error = Failure(description, "cannot map the frame buffer");
    return false;
  }
  frame = static_cast<uint32_t*>(pixels);
  std::memset(frame, 0, frame_size);
  return true;
}

void DRM_SCREEN::Flush(int left, int top, int right, int bottom) {
  if (!frame || right <= left || bottom <= top) return;
  drmModeClip clip{};
  clip.x1 = static_cast<uint16_t>(left);
  clip.y1 = static_cast<uint16_t>(top);
  clip.x2 = static_cast<uint16_t>(right);
  clip.y2 = static_cast<uint16_t>(bottom);
  // Devices that scan the buffer out directly answer ENOSYS; the picture is there already.
  Loaded().api.drmModeDirtyFB(fd, fb_id, &clip, 1);
}

void DRM_SCREEN::Close() {
  if (fd >= 0 && found.fd == fd) {
    RestoreFound();
    found = FOUND_STATE{};
  }
  const DRM_API* drm = Loaded().ok ? &Loaded().api : nullptr;
  if (frame) munmap(frame, frame_size);
  frame = nullptr;
  if (drm && fb_id) drm->drmModeRmFB(fd, fb_id);
  if (drm && handle) {
    drm_mode_destroy_dumb destroy{};
    destroy.handle = handle;
    drm->drmIoctl(fd, DRM_IOCTL_MODE_DESTROY_DUMB, &destroy);
  }
  if (fd >= 0) close(fd);
  fd = -1;
  fb_id = handle = connector_id = crtc_id = 0;
  width = height = pitch = 0;
  frame_size = 0;
}

void DRM_SCREEN::RestoreForSignal() {
  RestoreFound();
}

}  // namespace qor

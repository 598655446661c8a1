/*
 * Shows a kit surface on the console's screen and feeds the console's touches and keys back to the
 * kit. Open sizes the panel from the surface and the host's rotation, fits it to the screen,
 * starts input and makes this backend the one the static hooks reach; Close releases input and
 * then the screen. Present turns the surface's dirty box through the palette into a staging buffer
 * and writes it into the frame at the layout's scale. Pump, Idle and Wait let the kernel's loop
 * present and take input, and Take hands input events to SINK, which maps them to surface pixels
 * and key words.
 */
#include "qor/platform/console_backend.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "qor/kit/driver.h"
#include "qor/platform/calibration.h"
#include "qor/platform/console_input.h"
#include "qor/platform/drm_screen.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/rotation.h"
#include "qor/platform/sdl_backend.h"
#include "qor/platform/stop_signals.h"
#include "qor/platform/touch.h"

namespace qor {

namespace {

// The backend the static hooks reach; one screen at a time.
CONSOLE_BACKEND* open_backend = nullptr;

// Pump presents only once this much time has passed since the last present. For example, a pump 10
// ms after a present skips it, and one 16 ms after it presents.
constexpr int64_t FRAME_MS = 16;  // longest time between two presents while the loop is busy

// Uses the monotonic clock, so changes to the wall clock do not disturb frame pacing. For example,
// 2 s and 500,000,000 ns give 2500.
int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Linux key codes of the keys that change the shift state (linux/input-event-codes.h; its
// names clash with the key words').
constexpr uint32_t LINUX_LEFTCTRL = 29, LINUX_LEFTSHIFT = 42, LINUX_RIGHTSHIFT = 54,
                   LINUX_LEFTALT = 56, LINUX_CAPSLOCK = 58, LINUX_NUMLOCK = 69,
                   LINUX_SCROLLLOCK = 70, LINUX_RIGHTCTRL = 97, LINUX_RIGHTALT = 100;

// The shift state after a key: held modifiers while pressed, locks toggled on each press.
uint16_t ShiftStateAfter(uint16_t state, uint32_t code, bool pressed) {
  // Modifiers follow the key, set on press and cleared on release. Locks flip on press only, so
  // caps lock pressed from 0 sets its bit, its release keeps the bit, and a second press clears
  // it.
  auto hold = [&](uint16_t bit) { state = pressed ? state | bit : state & ~bit; };
  auto toggle = [&](uint16_t bit) {
    if (pressed) state ^= bit;
  };
  switch (code) {
    case LINUX_LEFTSHIFT:
      hold(SHIFT_LEFT);
      break;
    case LINUX_RIGHTSHIFT:
      hold(SHIFT_RIGHT);
      break;
    case LINUX_LEFTCTRL:
    case LINUX_RIGHTCTRL:
      hold(SHIFT_CTRL);
      break;
    case LINUX_LEFTALT:
    case LINUX_RIGHTALT:
      hold(SHIFT_ALT);
      break;
    case LINUX_CAPSLOCK:
      toggle(SHIFT_CAPS_LOCK);
      break;
    case LINUX_NUMLOCK:
      toggle(SHIFT_NUM_LOCK);
      break;
    case LINUX_SCROLLLOCK:
      toggle(SHIFT_SCROLL_LOCK);
      break;
    default:
      break;
  }
  return state;
}

}  // namespace

// Worked example: a 1920x1080 screen and a 640x480 panel give min(3, 2) = 2, left (1920 - 1280) /
// 2 = 320 and top (1080 - 960) / 2 = 60.
CONSOLE_LAYOUT LayOutPanel(int screen_width, int screen_height, int panel_width, int panel_height) {
  CONSOLE_LAYOUT layout;
  if (panel_width <= 0 || panel_height <= 0) return layout;
  layout.scale = std::min(screen_width / panel_width, screen_height / panel_height);
  // Integer division yields 0 when the panel is larger than the screen in either direction, for
  // example 800x600 on 640x480. A negative result is pinned to 0 as well, and left and top stay 0.
  if (layout.scale <= 0) {
    layout.scale = 0;
    return layout;
  }
  layout.left = (screen_width - panel_width * layout.scale) / 2;
  layout.top = (screen_height - panel_height * layout.scale) / 2;
  return layout;
}

uint8_t PcScanCodeOfLinuxKey(uint32_t code, bool& extended) {
  extended = false;
  // Linux numbers the keys of the PC keyboard's main block, keypad and F1..F12 by their scan
  // codes: Esc is 1, F12 is 88.
  if (code >= 1 && code <= 88) return code == 84 || code == 85 ? 0 : static_cast<uint8_t>(code);
  struct EXTENDED_KEY {
    uint32_t code;
    uint8_t scan;
  };
  static constexpr EXTENDED_KEY EXTENDED_KEYS[] = {
      {96, 0x1C},  {97, 0x1D},  {98, 0x35},  {99, 0x37},  {100, 0x38},
      {102, 0x47}, {103, 0x48}, {104, 0x49}, {105, 0x4B}, {106, 0x4D},
      {107, 0x4F}, {108, 0x50}, {109, 0x51}, {110, 0x52}, {111, 0x53},
  };
  // A linear search of the small table. A code found there also sets `extended`; any other code
  // returns 0 with `extended` left false.
  for (const EXTENDED_KEY& key : EXTENDED_KEYS) {
    if (key.code != code) continue;
    extended = true;
    return key.scan;
  }
  return 0;
}

// A non-empty value of any of these three variables turns the console off. A variable set to the
// empty string counts as unset.
bool ConsoleWanted() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return false;
  }
  return true;
}

// Input in the screen's pixels to the kit: through the picture's place on the screen and the
// panel's rotation to the surface's pixels.
class CONSOLE_BACKEND::SINK : public CONSOLE_INPUT_SINK {
 public:
  explicit SINK(CONSOLE_BACKEND& backend) : backend(backend) {}
  // The point goes from screen pixels to the picture's 0..1 space, and then HostPictureTouch takes
  // it, through the rotation, to surface pixels, which are written straight into kit_mouse.
  void Touch(double x, double y) override {
    double px, py;
    ToPicture(x, y, px, py);
    int16_t sx, sy;
    HostPictureTouch(px, py, backend.surface->Width(), backend.surface->Height(), sx, sy);
    kit_mouse.x = sx;
    kit_mouse.y = sy;
  }
  // The lift's position is dropped; the touch panel keeps the last point that Touch set.
  void Lift(double, double) override { HostTouchPanel().Lift(); }
  // The shift state is updated on releases too, so a released Shift or Ctrl clears its bit before
  // the early return.
  void Key(uint32_t code, bool pressed) override {
    const uint16_t state = ShiftStateAfter(KeyShiftState(), code, pressed);
    KeySetShiftState(state);
    if (!pressed) return;
    bool extended = false;
    const uint8_t scan = PcScanCodeOfLinuxKey(code, extended);
    // A key without a PC scan code, or one that has no word in the current shift state, puts
    // nothing in the buffer.
    const uint16_t word = scan ? KeyWordForScan(scan, extended, state) : 0;
    if (!word) return;
    // Insert both toggles the insert bit of the shift state and is queued as a key.
    if (word == KEY_INSERT) KeySetShiftState(state ^ SHIFT_INSERT);
    KeyBufferPut(word);
  }

 private:
  // A screen pixel to the normalised position on the panel's picture.
  void ToPicture(double x, double y, double& px, double& py) const {
    const CONSOLE_LAYOUT& l = backend.layout;
    // For example, with left 320, scale 2 and a panel 640 wide, x = 960 gives (960 - 320) / 1280 =
    // 0.5. Points on the black border fall outside 0..1.
    px = (x - l.left) / (static_cast<double>(backend.panel_width) * l.scale);
    py = (y - l.top) / (static_cast<double>(backend.panel_height) * l.scale);
  }
  CONSOLE_BACKEND& backend;
};

// The sink keeps a reference to this backend, so it reads layout and surface as they are when each
// event arrives.
CONSOLE_BACKEND::CONSOLE_BACKEND()
    : screen(std::make_unique<DRM_SCREEN>()),
      input(std::make_unique<CONSOLE_INPUT>()),
      sink(std::make_unique<SINK>(*this)) {}

// Close clears the static hook only if this backend holds it, so destroying a backend whose Open
// was refused leaves the open one's hooks in place.
CONSOLE_BACKEND::~CONSOLE_BACKEND() {
  Close();
}

int16_t CONSOLE_BACKEND::Open(KIT_SURFACE* target) {
  // Only one backend can be open at a time, because the static hooks reach a single open_backend.
  if (!target || screen->IsOpen() || open_backend) return KIT_ERROR_OPEN;
  error.clear();
  if (!screen->Open(error)) return KIT_ERROR_OPEN;
  surface = target;
  rotation = HostRotation();
  // The layout is fitted to the panel as the rotation presents it, not to the surface's own width
  // and height.
  PanelSize(rotation, surface->Width(), surface->Height(), panel_width, panel_height);
  layout = LayOutPanel(screen->Width(), screen->Height(), panel_width, panel_height);
  if (layout.scale == 0) {
    error = "the " + std::to_string(panel_width) + "x" + std::to_string(panel_height) +
            " panel picture does not fit the screen (" + screen->Description() + ")";
    // Closing here releases the screen, so a failed Open leaves nothing open.
    Close();
    return KIT_ERROR_OPEN;
  }
  if (!input->Open(screen->Width(), screen->Height(), HostCalibration(), error)) {
    error = "-kiosk on " + screen->Description() + ": " + error;
    Close();
    return KIT_ERROR_OPEN;
  }
  // The palette and a fully dirty surface must be ready before the first Present, so that it sends
  // the whole picture rather than just a changed box.
  BuildPaletteTable(palette);
  surface->MarkAllDirty();
  // The hook and the stop cleanup are set only once everything has opened, so a stop signal
  // restores the screen only while this backend holds it.
  open_backend = this;
  HostSetStopCleanup(&DRM_SCREEN::RestoreForSignal);
  // The first frame: the whole picture, whatever the program draws next.
  Present();
  return 0;
}

void CONSOLE_BACKEND::Close() {
  if (open_backend == this) {
    open_backend = nullptr;
    HostSetStopCleanup(nullptr);
  }
  input->Close();
  screen->Close();
  surface = nullptr;
}

void CONSOLE_BACKEND::Present() {
  // The timer restarts even when nothing is drawn, so Pump counts 16 ms from the last call of
  // Present, not from the last frame shown.
  last_present_ms = NowMs();
  if (!surface || !screen->IsOpen()) return;
  KIT_BOX box;
  if (!surface->TakeDirty(box)) return;
  // The dirty box is clipped to the surface, and a box left empty after clipping presents nothing.
  box.left = std::max<int16_t>(box.left, 0);
  box.top = std::max<int16_t>(box.top, 0);
  box.right = std::min(box.right, surface->Width());
  box.bottom = std::min(box.bottom, surface->Height());
  if (box.right <= box.left || box.bottom <= box.top) return;
  // The turned box is in panel pixels, and the staging buffer is resized to exactly w * h and
  // reused across presents.
  const KIT_BOX turned = PanelBox(rotation, surface->Width(), surface->Height(), box);
  const int w = turned.right - turned.left, h = turned.bottom - turned.top;
  staging.resize(static_cast<size_t>(w) * h);
  TurnSurfaceBox(*surface, box, rotation, palette, staging.data(), w);
  // Each turned pixel becomes a scale x scale block of the frame.
  const int s = layout.scale;
  uint32_t* frame = screen->Frame();
  const int pitch = screen->Pitch();
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = staging.data() + static_cast<size_t>(y) * w;
    // Example: with s = 2, layout.top = 60, turned.top = 10 and y = 0, the row starts at frame row
    // 80, at column layout.left + 2 * turned.left.
    uint32_t* row = frame + static_cast<ptrdiff_t>(layout.top + (turned.top + y) * s) * pitch +
                    layout.left + turned.left * s;
    if (s == 1) {
      std::memcpy(row, src, sizeof(uint32_t) * w);
      continue;
    }
    // Each source pixel is first widened to s pixels across the first frame row, and that row is
    // then copied to the next s - 1 rows. For example, w = 3 and s = 2 fill 6 pixels and copy them
    // once.
    for (int x = 0; x < w; ++x) std::fill_n(row + x * s, s, src[x]);
    for (int r = 1; r < s; ++r)
      std::memcpy(row + static_cast<ptrdiff_t>(r) * pitch, row, sizeof(uint32_t) * w * s);
  }
  // The flushed box is the turned box scaled and offset just as the writes were, in screen pixels.
  screen->Flush(layout.left + turned.left * s, layout.top + turned.top * s,
                layout.left + turned.right * s, layout.top + turned.bottom * s);
}

void CONSOLE_BACKEND::Take(int timeout_ms) {
  const int fd = input->Fd();
  if (fd < 0) {
    // With no input descriptor, poll over no descriptors is only a sleep.
    if (timeout_ms > 0) poll(nullptr, 0, timeout_ms);
    return;
  }
  pollfd waiting{fd, POLLIN, 0};
  // A zero timeout dispatches even when poll reports nothing, so Pump always lets libinput process
  // anything it has read.
  if (poll(&waiting, 1, timeout_ms) > 0 || timeout_ms == 0) input->Dispatch(*sink);
}

void CONSOLE_BACKEND::Wait(int ms) {
  // Wait presents and then sleeps without reading input.
  Present();
  if (ms > 0) poll(nullptr, 0, ms);
}

void CONSOLE_BACKEND::Pump() {
  if (!surface) return;
  Take(0);
  // Input is read without blocking; a present happens only when FRAME_MS has passed since the last
  // one.
  if (NowMs() - last_present_ms >= FRAME_MS) Present();
}

void CONSOLE_BACKEND::Idle(int32_t ticks) {
  if (!surface) return;
  Present();
  // The wait is clamped to 0..60000 ms, so negative ticks become a poll that returns at once and
  // then dispatches.
  const int64_t ms = std::clamp<int64_t>(TicksToMilliseconds(ticks), 0, 60000);
  Take(static_cast<int>(ms));
}

}  // namespace qor

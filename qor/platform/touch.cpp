#include "qor/platform/touch.h"

#include <algorithm>
#include <cmath>

#include "qor/platform/calibration.h"
#include "qor/platform/host.h"
#include "qor/platform/host_state.h"
#include "qor/platform/rotation.h"

namespace qor {

namespace {

// Driver functions.
constexpr uint16_t FN_END = 2;
constexpr uint16_t FN_POLL = 8;
constexpr uint16_t FN_SCREEN_RANGE = 15;

// A normalised position to a pixel of a side of `size` pixels, clamped onto the screen: a
// calibrated finger at the very edge may land just outside it.
int16_t ToPixel(double position, int16_t size) {
  const double pixel = std::floor(position * size);
  if (!(pixel >= 0)) return 0;  // also NaN
  return pixel >= size ? int16_t(size - 1) : int16_t(pixel);
}

}  // namespace

void TOUCH_PANEL::Call(TOUCH_REGS& regs) {
  switch (regs.ax) {
    case FN_SCREEN_RANGE:
      if (regs.block) {
        // Kept in order whatever the caller sent, so that clamping always has a range.
        range[0] = static_cast<int16_t>(std::min<int16_t>(regs.block[0], regs.block[1]));
        range[1] = static_cast<int16_t>(std::max<int16_t>(regs.block[0], regs.block[1]));
        range[2] = static_cast<int16_t>(std::min<int16_t>(regs.block[2], regs.block[3]));
        range[3] = static_cast<int16_t>(std::max<int16_t>(regs.block[2], regs.block[3]));
      }
      break;
    case FN_POLL: {
      READING r{x, y, touching, false, handed.panel};
      if (pending_count > 0) {
        r = pending[pending_head];
        pending_head = static_cast<int16_t>((pending_head + 1) % PENDING_SIZE);
        --pending_count;
      } else if (!touching) {
        regs.ax = 0;
        break;
      }
      regs.ax = 1;
      regs.bx = static_cast<uint16_t>(r.x);
      regs.cx = static_cast<uint16_t>(r.y);
      regs.dx = r.touched ? 0 : 1;
      NoteReading(r);
      break;
    }
    case FN_END:
      // Nobody reads what is still pending once the device has let go of the driver.
      pending_head = pending_count = 0;
      break;
    default:
      // The set-up functions (5, 1, 3) configure a real controller; there is nothing to set.
      break;
  }
}

// What the poll hands over, less the holds: a press, a move to another position, a lift.
void TOUCH_PANEL::NoteReading(const READING& r) {
  const bool moved = r.x != handed.x || r.y != handed.y;
  if (r.touched && (!handed.touched || moved))
    NoteHostInput(HOST_INPUT_TOUCH, r.x, r.y, 0, 0, r.panel);
  if (!r.touched && handed.touched) NoteHostInput(HOST_INPUT_LIFT, r.x, r.y, 0);
  handed = r;
}

void TOUCH_PANEL::Push(const READING& reading) {
  if (pending_count > 0) {
    // A move replaces a move not read yet; the press keeps the place the finger went down.
    READING& newest = pending[(pending_head + pending_count - 1) % PENDING_SIZE];
    if (newest.touched && !newest.press && reading.touched && !reading.press) {
      newest = reading;
      return;
    }
  }
  if (pending_count == PENDING_SIZE) {
    // Far more taps than polls: the oldest go first.
    pending_head = static_cast<int16_t>((pending_head + 1) % PENDING_SIZE);
    --pending_count;
  }
  pending[(pending_head + pending_count) % PENDING_SIZE] = reading;
  ++pending_count;
}

void TOUCH_PANEL::Touch(int16_t to_x, int16_t to_y, bool from_panel) {
  HOST_TOUCH& touch = Host().touch;
  x = std::clamp(to_x, range[0], range[1]);
  y = std::clamp(to_y, range[2], range[3]);
  const bool press = !touching;
  if (press && this == &HostTouchPanel()) touch.readings.clear();  // a new finger
  touching = true;
  Push({x, y, true, press, from_panel});
}

void TOUCH_PANEL::Lift() {
  if (!touching) return;
  touching = false;
  Push({x, y, false, false, false});
}

void TOUCH_PANEL::Reset() {
  *this = TOUCH_PANEL();
}

TOUCH_PANEL& HostTouchPanel() {
  return Host().touch.panel;
}

void SetTouchVector(int16_t number, TOUCH_SOURCE* source) {
  HOST_TOUCH& touch = Host().touch;
  if (number < 0 || number >= TOUCH_VECTOR_COUNT) return;
  touch.vectors[number] = source;
}

TOUCH_SOURCE* GetTouchVector(int16_t number) {
  HOST_TOUCH& touch = Host().touch;
  if (number < 0 || number >= TOUCH_VECTOR_COUNT) return nullptr;
  return touch.vectors[number];
}

bool CallTouchVector(int16_t number, TOUCH_REGS& regs) {
  TOUCH_SOURCE* source = GetTouchVector(number);
  if (!source) return false;
  source->Call(regs);
  return true;
}

void HostPicturePoint(double picture_x, double picture_y, int16_t width, int16_t height, int16_t& x,
                      int16_t& y) {
  double logical_x, logical_y;
  PanelToLogical(HostRotation(), picture_x, picture_y, logical_x, logical_y);
  x = ToPixel(logical_x, width);
  y = ToPixel(logical_y, height);
}

void HostPanelPoint(double panel_x, double panel_y, int16_t width, int16_t height, int16_t& x,
                    int16_t& y) {
  double screen_x, screen_y;
  HostCalibration().Apply(panel_x, panel_y, screen_x, screen_y);
  HostPicturePoint(screen_x, screen_y, width, height, x, y);
}

namespace {

// Touches the host panel at (x, y) with a finger (a press forgets the last finger's readings)
// and keeps this reading of it.
void TouchWithReading(double reading_x, double reading_y, int16_t x, int16_t y) {
  HOST_TOUCH& touch = Host().touch;
  HostTouchPanel().Touch(x, y, true);
  if (touch.readings.size() < PANEL_READINGS_KEPT) touch.readings.push_back({reading_x, reading_y});
}

}  // namespace

void HostPanelTouch(double panel_x, double panel_y, int16_t width, int16_t height, int16_t& x,
                    int16_t& y) {
  HostPanelPoint(panel_x, panel_y, width, height, x, y);
  TouchWithReading(panel_x, panel_y, x, y);
  // A recording keeps the panel reading, so a replay goes through the calibration again.
  NoteHostPanelReading(panel_x, panel_y);
}

void HostPictureTouch(double picture_x, double picture_y, int16_t width, int16_t height, int16_t& x,
                      int16_t& y) {
  HostPicturePoint(picture_x, picture_y, width, height, x, y);
  TouchWithReading(picture_x, picture_y, x, y);
}

const std::vector<PANEL_READING>& PanelReadings() {
  HOST_TOUCH& touch = Host().touch;
  return touch.readings;
}

}  // namespace qor

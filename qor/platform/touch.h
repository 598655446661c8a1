#pragma once
// Touch driver vectors: software-interrupt numbers mapped to touch sources. ELODEV calls the
// vector it was given with the driver's register protocol; a source answers like the resident
// touch driver did, in screen coordinates once it was told the screen range (function 15).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qor {

struct TOUCH_REGS {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  const uint16_t* block = nullptr;  // ES:BX for function 15: six words
};

class TOUCH_SOURCE {
 public:
  virtual ~TOUCH_SOURCE() = default;
  virtual void Call(TOUCH_REGS& regs) = 0;
};

// The standard source: fed by SDL2 finger events, the mouse in touch mode, or a script.
// Functions: 5 and 1 and 3 set-up, 15 screen range, 8 poll, 2 end of use.
//
// Function 8 answers AX = 1 with BX = x, CX = y, DX = 0 on every poll while the finger is down,
// AX = 1 with DX = 1 (not touched) at the last position once on the first poll after a lift,
// and AX = 0 otherwise, so an untouched screen reports nothing. A press and a lift that both
// come between two polls are reported one after the other, so a quick tap is never lost; a
// press that slides on before a poll is reported where it went down, then where it got to. What a
// poll hands over is passed to the host input hook (host.h), holds left out.
class TOUCH_PANEL : public TOUCH_SOURCE {
 public:
  void Call(TOUCH_REGS& regs) override;
  // Host input: finger down or moved at a screen point / finger lifted. Points off the screen
  // range are clamped to it. A lift without a finger down does nothing. `from_panel` marks a
  // touch a panel reading made (HostPanelTouch); a press of the host panel without it forgets
  // the last finger's readings, so a mouse or a script's touch is never taken for that finger.
  void Touch(int16_t x, int16_t y, bool from_panel = false);
  void Lift();
  bool Touching() const { return touching; }
  // Forgets every reading and the screen range (a new run).
  void Reset();

 private:
  struct READING {
    int16_t x, y;
    bool touched;
    bool press;  // the finger went down here
    bool panel;  // a panel reading made it
  };
  static constexpr int16_t PENDING_SIZE = 16;

  void Push(const READING& reading);
  void NoteReading(const READING& reading);

  int16_t range[4] = {0, 639, 0, 479};  // left, right - 1, top, bottom - 1
  int16_t x = 0, y = 0;
  bool touching = false;
  // Presses, moves and lifts the driver has not reported yet, oldest first; a move replaces a
  // move not reported yet, so the queue holds the press, the latest place and the lift.
  READING pending[PENDING_SIZE] = {};
  int16_t pending_head = 0, pending_count = 0;
  READING handed = {0, 0, false, false, false};  // the last reading the poll handed over
};

// The touch vector the host's own panel answers on, and that panel: SDL2 finger events, the
// mouse in touch mode and scripted touches all feed it. Graphics start-up installs it.
constexpr int16_t HOST_TOUCH_VECTOR = 101;
TOUCH_PANEL& HostTouchPanel();

// A finger read by a touch panel at a normalised panel position (0..1 each, as SDL reports
// fingers): the host calibration maps it to the normalised position on the panel's picture, the
// rotation turns it onto the program's screen of width x height pixels, and (x, y) is that
// pixel.
void HostPanelPoint(double panel_x, double panel_y, int16_t width, int16_t height, int16_t& x,
                    int16_t& y);
// The same, and the host panel is touched there.
void HostPanelTouch(double panel_x, double panel_y, int16_t width, int16_t height, int16_t& x,
                    int16_t& y);
// As HostPanelPoint and HostPanelTouch for a position on the panel's picture that the
// calibration was applied to already (by the input library that read it): only the rotation
// turns it. The reading kept for PanelReadings is this position.
void HostPicturePoint(double picture_x, double picture_y, int16_t width, int16_t height,
                      int16_t& x, int16_t& y);
void HostPictureTouch(double picture_x, double picture_y, int16_t width, int16_t height,
                      int16_t& x, int16_t& y);
// The positions HostPanelTouch was given for the finger now down (or last lifted), before
// calibration, oldest first and at most PANEL_READINGS_KEPT: what a calibration program
// measures. Readings that land on the same pixel are kept too; a touch that came without
// readings (a script's `touch`, the mouse) has none. Each is passed to the host input hook as
// it is read (HOST_INPUT_RAW).
constexpr size_t PANEL_READINGS_KEPT = 256;
struct PANEL_READING {
  double x, y;
};
const std::vector<PANEL_READING>& PanelReadings();

// Installs (or with null removes) the source behind an interrupt number; the caller keeps
// ownership.
void SetTouchVector(int16_t number, TOUCH_SOURCE* source);
TOUCH_SOURCE* GetTouchVector(int16_t number);
// Calls the source behind a vector; false (registers unchanged) when none is installed.
bool CallTouchVector(int16_t number, TOUCH_REGS& regs);

}  // namespace qor

#pragma once
// The console's input through libinput: touch screens, absolute pointers (touch controllers
// that report as a mouse, virtual tablets), tablets, mice and keyboards, every position
// transformed to the screen's pixels. This file pair alone knows libinput (and libudev, which
// libinput is given its devices through); both are loaded at run time, so the library links
// against neither.
//
// On a system whose udev daemon runs, the devices are those of seat0 and come and go with it.
// Without one, the device nodes /dev/input/event* present at Open are used; libinput takes only
// devices that udev's ID_INPUT tags mark (in /run/udev/data), so a system without the daemon
// writes those entries itself.
//
// Calibration: a touch screen or tablet whose libinput driver has a calibration setting is given
// the program's calibration there, and libinput applies it; a device without the setting has it
// applied here. Without a calibration of the program's own, a matrix that a udev rule gave
// libinput stays in force and nothing is applied on top of it. Either way it is applied once.

#include <cstdint>
#include <string>

#include "qor/platform/calibration.h"

struct libinput;
struct libinput_event;

namespace qor {

// What the input reports, in the screen's pixels (0 .. width, 0 .. height of Open's size,
// calibration applied). One finger at a time: a second finger, or the pointer's button while a
// finger is down, is ignored until the first lifts.
class CONSOLE_INPUT_SINK {
 public:
  virtual ~CONSOLE_INPUT_SINK() = default;
  virtual void Touch(double x, double y) = 0;  // down, or moved while down
  virtual void Lift(double x, double y) = 0;
  // A key pressed or released: its Linux key code (linux/input-event-codes.h).
  virtual void Key(uint32_t code, bool pressed) = 0;
};

class CONSOLE_INPUT {
 public:
  CONSOLE_INPUT() = default;
  ~CONSOLE_INPUT();
  CONSOLE_INPUT(const CONSOLE_INPUT&) = delete;
  CONSOLE_INPUT& operator=(const CONSOLE_INPUT&) = delete;

  // Starts reading input for a screen of width x height pixels with a calibration. False with
  // one line in `error` when libinput or libudev cannot be loaded or started.
  bool Open(int width, int height, const CALIBRATION& calibration, std::string& error);
  void Close();
  // The descriptor that becomes readable when input waits; -1 when closed.
  int Fd() const;
  // Takes in what waits and reports it to the sink.
  void Dispatch(CONSOLE_INPUT_SINK& sink);
  // How many devices are in use.
  int Devices() const { return devices; }

 private:
  void Added(void* device);
  void Position(double x, double y, bool calibrate);
  void Down(CONSOLE_INPUT_SINK& sink, int source);
  void Up(CONSOLE_INPUT_SINK& sink, int source);
  // Reports one of libinput's events to the sink. The handlers below take `calibrate` for a
  // device whose positions are calibrated here.
  void Handle(CONSOLE_INPUT_SINK& sink, libinput_event* event);
  void TouchMoved(CONSOLE_INPUT_SINK& sink, libinput_event* event, bool calibrate);
  // An absolute pointer puts the finger's place where it points; a mouse moves it on.
  void PointerMoved(CONSOLE_INPUT_SINK& sink, libinput_event* event, bool calibrate);
  void PointerButton(CONSOLE_INPUT_SINK& sink, libinput_event* event);
  void TabletTool(CONSOLE_INPUT_SINK& sink, libinput_event* event, bool calibrate);
  void KeyChanged(CONSOLE_INPUT_SINK& sink, libinput_event* event);

  ::libinput* context = nullptr;
  void* udev = nullptr;
  int width = 0, height = 0;
  CALIBRATION calibration;
  int devices = 0;
  // The finger: which source holds it (0 none, else a touch slot + 1, or a pointer or tablet
  // marker), and the last position in screen pixels.
  int holder = 0;
  double x = 0, y = 0;
};

}  // namespace qor

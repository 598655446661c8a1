#pragma once
// KERNEL: runs the program. Owns the two event queues, polls the devices, routes queued events to
// itself or to devices, routes pointer input through the window stack, drags windows, blinks the
// text caret and the blinking objects, keeps the library settings and colour schemes, and keeps
// the stack of overlapping windows with their visible regions.

#include <cstdint>

#include "qor/core/cirque.h"
#include "qor/core/dllist.h"
#include "qor/core/event.h"
#include "qor/core/event_device.h"
#include "qor/core/event_object.h"
#include "qor/core/rect.h"
#include "qor/core/scheme.h"

namespace qor {

class DISPLAY_DEVICE;
class WINDOW;
class WINDOW_OBJECT;

constexpr uint16_t KF_OWNS_SCHEMES = 0x4000;
constexpr int16_t DEPTH_ALL = -1;  // ComputeVisible / RedrawArea: every open window

// The tick difference now - then, across midnight.
int32_t Elapsed(int32_t now, int32_t then);

class KERNEL : public EVENT_OBJECT {
 public:
  KERNEL(uint16_t event_queue_size, uint16_t deferred_queue_size);
  ~KERNEL() override;
  KERNEL(const KERNEL&) = delete;
  KERNEL& operator=(const KERNEL&) = delete;

  int16_t HandleEvent(EVENT& event) override;

  // Queues and loop.
  // 1 when queued, 0 when the queue is full. An event with target_id 0 that no device of
  // routing id 0 would take goes to the kernel (ID_KERNEL) instead of being lost.
  int16_t PostEvent(const EVENT& event);
  int16_t Post(uint16_t code, int16_t value, uint16_t target_id = ID_KERNEL);
  int16_t PostDeferred(const EVENT& event);
  // Takes the next event out of the deferred queue (the message behind an EV_TIMER_ADD request);
  // 0 when it is empty.
  int16_t TakeDeferred(EVENT& event);
  // The events waiting in the event queue; with a code given, only those of another code (a
  // scripted run asks whether anything but holds is left).
  uint16_t EventsWaiting(uint16_t except_code = 0) const;
  // Whether an input device may take in its next input (a touch, a move, a lift, a key) now:
  // once the events the input before caused have been dealt with, holds of a resting finger
  // aside, and, while no finger is down, the deferred queue too (with a finger down it waits
  // for the lift). Input that comes sooner waits in the touch panel or the key buffer, so every
  // input meets the screen its predecessor left, live as in a replay.
  bool ReadyForInput() const;
  int16_t Run(WINDOW* modal = nullptr);
  int16_t Poll(int16_t dispatch);
  // Ticks from `at` until the loop's timed work next falls due (0 or less: in the next pass):
  // the caret, the blinkers, the devices waiting for the loop to be idle, and what each enabled
  // device says of itself. A virtual clock may skip the ticks before it.
  int32_t TicksUntilDue(int32_t at);
  // Ticks since the kernel last took in input: a key, or a pointer's press, move, hold or lift.
  int32_t InputIdleTicks() const { return Elapsed(now, last_input); }
  // The screen saver's window while the saver shows it, or null; the saver sets it as it opens
  // and closes the window. The program's own screen is the window under it.
  WINDOW* SaverWindow() const { return saver_window; }
  void SetSaverWindow(WINDOW* window) { saver_window = window; }
  // The screen saver was closed by what is waiting: when that is a touch (a press), the press,
  // its slides and holds and its lift are taken in and dropped, so the touch that woke the
  // screen acts on nothing under it. A key or a pointer that only moved goes on as usual.
  void DropWakingTouch() { wake_touch = WAKE_ARMED; }

  // Display, devices, blinkers, schemes, lookup.
  void SetDisplay(DISPLAY_DEVICE* display);
  KERNEL& AddDevice(EVENT_DEVICE* device);
  void RemoveDevice(EVENT_DEVICE* device);
  void AddBlinker(WINDOW_OBJECT* object);
  void RemoveBlinker(WINDOW_OBJECT* object);
  SCHEME* GetScheme(uint16_t scheme_id);
  EVENT_OBJECT* FindObject(uint16_t object_id);
  // The first device with the routing id, or null.
  EVENT_DEVICE* FindDevice(uint16_t id);

  // The text caret.
  void PlaceCaret(int16_t x, int16_t y, int16_t column);
  void MoveCaretBy(int16_t dx, int16_t dy);
  void HideCaret();
  int16_t SetCaretStyle(int16_t mode);

  // The window stack.
  KERNEL& OpenWindow(WINDOW* window);
  void OpenWindowFrom(WINDOW* window, const gRECT* zoom);
  void CloseWindow(WINDOW* window);
  int16_t PostCloseWindow(WINDOW* window);
  void ReplaceWindow(WINDOW* old_window, WINDOW* new_window, const gRECT* zoom);
  // Moves an open window by (dx, dy), repainting what it uncovers.
  void MoveWindow(WINDOW* window, int16_t dx, int16_t dy);
  void RedrawArea(const gRECT* area, WINDOW* skip, int16_t mode, int16_t depth);
  void SetDesktop(WINDOW_OBJECT* object);
  void ComputeVisible(K_DLLIST<gRECT>& list, WINDOW* window, int16_t mode, int16_t depth);
  void CoveredParts(int16_t index, K_DLLIST<gRECT>& list);

  int16_t busy = 0;
  int16_t finger_down = 0;  // a touch device reports a finger on the screen
  int32_t last_activity = 0;
  int32_t last_input = 0;  // `now` when input was last taken in
  WINDOW_OBJECT* desktop = nullptr;
  int16_t dragging = 0;
  WINDOW* drag_window = nullptr;
  gRECT drag_rect{0, 0, 0, 0};
  int16_t drag_x = 0, drag_y = 0;
  // 1 while the drag outline is on the screen. It is taken off for every polling pass and put
  // back after it, so nothing draws under an exclusive-or outline.
  int16_t drag_outline_drawn = 0;
  WINDOW* hover = nullptr;
  K_DLLIST<WINDOW_OBJECT*> blinkers;
  int16_t blink_phase = 0;
  int16_t caret_on = 0;
  int16_t caret_drawn = 0;
  gRECT caret_rect{0, 0, 0, 0};
  uint8_t* caret_save = nullptr;
  uint16_t caret_save_size = 0;
  int32_t last_caret_toggle = 0;
  int32_t last_blink = 0;
  gRECT zoom_origin{0, 0, 0, 0};
  int32_t now = 0;
  int16_t caret_blink_ticks = 5;
  int16_t blink_ticks = 10;
  int16_t repeat_ticks = 4;
  int16_t control_width = 32;
  int16_t control_height = 32;
  int16_t exit_code = 0;
  int16_t frame_width = 5;
  int16_t bevel_width = 2;
  int16_t quit = 0;
  SCHEME* desktop_scheme = nullptr;
  K_DLLIST<EVENT_DEVICE*> devices;
  K_DLLIST<WINDOW*> windows;
  int16_t caret_style = 0;
  SCHEME* schemes = nullptr;

 private:
  // The caret and the blinkers (kernel_caret.cpp).
  void ShowCaret();
  void DrawCaret();
  void EraseCaret();
  void ReleaseCaret();
  // Ticks from `at` until the caret or the blinkers next blink; TICKS_PER_DAY with neither.
  int32_t TicksUntilBlink(int32_t at) const;
  void BlinkCaret();
  void BlinkObjects();

  // Polling and dispatch helpers.
  int16_t PollDevices();
  bool PollsThisPass(EVENT_DEVICE& device);
  int32_t TicksUntilIdle(const EVENT_DEVICE& device, int32_t at) const;
  int16_t DispatchNext();
  int32_t IdleTicks() const;
  // Takes in an input event: true when it is dropped as part of the touch that woke the screen.
  bool TakeInput(const EVENT& event);
  void Deliver(EVENT& event, int16_t first_only);
  int16_t RoutePointer(EVENT& event);
  // The drag outline (kernel_drag.cpp).
  void StartDrag(const EVENT& event);
  void DragStep(EVENT& event);
  void CancelDrag(WINDOW* window);
  void ShowOutline();
  void HideOutline();
  void LiftOutline();
  void RestoreOutline();

  // Window-stack helpers.
  WINDOW* TopWindow();
  int16_t IndexOf(WINDOW* window);
  gRECT Screen() const;
  void Position(WINDOW* window);
  void RecomputeOverlapping(const gRECT& a, const gRECT* b);
  void CoverByTop(int16_t first);
  void Uncover(int16_t index, const gRECT& area);
  void RaiseWindow(int16_t index);
  void PaintDesktop(const gRECT& area);
  void CloseFromTop(const EVENT& event);

  int16_t outline_lifts = 0;  // passes under way that keep the drag outline off the screen
  // Set while the kernel is deleted: the windows close without repainting what they uncover
  // (the last frame has been shown) and without their zoom.
  bool ending = false;
  enum WAKE_TOUCH : int16_t { WAKE_NONE, WAKE_ARMED, WAKE_DROPPING };
  WAKE_TOUCH wake_touch = WAKE_NONE;
  WINDOW* saver_window = nullptr;  // the shown screen saver's window (not owned)
};

// The two library-wide references every part of the library reaches.
extern KERNEL* the_kernel;
extern DISPLAY_DEVICE* the_display;

}  // namespace qor

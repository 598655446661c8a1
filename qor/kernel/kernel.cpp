#include "qor/kernel/kernel.h"

#include <algorithm>

#include "qor/display/display_device.h"
#include "qor/platform/host.h"
#include "qor/window/window.h"

namespace qor {

KERNEL* the_kernel = nullptr;
DISPLAY_DEVICE* the_display = nullptr;

// The two queues exist once per program; each kernel gives them their capacities.
static K_CIRQUE<EVENT> event_queue;
static K_CIRQUE<EVENT> deferred_queue;

// Returned for id 0 and for ids the table does not hold: white, dark grey, light grey, black,
// black, solid.
static SCHEME default_scheme = {0, 15, 8, 7, 0, 0, 1};

int32_t Elapsed(int32_t now, int32_t then) {
  return now >= then ? now - then : now - then + TICKS_PER_DAY;
}

KERNEL::KERNEL(uint16_t event_queue_size, uint16_t deferred_queue_size) {
  id = type_id = ID_KERNEL;
  now = last_activity = last_input = last_caret_toggle = last_blink = HostTicks();
  the_kernel = this;
  the_display = nullptr;
  // A closed window ends the program as Esc does.
  HostHooks().quit = {[](void*) {
                        if (the_kernel) the_kernel->Post(EV_QUIT, 0);
                      },
                      nullptr};
  event_queue.SetCapacity(event_queue_size);
  deferred_queue.SetCapacity(deferred_queue_size);
}

KERNEL::~KERNEL() {
  if (the_kernel == this) HostHooks().quit = {};
  dragging = 0;
  drag_window = nullptr;
  ending = true;
  while (WINDOW* top = TopWindow()) {
    const int16_t before = windows.Count();
    CloseWindow(top);
    if (windows.Count() >= before) break;
  }
  ReleaseCaret();
  blinkers.Clear();
  while (devices.Last()) {
    const int16_t before = devices.Count();
    RemoveDevice(devices.Current());
    if (devices.Count() >= before) break;
  }
  // The kernel holds the desktop painter as it holds windows and devices.
  if (desktop && (desktop->flags & OF_AUTO_DELETE)) delete desktop;
  desktop = nullptr;
  delete the_display;
  the_display = nullptr;
  if (flags & KF_OWNS_SCHEMES) delete[] schemes;
  schemes = nullptr;
}

// An event addressed to nobody (target 0, with no device of routing id 0) would be taken out of
// the queue and reach no one: it goes to the kernel, which hands what it does not handle itself
// to the top window.
int16_t KERNEL::PostEvent(const EVENT& event) {
  if (event.target_id == 0 && !FindDevice(0)) {
    EVENT addressed = event;
    addressed.target_id = ID_KERNEL;
    return event_queue.Put(addressed);
  }
  return event_queue.Put(event);
}

EVENT_DEVICE* KERNEL::FindDevice(uint16_t id) {
  for (int16_t i = 0; i < devices.Count(); ++i)
    if (devices.At(i)->id == id) return devices.At(i);
  return nullptr;
}

int16_t KERNEL::Post(uint16_t code, int16_t value, uint16_t target_id) {
  EVENT event;
  event.code = code;
  event.value = value;
  event.target_id = target_id;
  return PostEvent(event);
}

int16_t KERNEL::PostDeferred(const EVENT& event) {
  return deferred_queue.Put(event);
}

int16_t KERNEL::TakeDeferred(EVENT& event) {
  return deferred_queue.Get(event);
}

uint16_t KERNEL::EventsWaiting(uint16_t except_code) const {
  const uint16_t count = event_queue.Count();
  if (!except_code) return count;
  // The queue has no look-ahead: each event goes round once, which leaves the order as it was.
  uint16_t other = 0;
  for (uint16_t i = 0; i < count; ++i) {
    EVENT event;
    event_queue.Get(event);
    if (event.code != except_code) ++other;
    event_queue.Put(event);
  }
  return other;
}

bool KERNEL::ReadyForInput() const {
  if (EventsWaiting(EV_POINTER_HOLD) > 0) return false;
  return finger_down || deferred_queue.Count() == 0;
}

int16_t KERNEL::Run(WINDOW* modal) {
  if (modal) {
    modal->flags |= WF_MODAL;
    OpenWindow(modal);
  }
  now = last_activity = last_input = HostTicks();
  // A loop run from inside a handler shows a drag outline between its own passes.
  const int16_t outer_lifts = outline_lifts;
  outline_lifts = 0;
  ShowOutline();
  while (!quit) {
    int16_t active = 0;
    // The passes end with the one that set quit: a finger held on the touch screen reports on
    // every poll and so keeps every pass busy, and must not keep the program from ending.
    while (!quit && Poll(1)) active = 1;
    EVENT event;
    const int16_t deferred = deferred_queue.Get(event);
    if (deferred) {
      LiftOutline();
      Deliver(event, 1);
      RestoreOutline();
    }
    if (modal && TopWindow() != modal) break;
    // Nothing to do: wait for host input or the next caret or blink deadline instead of
    // spinning. The wait changes no order: the next pass runs exactly as it would have.
    if (!active && !deferred && !quit) {
      const int32_t ticks = IdleTicks();
      if (ticks > 0) HostIdle(ticks);
    }
  }
  outline_lifts = outer_lifts;
  if (outline_lifts) HideOutline();
  return exit_code;
}

int32_t KERNEL::IdleTicks() const {
  return std::min<int32_t>(1, TicksUntilBlink(now));
}

// Delivers an event to the devices whose id is its target: all of them, or only the first.
// Devices are walked by position and found again after each call, since a handler may add or
// remove devices.
void KERNEL::Deliver(EVENT& event, int16_t first_only) {
  for (int16_t i = 0; i < devices.Count(); ++i) {
    EVENT_DEVICE* device = devices.At(i);
    if (device->id != event.target_id) continue;
    EVENT copy = event;
    device->HandleEvent(copy);
    if (first_only) return;
    if (!(i < devices.Count() && devices.At(i) == device)) {
      if (!devices.Find(device)) {
        --i;  // it left: the next one took its place
        continue;
      }
      i = devices.Index();
    }
  }
}

int16_t KERNEL::Poll(int16_t dispatch) {
  HostPump();
  // Devices, handlers, the caret and the blinkers draw with the outline off the screen: an
  // exclusive-or outline drawn over would be half erased by them and half left behind.
  LiftOutline();
  now = HostTicks();
  int16_t activity = PollDevices();
  busy = activity;
  if (activity) last_activity = now;
  if (dispatch && DispatchNext()) activity = 1;
  BlinkCaret();
  BlinkObjects();
  RestoreOutline();
  return activity;
}

// Polls each device whose turn it is this pass; 1 when one of them reported activity. A device
// may add or remove devices, itself among them, while it polls.
int16_t KERNEL::PollDevices() {
  int16_t activity = 0;
  for (int16_t i = 0; i < devices.Count();) {
    EVENT_DEVICE* device = devices.At(i);
    if (!PollsThisPass(*device)) {
      ++i;
      continue;
    }
    device->poll_count = 0;
    const int16_t result = device->Poll();
    if (result == POLL_ACTIVITY) activity = 1;
    if (!(i < devices.Count() && devices.At(i) == device)) {
      // The device changed the list while polling; a device that removed itself is gone.
      if (!devices.Find(device)) continue;
      i = devices.Index();
    }
    if (result == POLL_REMOVE) {
      devices.Goto(i);
      devices.Remove();
      if (device->flags & OF_AUTO_DELETE) delete device;
      continue;  // the device that followed it now sits at i
    }
    ++i;
  }
  return activity;
}

// An enabled device polls unless the loop is busy (and it is not always polled), its divider
// skips this pass (which counts as one skipped), or it waits for the loop to be idle.
bool KERNEL::PollsThisPass(EVENT_DEVICE& device) {
  if (!(device.flags & DF_ENABLED) || (!(device.flags & DF_ALWAYS) && busy)) return false;
  if (device.poll_count < device.poll_divider) {
    ++device.poll_count;
    return false;
  }
  return TicksUntilIdle(device, now) == 0;
}

// Ticks from `at` until a device that waits for the loop to be idle may poll; 0 once it may.
int32_t KERNEL::TicksUntilIdle(const EVENT_DEVICE& device, int32_t at) const {
  if (!device.idle_interval) return 0;
  const int32_t idle = Elapsed(at, last_activity);
  return idle <= device.idle_interval ? device.idle_interval + 1 - idle : 0;
}

// Devices are asked until one is due within a tick: nothing can come sooner.
int32_t KERNEL::TicksUntilDue(int32_t at) {
  int32_t due = TicksUntilBlink(at);
  for (int16_t i = 0; i < devices.Count() && due > 1; ++i) {
    EVENT_DEVICE* device = devices.At(i);
    if (!(device->flags & DF_ENABLED)) continue;
    const int32_t idle = TicksUntilIdle(*device, at);
    due = std::min(due, idle > 0 ? idle : device->TicksUntilDue(at));
  }
  return due;
}

// Takes the next queued event to the kernel or to the devices it is addressed to; 1 when there
// was one.
int16_t KERNEL::DispatchNext() {
  EVENT event;
  if (!event_queue.Get(event)) return 0;
  if (TakeInput(event)) {
    // Part of the touch that woke the screen: taken in, and no further.
  } else if (event.target_id == ID_KERNEL)
    HandleEvent(event);
  else
    Deliver(event, 0);
  return 1;
}

bool KERNEL::TakeInput(const EVENT& event) {
  const bool pointer = event.code == EV_POINTER_BUTTON || event.code == EV_POINTER_MOVE ||
                       event.code == EV_POINTER_HOLD;
  if (!pointer && event.code != EV_KEY) return false;
  last_input = now;
  if (wake_touch == WAKE_NONE) return false;
  const bool press = event.code == EV_POINTER_BUTTON && event.value > 0;
  if (!pointer || (wake_touch == WAKE_ARMED && !press)) {
    // A key or a hovering pointer woke the screen: it goes on.
    wake_touch = WAKE_NONE;
    return false;
  }
  wake_touch = event.code == EV_POINTER_BUTTON && event.value == 0 ? WAKE_NONE : WAKE_DROPPING;
  return true;
}

int16_t KERNEL::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_REDRAW:
      RedrawArea(&event.rect, nullptr, 1, DEPTH_ALL);
      return 1;
    case EV_DRAG_WINDOW:
      StartDrag(event);
      return 1;
    case EV_POINTER_BUTTON:
    case EV_POINTER_MOVE:
      if (dragging) {
        DragStep(event);
        if (dragging) return 1;  // only the release goes on to the windows
      }
      return RoutePointer(event);
    case EV_POINTER_HOLD:
      if (dragging) return 1;
      return RoutePointer(event);
    case EV_CLOSE_TOP:
    case EV_CLOSE_ALL:
    case EV_CLOSE_TO_DEPTH:
      CloseFromTop(event);
      return 1;
    case EV_OPEN_WINDOW:
      OpenWindowFrom(event.window, &event.rect);
      return 1;
    case EV_REPLACE_WINDOW:
      if (event.window) {
        WINDOW* old = event.source ? dynamic_cast<WINDOW*>(event.source) : TopWindow();
        ReplaceWindow(old, event.window, &event.rect);
      }
      return 1;
    case EV_CLOSE_WINDOW:
      CloseWindow(event.window);
      return 1;
    case EV_QUIT:
      quit = 1;
      return 1;
    default:
      if (WINDOW* top = TopWindow()) return top->HandleEvent(event);
      return 1;
  }
}

// Pointer input reaches exactly one window per event: a modal or grabbing top window keeps it
// all; otherwise the topmost window under the point gets it, raised first when it is pressed.
int16_t KERNEL::RoutePointer(EVENT& event) {
  WINDOW* top = TopWindow();
  if (!top) return 1;
  const int16_t on_top = top->HitTest(event.x, event.y);
  if ((event.value > 0 && on_top) || top->pointer_state == PR_GRAB || (top->flags & WF_MODAL)) {
    if (top->flags & WF_MODAL) {
      if (!hover && on_top) {
        hover = top;
        EVENT enter;
        enter.code = EV_POINTER_ENTER;
        enter.x = event.x;
        enter.y = event.y;
        top->HandleEvent(enter);
      } else if (hover == top && !on_top) {
        hover = nullptr;
        SendCode(top, EV_POINTER_LEAVE);
      }
    }
    return top->HandleEvent(event);
  }
  for (int16_t k = int16_t(windows.Count() - 1); k >= 0; --k) {
    WINDOW* w = windows.At(k);
    if (!w->HitTest(event.x, event.y)) continue;
    // A press on the background window raises nothing, so the top window stays the active one:
    // keys still go to it, and so its caret stays.
    if (event.code == EV_POINTER_BUTTON && event.value > 0 && w != top &&
        !(w->flags & WF_BACKGROUND)) {
      SendCode(top, EV_DEACTIVATE);
      const int16_t index = IndexOf(w);
      if (index >= 0) RaiseWindow(index);
    }
    EVENT leave = event;
    leave.code = EV_POINTER_LEAVE;
    const int16_t result = w->HandleEvent(event);
    if (hover != w) {
      if (hover) hover->HandleEvent(leave);
      // A window that closed itself while handling the event is no longer a place to be.
      hover = IndexOf(w) >= 0 ? w : nullptr;
    }
    return result;
  }
  if (hover) {
    WINDOW* old = hover;
    hover = nullptr;
    EVENT leave = event;
    leave.code = EV_POINTER_LEAVE;
    old->HandleEvent(leave);
  }
  return 1;
}

void KERNEL::SetDisplay(DISPLAY_DEVICE* display) {
  if (!display || display == the_display) return;
  delete the_display;
  the_display = display;
  zoom_origin.Centre(display->screen, 10, 10);
}

KERNEL& KERNEL::AddDevice(EVENT_DEVICE* device) {
  // A device is held once: polling it twice a pass and deleting it twice would both be wrong.
  if (device && !devices.Find(device)) devices.Append(device);
  return *this;
}

void KERNEL::RemoveDevice(EVENT_DEVICE* device) {
  if (!device || !devices.Find(device)) return;
  SendCode(device, EV_DETACH);
  if (devices.Find(device)) devices.Remove();
  if (device->flags & OF_AUTO_DELETE) delete device;
}

SCHEME* KERNEL::GetScheme(uint16_t scheme_id) {
  if (scheme_id && schemes) {
    for (SCHEME* s = schemes; s->id; ++s)
      if (s->id == scheme_id) return s;
  }
  return &default_scheme;
}

EVENT_OBJECT* KERNEL::FindObject(uint16_t object_id) {
  for (int16_t i = 0; i < windows.Count(); ++i) {
    if (WINDOW_OBJECT* found = windows.At(i)->FindById(object_id)) return found;
  }
  for (int16_t i = 0; i < devices.Count(); ++i) {
    if (devices.At(i)->id == object_id) return devices.At(i);
  }
  return nullptr;
}

}  // namespace qor

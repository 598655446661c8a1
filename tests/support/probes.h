#pragma once
// Window objects and devices for tests that write what happens to them into one shared log, in
// the order it happens: "name EVENT_NAME", "name draw", "name poll", "name deleted".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qor/core/event_device.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/window/window.h"

using namespace qor;

inline std::vector<std::string> probe_log;

inline const char* EventName(uint16_t code) {
  switch (code) {
    case EV_ATTACH:
      return "ATTACH";
    case EV_SET_RECT:
      return "SET_RECT";
    case EV_DRAW:
      return "DRAW";
    case EV_REDRAW:
      return "REDRAW";
    case EV_SCHEME_CHANGED:
      return "SCHEME_CHANGED";
    case EV_MOVE_BY:
      return "MOVE_BY";
    case EV_PARENT_MOVED:
      return "PARENT_MOVED";
    case EV_ACTIVATE:
      return "ACTIVATE";
    case EV_DEACTIVATE:
      return "DEACTIVATE";
    case EV_FOCUS:
      return "FOCUS";
    case EV_UNFOCUS:
      return "UNFOCUS";
    case EV_POINTER_ENTER:
      return "ENTER";
    case EV_POINTER_LEAVE:
      return "LEAVE";
    case EV_DETACH:
      return "DETACH";
    case EV_VISIBILITY_CHANGE:
      return "VISIBILITY";
    case EV_BLINK:
      return "BLINK";
    case EV_KEY:
      return "KEY";
    case EV_POINTER_BUTTON:
      return "BUTTON";
    case EV_POINTER_MOVE:
      return "MOVE";
    case EV_POINTER_HOLD:
      return "HOLD";
    default:
      return "OTHER";
  }
}

// Log entries that match a name prefix, e.g. Entries("a ") for everything object "a" saw.
inline std::vector<std::string> Entries(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& line : probe_log)
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  return out;
}

// A control: answers pointer events with `answer` (or what `on_pointer` says) and fills its
// rectangle with its scheme when drawn.
class PROBE : public WINDOW_OBJECT {
 public:
  PROBE(std::string probe_name, const gRECT& r, uint16_t style = WF_DEFAULT)
      : WINDOW_OBJECT(r), name(std::move(probe_name)) {
    flags = style;
  }
  ~PROBE() override { probe_log.push_back(name + " deleted"); }
  int16_t HandleEvent(EVENT& event) override {
    probe_log.push_back(name + " " + EventName(event.code));
    events.push_back(event);
    if (event.code == EV_POINTER_BUTTON || event.code == EV_POINTER_MOVE ||
        event.code == EV_POINTER_HOLD) {
      return on_pointer ? on_pointer(event) : answer;
    }
    WINDOW_OBJECT::HandleEvent(event);
    return event.code == EV_ATTACH ? attach_answer : int16_t(1);
  }
  void Draw() override {
    probe_log.push_back(name + " draw");
    if (the_display) the_display->FillRect(rect, scheme);
  }
  const char* DumpText() const override { return text; }

  std::string name;
  int16_t answer = PR_HANDLED;
  int16_t attach_answer = 1;
  std::function<int16_t(EVENT&)> on_pointer;
  std::vector<EVENT> events;
  const char* text = nullptr;
};

// A window that logs its events (and still reacts as a WINDOW).
class TEST_WINDOW : public WINDOW {
 public:
  TEST_WINDOW(std::string window_name, const gRECT& r, uint16_t scheme_id = 0,
              uint16_t style = WF_DEFAULT | WF_OPAQUE)
      : WINDOW(r), name(std::move(window_name)) {
    flags = style;
    scheme = the_kernel->GetScheme(scheme_id);
  }
  ~TEST_WINDOW() override { probe_log.push_back(name + " deleted"); }
  int16_t HandleEvent(EVENT& event) override {
    std::string line = name + " " + EventName(event.code);
    if (event.code == EV_REDRAW) {
      char area[48];
      std::snprintf(area, sizeof area, " %d,%d,%d,%d", event.rect.left, event.rect.top,
                    event.rect.right, event.rect.bottom);
      line += area;
      redraws.push_back(event.rect);
    }
    probe_log.push_back(line);
    if (on_event) {
      const int16_t r = on_event(event);
      if (r >= 0) return r;
    }
    return WINDOW::HandleEvent(event);
  }
  void Draw() override {
    probe_log.push_back(name + " draw");
    WINDOW::Draw();
  }

  std::string name;
  std::vector<gRECT> redraws;
  // Runs first; a result of 0 or more is returned instead of the window's own reaction.
  std::function<int16_t(EVENT&)> on_event;
};

// A device whose poll result and event handling a test chooses.
class PROBE_DEVICE : public EVENT_DEVICE {
 public:
  PROBE_DEVICE(std::string device_name, uint16_t device_id,
               uint16_t style = DF_ENABLED | DF_ALWAYS | OF_AUTO_DELETE)
      : EVENT_DEVICE(device_id), name(std::move(device_name)) {
    flags = style;
  }
  ~PROBE_DEVICE() override { probe_log.push_back(name + " deleted"); }
  int16_t Poll() override {
    ++polls;
    probe_log.push_back(name + " poll");
    return on_poll ? on_poll() : POLL_NOTHING;
  }
  int16_t HandleEvent(EVENT& event) override {
    const std::string code = EventName(event.code);
    probe_log.push_back(name + " " + (code == "OTHER" ? std::to_string(event.code) : code));
    received.push_back(event);
    if (on_event) on_event(event);
    return 1;
  }

  std::string name;
  int polls = 0;
  std::vector<EVENT> received;
  std::function<int16_t()> on_poll;
  std::function<void(EVENT&)> on_event;
};

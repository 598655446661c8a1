#pragma once
// Everything the host layer keeps for the process, in one place: the clock, the key buffer, the
// touch path (driver vectors, the host panel and its readings, rotation, calibration), the
// drives, the stop signals and the hooks. HostReset (host.h) puts all of it back; the host's
// own files reach it through Host().

#include <signal.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qor/platform/calibration.h"
#include "qor/platform/directory.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/stop_signals.h"
#include "qor/platform/touch.h"

namespace qor {

// The clock: the machine's, or a preset one counting 1/182,000 s (host.cpp).
struct HOST_CLOCK {
  enum class MODE { REAL, VIRTUAL, RUNNING };
  MODE mode = MODE::REAL;
  int64_t day = 0;         // days since 1970-01-01
  int64_t units = 0;       // since midnight
  int64_t started_ns = 0;  // the monotonic clock when a running clock was set
};

// A ring of key strokes, oldest first, as the BIOS keeps them: each a key word and the
// character it types.
struct HOST_KEYS {
  struct STROKE {
    uint16_t key;
    char32_t character;
  };
  STROKE ring[KEY_BUFFER_SIZE] = {};
  int16_t head = 0;  // the oldest word
  int16_t count = 0;
  uint16_t shift_state = 0;
};

constexpr int16_t TOUCH_VECTOR_COUNT = 256;  // software-interrupt numbers 0 .. 255

struct HOST_TOUCH {
  TOUCH_SOURCE* vectors[TOUCH_VECTOR_COUNT] = {};
  TOUCH_PANEL panel;
  std::vector<PANEL_READING> readings;
  int16_t rotation = 0;
  CALIBRATION calibration;
};

// The file picker's drives A: .. Z: (directory.cpp).
struct HOST_DRIVE {
  std::string host;  // absolute, no closing slash except for "/"; empty = not mapped
  std::string label;
  bool label_set = false;
  std::vector<std::string> cwd;  // components below the root
  bool cwd_known = false;
  // A confined drive shows and opens only what resolves inside `real_root`, its folder with
  // every link resolved.
  bool confined = false;
  std::string real_root;
};
struct HOST_DRIVES {
  HOST_DRIVE drive[DOS_DRIVE_COUNT];
  int16_t current = 3;
  HOST_DRIVES() { drive[2].host = "/"; }
};

// The stop signals (stop_signals.cpp). The handler reads and writes only the flags.
constexpr int HOST_STOP_SIGNAL_COUNT = 4;
struct HOST_STOP {
  volatile sig_atomic_t caught = 0;
  volatile sig_atomic_t pending = 0;
  struct sigaction previous[HOST_STOP_SIGNAL_COUNT] = {};
  bool installed = false;
  volatile HOST_STOP_CLEANUP cleanup = nullptr;
};

struct HOST_STATE {
  HOST_CLOCK clock;
  HOST_KEYS keys;
  HOST_TOUCH touch;
  HOST_DRIVES drives;
  HOST_STOP stop;
  HOST_HOOKS hooks;
};

HOST_STATE& Host();

}  // namespace qor

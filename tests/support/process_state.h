#pragma once
// The state the library keeps for the whole process (the host's clock, keys, touch panel, drives
// and hooks; the kit's options, pointer and drawing state), put back as a fresh process has it.
// Tests start and end with it, so that none sees what another left behind.

#include "qor/kit/driver.h"
#include "qor/kit/kit.h"
#include "qor/kit/surface.h"
#include "qor/platform/calibration.h"
#include "qor/platform/directory.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/rotation.h"
#include "qor/platform/stop_signals.h"
#include "qor/platform/touch.h"

// One list, one call a line: the whole of what is reset, in one place.
inline void ResetProcessState() {
  using namespace qor;
  HostUseRealClock();
  host_idle_hook = nullptr;
  host_pump_hook = nullptr;
  host_input_hook = nullptr;
  HostSetStopCleanup(nullptr);
  KeyBufferClear();
  KeySetShiftState(0);
  HostTouchPanel().Reset();
  SetTouchVector(HOST_TOUCH_VECTOR, nullptr);
  SetHostRotation(0);
  SetHostCalibration(CALIBRATION{});
  ResetDrives();
  kit_options = KIT_OPTIONS{};
  kit_mouse = KIT_MOUSE_STATE{};
  kit_host = nullptr;
  KitResetState();
}

#pragma once
// The state the library keeps for the whole process (the host's clock, keys, touch path, drives,
// stop signals and hooks; the kit's drawing state and the pointer it shows), put back as a fresh
// process has it. Tests start and end with it, so that none sees what another left behind.

#include "qor/kit/kit.h"
#include "qor/kit/surface.h"
#include "qor/platform/host.h"

// Each layer's own reset, then the kit's seam to the backend, which a test may have set by hand.
inline void ResetProcessState() {
  using namespace qor;
  HostReset();
  KitReset();
  kit_mouse = KIT_MOUSE_STATE{};
  kit_host = nullptr;
}

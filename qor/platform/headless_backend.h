#pragma once
// The headless backend: the surface lives in memory only and time is the virtual clock's.
// Screenshots come from platform/png.h.

#include <cstdint>

#include "qor/kit/surface.h"

namespace qor {

class HEADLESS_BACKEND : public KIT_HOST {
 public:
  // Nothing to show: the surface itself is the picture.
  void Present() override;
  // Lets `ms` milliseconds of virtual time pass; on the machine's clock it sleeps instead.
  void Wait(int ms) override;
  // The idle hook of a headless run without a script: the time the loop would have slept
  // passes on the virtual clock at once (on the machine's clock it sleeps).
  static void Idle(int32_t ticks);
};

}  // namespace qor

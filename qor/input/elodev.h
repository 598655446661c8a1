#pragma once
// ELODEV: the touch screen, read through a touch driver vector with the driver's register
// protocol. The driver reports screen coordinates once it was told the screen's pixel range.

#include <cstdint>

#include "qor/core/event_device.h"

namespace qor {

class ELODEV : public EVENT_DEVICE {
 public:
  ELODEV(int16_t interrupt, int16_t report_interval);
  ~ELODEV() override;

  int16_t HandleEvent(EVENT& event) override { return 1; }
  int16_t Poll() override;
  int32_t TicksUntilDue(int32_t now) override;

  int16_t interrupt = 0;
  int16_t last_x = 0, last_y = 0;
  int16_t last_touching = 0;
  int16_t touching = 0;
  // Above 0: report every poll while touched and each change of touch state. 0 or below: report
  // a change of touch state only after more than this many ticks since the last report.
  int16_t report_interval = 0;
  int32_t last_report = 0;
};

}  // namespace qor

#pragma once
// EVENT_OBJECT: the root of everything that receives events.

#include <cstdint>

#include "qor/core/event.h"

namespace qor {

class EVENT_OBJECT {
 public:
  virtual ~EVENT_OBJECT() = default;
  virtual int16_t HandleEvent(EVENT& event) = 0;

  uint16_t flags = 0;
  uint16_t id = 0;
  uint16_t type_id = 0;
};

}  // namespace qor

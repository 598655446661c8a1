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

// Hands `to` an event that carries nothing but its code (and who sent it); does nothing for null.
inline int16_t SendCode(EVENT_OBJECT* to, uint16_t code, EVENT_OBJECT* source = nullptr) {
  if (!to) return 0;
  EVENT event;
  event.code = code;
  event.source = source;
  return to->HandleEvent(event);
}

}  // namespace qor

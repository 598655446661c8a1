#pragma once
// LIST_WINDOW: the "List Box" sample. A scrolling list of sixteen check-box items sharing one
// flags word as an exclusive choice, with a docked scroll bar.

#include <cstdint>

#include "qor/window/window.h"

namespace qor {
class VLIST;
}  // namespace qor
using namespace qor;

class LIST_WINDOW : public WINDOW {
 public:
  LIST_WINDOW();

  // An OPTION command closes the window.
  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "LIST_WINDOW"; }

  // One bit per item; the items of bits 3, 6, 9 and 12 start marked.
  uint16_t marks = 0x1248;
  VLIST* list = nullptr;
};

constexpr int16_t LIST_WINDOW_WIDTH = 200;
constexpr int16_t LIST_WINDOW_HEIGHT = 300;
constexpr int16_t LIST_WINDOW_ITEMS = 16;

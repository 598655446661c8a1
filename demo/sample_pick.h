#pragma once
// PICK_WINDOW: the "Pick File" sample. A file picker starting in the current directory; the
// window fits itself around the picker and closes on a double press of a file.

#include <cstdint>

#include "qor/window/window.h"

namespace qor {
class PICK_FILE;
}  // namespace qor
using namespace qor;

class PICK_WINDOW : public WINDOW {
 public:
  PICK_WINDOW();

  // An OPTION command, or a file pressed twice in the picker, closes the window.
  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "PICK_WINDOW"; }

  PICK_FILE* picker = nullptr;
};

// The size the window is first centred with, before it fits the picker.
constexpr int16_t PICK_WINDOW_START_SIZE = 300;

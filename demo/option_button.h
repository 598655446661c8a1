#pragma once
// OPTION: the demonstration's menu button. A COMBO_BUTTON whose command is CMD_OPTION with its
// help index as the argument, and which shows its help text in the program's help bar while the
// pointer is on it (the credit line again when the pointer leaves).

#include <cstdint>

#include "qor/controls/combo_button.h"

namespace qor {
class HELP_BAR;
}  // namespace qor
using namespace qor;

// The help bar every OPTION writes to: the one of the newest MAIN_WINDOW, null while there is
// none.
extern HELP_BAR* demo_help_bar;

class OPTION : public COMBO_BUTTON {
 public:
  OPTION(const gRECT& rect, uint16_t scheme_id, const char* text, int16_t font, int16_t help_index,
         uint16_t style);
  OPTION(const gRECT& rect, uint16_t scheme_id, const ICON* icon, int16_t help_index,
         uint16_t style);
  OPTION(const gRECT& rect, uint16_t scheme_id, const char* text, int16_t font, const ICON* icon,
         int16_t help_index, uint16_t style);

  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "OPTION"; }

  int16_t help_index;
};

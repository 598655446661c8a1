/*
 * OPTION passes its text, icon and style to COMBO_BUTTON, with CMD_OPTION as the command and the
 * help index as that command's argument, and keeps the index itself. HandleEvent first swaps the
 * shared help bar's text on pointer enter and leave, then hands every event on to COMBO_BUTTON. So
 * the help text changes and the press still works.
 */
#include "demo/option_button.h"

#include "demo/help_texts.h"
#include "qor/controls/decorations.h"

using namespace qor;

HELP_BAR* demo_help_bar = nullptr;

OPTION::OPTION(const gRECT& rect, uint16_t scheme_id, const char* text, int16_t font,
               int16_t help_index, uint16_t style)
    : COMBO_BUTTON(rect, scheme_id, text, font, style, CMD_OPTION, help_index),
      help_index(help_index) {}

OPTION::OPTION(const gRECT& rect, uint16_t scheme_id, const ICON* icon, int16_t help_index,
               uint16_t style)
    : COMBO_BUTTON(rect, scheme_id, icon, style, CMD_OPTION, help_index), help_index(help_index) {}

OPTION::OPTION(const gRECT& rect, uint16_t scheme_id, const char* text, int16_t font,
               const ICON* icon, int16_t help_index, uint16_t style)
    : COMBO_BUTTON(rect, scheme_id, text, font, icon, style, CMD_OPTION, help_index),
      help_index(help_index) {}

int16_t OPTION::HandleEvent(EVENT& event) {
  // With no help bar the pointer events change nothing here and still reach COMBO_BUTTON
  // unchanged.
  if (demo_help_bar) {
    if (event.code == EV_POINTER_ENTER)
      demo_help_bar->SetText(HelpText(help_index));
    else if (event.code == EV_POINTER_LEAVE)
      demo_help_bar->SetText(HELP_TEXTS[CMD_NONE]);
  }
  return COMBO_BUTTON::HandleEvent(event);
}

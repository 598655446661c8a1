/*
 * Implements the check-box list item. The constructor and every re-read compute the mark from the
 * shared flags word. A press arrives as EV_FOCUS: it rewrites the word's bits, updates this item's
 * mark, then hands the same event, recoded as EV_FLAGS_CHANGED, to the parent. EV_FLAGS_CHANGED
 * and EV_SET_FLAGS_WORD only make an item re-read its mark. Attach and resize place the text after
 * the mark and centre it vertically.
 */
#include "qor/controls/flag_item.h"

#include "qor/controls/owned_text.h"
#include "qor/controls/selector.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/window/group.h"

namespace qor {

FLAG_ITEM::FLAG_ITEM(uint16_t scheme_id, const char* item_text, int16_t item_font, uint16_t* word,
                     int16_t toggle, uint16_t set, uint16_t clear, uint16_t style)
    : toggles(toggle), font(item_font), flags_word(word), set_bits(set), clear_bits(clear) {
  flags = style;
  scheme = the_kernel->GetScheme(scheme_id);
  text = KeepText(item_text, style & OF_OWN_TEXT);
  ReadMark();
}

FLAG_ITEM::~FLAG_ITEM() {
  ReleaseText(text, flags & OF_OWN_TEXT);
}

void FLAG_ITEM::ReadMark() {
  if (!flags_word) return;
  const uint16_t word = *flags_word;
  // Example: set_bits 0x0003 is marked for word 0x0007 but not for 0x0001. With set_bits 0 and
  // clear_bits 0x0006, word 0x0001 is marked.
  const bool marked = set_bits ? (word & set_bits) == set_bits : (word & clear_bits) == 0;
  mark[1] = marked ? 'X' : ' ';
}

int16_t FLAG_ITEM::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
    case EV_SET_RECT:
      WINDOW_OBJECT::HandleEvent(event);
      if (the_display) {
        the_display->SetFont(font);
        // Centres one text line in the item: height 20 and char_height 8 give 6.
        text_y = int16_t((rect.Height() - the_display->char_height) / 2);
        // The text starts one and a half character widths past the mark's width.
        text_x = int16_t(the_display->TextWidth(mark, -1) + the_display->char_width / 2 +
                         the_display->char_width);
      }
      return 1;
    case EV_FOCUS:
      // The list says the item was pressed.
      highlight = 1;
      if (flags_word) {
        // A marked toggling item only clears its own bits. Otherwise clear_bits go first, so
        // set_bits that overlap them still end up set. Example: word 0x0002, clear_bits 0x0003,
        // set_bits 0x0001 gives 0x0000, then 0x0001.
        if (toggles == 1 && (*flags_word & set_bits) == set_bits) {
          *flags_word = uint16_t(*flags_word & ~set_bits);
        } else {
          *flags_word = uint16_t(*flags_word & ~clear_bits);
          *flags_word = uint16_t(*flags_word | set_bits);
        }
      }
      // Our own mark follows at once, even for an item that no list holds; the list then
      // tells every item to re-read the word.
      ReadMark();
      // The caller's event is changed in place, so after this returns it carries EV_FLAGS_CHANGED.
      event.code = EV_FLAGS_CHANGED;
      if (parent) parent->HandleEvent(event);
      return 1;
    case EV_ITEM_SELECTED:
      highlight = 1;
      return 1;
    case EV_UNFOCUS:
      highlight = 0;
      return 1;
    case EV_SET_FLAGS_WORD:
      // The event's window field carries the new word.
      flags_word = reinterpret_cast<uint16_t*>(event.window);
      ReadMark();
      return 1;
    case EV_FLAGS_CHANGED:
      ReadMark();
      return 1;
    default:
      return WINDOW_OBJECT::HandleEvent(event);
  }
}

void FLAG_ITEM::Draw() {
  if (!the_display || !scheme) return;
  // While highlighted, both the mark and the text use the scheme's fill colour instead of its text
  // colour.
  the_display->SetColor(int16_t(highlight ? scheme->fill : scheme->text));
  const int16_t y = int16_t(rect.top + text_y);
  the_display->DrawTextIn(window, int16_t(rect.left + 4), y, mark, font, -1);
  if (text) the_display->DrawTextIn(window, int16_t(rect.left + text_x), y, text, font, -1);
}

}  // namespace qor

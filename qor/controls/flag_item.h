#pragma once
// FLAG_ITEM: a list item showing a check box, "[ ]" or "[X]", and a text. Pressing it turns bits
// of an external 16-bit flags word on or off; several items sharing one word make a set of check
// boxes (toggles 1) or of exclusive choices (toggles 0, each item clearing the others' bits).
//
// The item is marked when its set_bits are non-zero and all set in the word, or, for an item
// without set_bits, when none of its clear_bits are set (a "none of these" choice).

#include <cstdint>

#include "qor/window/window_object.h"

namespace qor {

class FLAG_ITEM : public WINDOW_OBJECT {
 public:
  // The rectangle comes from the list. With OF_OWN_TEXT the item keeps its own copy of the text.
  FLAG_ITEM(uint16_t scheme_id, const char* text, int16_t font, uint16_t* flags_word,
            int16_t toggles, uint16_t set_bits, uint16_t clear_bits, uint16_t style);
  ~FLAG_ITEM() override;
  FLAG_ITEM(const FLAG_ITEM&) = delete;
  FLAG_ITEM& operator=(const FLAG_ITEM&) = delete;

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;

  const char* ClassName() const override { return "FLAG_ITEM"; }
  const char* DumpText() const override { return text; }

  int16_t toggles = 0;             // 1: pressing a marked item clears its bits again
  int16_t highlight = 0;           // 1 while the list's selection
  int16_t text_x = 0, text_y = 0;  // text offset from the top-left corner
  int16_t font = 0;
  const char* text = nullptr;  // the caller's text, or our own copy with OF_OWN_TEXT
  char mark[4] = {'[', ' ', ']', '\0'};
  uint16_t* flags_word = nullptr;
  uint16_t set_bits = 0;
  uint16_t clear_bits = 0;

 private:
  // Re-reads the flags word into the mark; without a word the mark stays.
  void ReadMark();
};

}  // namespace qor

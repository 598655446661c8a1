#pragma once
// FIELD: a LABEL the user edits with the keyboard after touching it.
//
// A text field edits a caller's character buffer in place. An int, long or double field shows a
// number right-justified in a fixed width, edits it calculator-style and writes the result back
// into the caller's variable after every accepted key, so the variable always holds what the
// field shows. A picture string ("9999", "9999999.9999") gives a numeric field its width and, for
// doubles, its number of decimals; only its length and the place of its last "." matter.
//
// The blinking caret belongs to the kernel; the field tells it where to stand. The kernel's caret
// style is also the program-wide editing mode: underline = insert, block = overwrite.

#include <cstdint>

#include "qor/controls/label.h"

namespace qor {

// What a field edits (`kind`).
constexpr int16_t FIELD_TEXT = 0;
constexpr int16_t FIELD_INT = 1;     // int16_t
constexpr int16_t FIELD_LONG = 2;    // int32_t
constexpr int16_t FIELD_DOUBLE = 3;  // double

// A numeric field's own text buffer, and so the widest number it can show.
constexpr int16_t FIELD_TEXT_SIZE = 21;
constexpr int16_t FIELD_MAX_LENGTH = FIELD_TEXT_SIZE - 1;
// Widths of numeric fields without a mask, and of the double rule when a width is 0.
constexpr int16_t FIELD_INT_WIDTH = 4;
constexpr int16_t FIELD_LONG_WIDTH = 9;
constexpr int16_t FIELD_DOUBLE_WIDTH = 14;
constexpr int16_t FIELD_DOUBLE_DEFAULT_WIDTH = 15;
// A number that does not fit the field's width (too many digits, an infinity, NaN) shows as a row
// of these across the whole width; the next editing key starts again from zero.
constexpr char FIELD_OVERFLOW_CHAR = '*';

class FIELD : public LABEL {
 public:
  // Text fields, UTF-8. `buffer` must hold `length` bytes and a terminator; length 0 takes the
  // mask's length, or else the buffer's current length in bytes, when the field is attached. The
  // field holds at most `length` characters in at most that many bytes, so a text in another
  // script holds fewer characters unless SetBufferSize tells the field its buffer is larger.
  // With OF_OWN_TEXT the field edits its own copy, with room for `length` characters of any
  // script.
  FIELD(int16_t x, int16_t y, uint16_t scheme_id, char* buffer, int16_t font, int16_t length,
        int16_t width_chars, const char* mask, uint16_t style);
  FIELD(gRECT rect, uint16_t scheme_id, char* buffer, int16_t font, int16_t length,
        const char* mask, uint16_t style);
  // Numeric fields, anchored; the text is formatted from the variable at once.
  FIELD(int16_t x, int16_t y, uint16_t scheme_id, int16_t* value, const char* mask, int16_t font,
        uint16_t style);
  FIELD(int16_t x, int16_t y, uint16_t scheme_id, int32_t* value, const char* mask, int16_t font,
        uint16_t style);
  FIELD(int16_t x, int16_t y, uint16_t scheme_id, double* value, const char* mask, int16_t font,
        uint16_t style);
  // Frees the mask with OF_OWN_MASK; the label frees the text.
  ~FIELD() override;

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  // Text field: `source` is a new buffer (a char*). Numeric field: a new variable of the field's
  // type. Null keeps the current one; either way the text is formatted again and redrawn.
  virtual void SetValue(void* source, SCHEME* scheme);
  void DrawCaption() override;
  // `key` is the full key word, `scan` its high byte, `ascii` its character.
  virtual void HandleKey(int16_t key, int16_t scan, int16_t ascii, int16_t upper, int16_t shift);

  // A field's text is its edit buffer: a new text is copied into it (cut to the field's width)
  // and, for numbers, stored in the variable as if typed. Null only re-formats and redraws.
  void SetText(const char* text, SCHEME* scheme) override;
  // A text field's buffer holds `bytes` bytes with its terminator (at least length + 1; with
  // UTF8_MAX_BYTES * length + 1, `length` characters of any script fit). Not for OF_OWN_TEXT
  // copies or numeric fields, which size their own buffers.
  void SetBufferSize(int16_t bytes);

  const char* ClassName() const override { return "FIELD"; }

  int16_t length = 0;       // the most characters the text may have
  int16_t first_shown = 0;  // first character displayed; fields do not scroll sideways
  int16_t column = 0;       // caret position in characters, 0 .. text_length
  int16_t text_length = 0;  // characters (UTF-8 sequences), not bytes
  int16_t buffer_size = 0;  // bytes of a text field's buffer with its terminator; 0: length + 1
  int16_t has_caret = 0;    // 1 while the field owns the kernel's caret
  int16_t point_pos = -1;   // index of the decimal point in the text, or -1
  int16_t decimals = -1;    // fixed decimals from the mask, or -1 (floating)
  int16_t kind = FIELD_TEXT;
  void* value = nullptr;  // the caller's int16_t, int32_t or double
  const char* mask = nullptr;

 protected:
  char32_t typed = 0;  // the character of the key being handled, beside HandleKey's words
  char* Buffer() const;
  // The field's width when `length` is still 0: the mask's length, or else the text's.
  int16_t EffectiveLength() const;
  int16_t ByteRoom() const;
  int16_t ColumnAt(int16_t dx) const;
  void AdoptBuffer(char* source);
  void NumericSetup(int16_t field_kind, void* variable);
  void FormatNumber();
  void TakeCaret();
  void DropCaret();
  void PlaceCaretAtColumn();
  // Left, Right, Home, End and Insert, for both kinds of field; true for the four that move the
  // caret, which the caller then places.
  bool CaretKey(uint16_t word, int16_t first, int16_t last);
  void TextKey(int16_t key, int16_t ascii);
  void TypeIntoText(char* t, char32_t code);
  void EraseFromText(char* t, bool before_caret);
  void NumericKey(int16_t key, int16_t ascii);
  void RestartNumber();
  void TypeIntoNumber(char* t, char c, int16_t lead, bool fixed_point);
  void BackspaceNumber(char* t, bool fixed_point);
  void DeleteFromNumber(char* t, int16_t lead, bool fixed_point);
  void KeepNumberEdit(const char* before, int16_t before_column);
  // After an edit of a numeric text: convert, store, format again and redraw. 0 when the number
  // does not fit the variable's type; nothing is stored then.
  int16_t StoreNumber();
  int16_t Focus();
};

// What the screen keyboard watches: the field last touched into focus waits in `touched` until
// the keyboard takes it, `target` is the one it types into. A field being deleted takes itself
// out of both, so that no one is left holding a deleted field.
struct FIELD_WATCH {
  FIELD* touched = nullptr;
  FIELD* target = nullptr;
};
extern FIELD_WATCH field_watch;

}  // namespace qor

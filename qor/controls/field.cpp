#include "qor/controls/field.h"

#include <algorithm>
#include <cstring>

#include "qor/controls/field_format.h"
#include "qor/controls/owned_text.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/utf8.h"
#include "qor/platform/key_buffer.h"
#include "qor/window/group.h"

namespace qor {

// The field that holds the kernel's caret. A group that focuses a touched field does not tell the
// old focus, so the field taking the caret takes it from the previous holder.
static FIELD* caret_owner = nullptr;

FIELD_WATCH field_watch;

// ---- text buffer helpers: every edit stays inside the terminated text and its capacity ----

static int16_t Length(const char* t) {
  return t ? int16_t(std::strlen(t)) : 0;
}

// Characters of a UTF-8 text: what `column`, `text_length` and `length` count.
static int16_t Chars(const char* t) {
  return t ? int16_t(Utf8Count(t, std::strlen(t))) : 0;
}

// Byte offset of character `i` of a terminated text.
static size_t ByteOf(const char* t, int16_t i) {
  return Utf8Skip(t, std::strlen(t), size_t(std::max<int16_t>(i, 0)));
}

// Replaces the `remove` bytes at byte `at` with `count` bytes of `with`; the caller has checked
// that the result fits the buffer.
static void Splice(char* t, size_t at, size_t remove, const char* with, size_t count) {
  const size_t n = std::strlen(t);
  std::memmove(t + at + count, t + at + remove, n - at - remove + 1);
  std::memcpy(t + at, with, count);
}

static void RemoveAt(char* t, int16_t i) {
  const int16_t n = Length(t);
  if (i < 0 || i >= n) return;
  std::memmove(t + i, t + i + 1, size_t(n - i));
}

static void InsertAt(char* t, int16_t i, char c, int16_t capacity) {
  const int16_t n = Length(t);
  if (i < 0 || i > n || n + 1 >= capacity) return;
  std::memmove(t + i + 1, t + i, size_t(n - i + 1));
  t[i] = c;
}

static int16_t LeadingSpaces(const char* t) {
  int16_t i = 0;
  while (t[i] == ' ') ++i;
  return i;
}

static int16_t IndexOf(const char* t, char c) {
  const char* p = std::strchr(t, c);
  return p ? int16_t(p - t) : -1;
}

// ---- construction ----

FIELD::FIELD(int16_t x, int16_t y, uint16_t scheme_id, char* buffer, int16_t font_number,
             int16_t field_length, int16_t chars, const char* picture, uint16_t style)
    : LABEL(x, y, scheme_id, nullptr, font_number, chars, uint16_t(style & ~WF_BLINKING)) {
  type_id = ID_FIELD;
  length = std::max<int16_t>(field_length, 0);
  mask = picture;
  AdoptBuffer(buffer);
  column = text_length = Chars(text);
}

FIELD::FIELD(gRECT r, uint16_t scheme_id, char* buffer, int16_t font_number, int16_t field_length,
             const char* picture, uint16_t style)
    : LABEL(r, scheme_id, nullptr, font_number, uint16_t(style & ~WF_BLINKING)) {
  type_id = ID_FIELD;
  length = std::max<int16_t>(field_length, 0);
  mask = picture;
  AdoptBuffer(buffer);
  column = text_length = Chars(text);
}

FIELD::FIELD(int16_t x, int16_t y, uint16_t scheme_id, int16_t* variable, const char* picture,
             int16_t font_number, uint16_t style)
    : LABEL(x, y, scheme_id, nullptr, font_number, 0, uint16_t(style & ~WF_BLINKING)) {
  mask = picture;
  NumericSetup(FIELD_INT, variable);
}

FIELD::FIELD(int16_t x, int16_t y, uint16_t scheme_id, int32_t* variable, const char* picture,
             int16_t font_number, uint16_t style)
    : LABEL(x, y, scheme_id, nullptr, font_number, 0, uint16_t(style & ~WF_BLINKING)) {
  mask = picture;
  NumericSetup(FIELD_LONG, variable);
}

FIELD::FIELD(int16_t x, int16_t y, uint16_t scheme_id, double* variable, const char* picture,
             int16_t font_number, uint16_t style)
    : LABEL(x, y, scheme_id, nullptr, font_number, 0, uint16_t(style & ~WF_BLINKING)) {
  mask = picture;
  NumericSetup(FIELD_DOUBLE, variable);
}

FIELD::~FIELD() {
  // The kernel may already be gone here; it keeps no reference to the field, so only our own
  // record of the caret's holder is cleared.
  if (caret_owner == this) caret_owner = nullptr;
  if (field_watch.touched == this) field_watch.touched = nullptr;
  if (field_watch.target == this) field_watch.target = nullptr;
  if (flags & OF_OWN_MASK) delete[] mask;
  mask = nullptr;
}

char* FIELD::Buffer() const {
  // Every text a field holds came in writable: its constructors and SetValue take char*, and the
  // numeric fields and owned copies use buffers the field allocated.
  return const_cast<char*>(text);
}

// Without a length, the field holds as many characters as its buffer has bytes now: room it
// surely has.
int16_t FIELD::EffectiveLength() const {
  if (length > 0) return length;
  if (mask && *mask) return Length(mask);
  return Length(text);
}

void FIELD::SetBufferSize(int16_t bytes) {
  if (kind == FIELD_TEXT && !(flags & OF_OWN_TEXT) && bytes > 0) buffer_size = bytes;
}

// Bytes the text may take: what the buffer holds but the terminator.
int16_t FIELD::ByteRoom() const {
  if (buffer_size > 0) return int16_t(buffer_size - 1);
  return EffectiveLength();
}

// A text field with OF_OWN_TEXT edits a copy with room for the whole field, not just the text.
void FIELD::AdoptBuffer(char* source) {
  if (!(flags & OF_OWN_TEXT)) {
    text = source;
    return;
  }
  // Room for the whole field in any script: every character may take UTF8_MAX_BYTES.
  const size_t chars = size_t(std::max({length, Length(mask), Length(source)}));
  const size_t capacity = std::min<size_t>(chars * UTF8_MAX_BYTES, INT16_MAX - 1) + 1;
  char* copy = CopyText(source, capacity);
  FreeText();
  text = copy;
  if (kind == FIELD_TEXT) buffer_size = int16_t(capacity);
}

void FIELD::NumericSetup(int16_t field_kind, void* variable) {
  kind = field_kind;
  type_id = field_kind == FIELD_INT    ? ID_FIELD_INT
            : field_kind == FIELD_LONG ? ID_FIELD_LONG
                                       : ID_FIELD_DOUBLE;
  value = variable;
  // Only the picture's length and the place of its last "." matter.
  if (mask && *mask) {
    length = Length(mask);
  } else {
    length = field_kind == FIELD_INT    ? FIELD_INT_WIDTH
             : field_kind == FIELD_LONG ? FIELD_LONG_WIDTH
                                        : FIELD_DOUBLE_WIDTH;
  }
  length = std::min(length, FIELD_MAX_LENGTH);
  decimals = -1;
  if (field_kind == FIELD_DOUBLE && mask) {
    const char* point = std::strrchr(mask, '.');
    if (point) decimals = int16_t(std::min<size_t>(std::strlen(point + 1), size_t(length - 1)));
  }
  FreeText();
  flags |= OF_OWN_TEXT;
  text = CopyText(nullptr, FIELD_TEXT_SIZE);
  FormatNumber();
  column = text_length = Chars(text);
}

// ---- events ----

int16_t FIELD::HandleEvent(EVENT& event) {
  if (the_display) the_display->SetFont(font);
  switch (event.code) {
    case EV_ATTACH:
    case EV_SET_RECT:
      if (length == 0) length = EffectiveLength();
      // One spare cell for the caret behind the last character.
      if (width_chars == 0 || width_chars > length) width_chars = int16_t(length + 1);
      first_shown = 0;
      LABEL::HandleEvent(event);
      column = text_length = Chars(text);
      // A group that relays this makes the first such field its focus.
      return PR_FOCUS;
    case EV_KEY:
      // HandleKey's words carry one byte of character; the stroke's whole character waits here.
      typed = event.character;
      HandleKey(event.value, event.x, event.y, event.aux, event.shift);
      typed = 0;
      return PR_FOCUS;
    case EV_POINTER_BUTTON: {
      if (event.value != 1) return PR_HANDLED;
      column = ColumnAt(int16_t(event.x - (rect.left + margin_x)));
      WINDOW_OBJECT::HandleEvent(event);
      field_watch.touched = this;
      return Focus();
    }
    case EV_FOCUS:
      WINDOW_OBJECT::HandleEvent(event);
      return Focus();
    case EV_UNFOCUS:
    case EV_DEACTIVATE:
    case EV_DETACH:
      DropCaret();
      return WINDOW_OBJECT::HandleEvent(event);
    case EV_MOVE_BY:
    case EV_PARENT_MOVED:
      LABEL::HandleEvent(event);
      // The window's pixels move by the same amount, so the caret's saved background is still
      // right.
      if (has_caret && the_kernel) the_kernel->MoveCaretBy(event.x, event.y);
      return PR_HANDLED;
    default:
      // Fields do not blink; drawing and the rest are the base's.
      return WINDOW_OBJECT::HandleEvent(event);
  }
}

// The first touch puts the caret at the end of the text; later touches put it under the finger.
int16_t FIELD::Focus() {
  text_length = Chars(text);
  if (column > text_length || !has_caret) column = text_length;
  if (column < 0) column = 0;
  TakeCaret();
  return PR_FOCUS;
}

void FIELD::TakeCaret() {
  if (caret_owner && caret_owner != this) caret_owner->has_caret = 0;
  caret_owner = this;
  has_caret = 1;
  PlaceCaretAtColumn();
}

void FIELD::DropCaret() {
  if (!has_caret) return;
  if (the_kernel) the_kernel->HideCaret();
  has_caret = 0;
  if (caret_owner == this) caret_owner = nullptr;
}

void FIELD::PlaceCaretAtColumn() {
  if (!has_caret || !the_kernel || !the_display) return;
  the_display->SetFont(font);
  const int16_t x = int16_t(rect.left + margin_x), y = int16_t(rect.top + margin_y);
  // A text stands where its glyphs are; a number keeps its calculator cells.
  if (kind == FIELD_TEXT && text)
    the_kernel->PlaceCaret(int16_t(x + the_display->TextWidth(text, column)), y, 0);
  else
    the_kernel->PlaceCaret(x, y, column);
}

// The caret column a touch `dx` pixels right of the text's start asks for: before the character
// under the finger. A number's cells are char_width wide.
int16_t FIELD::ColumnAt(int16_t dx) const {
  if (!the_display) return 0;
  if (kind != FIELD_TEXT || !text) {
    const int16_t cw = the_display->char_width;
    return cw > 0 ? int16_t(dx / cw) : 0;
  }
  if (dx < 0) return 0;
  const int16_t n = Chars(text);
  for (int16_t k = 1; k <= n; ++k)
    if (the_display->TextWidth(text, k) > dx) return int16_t(k - 1);
  return n;
}

// ---- drawing ----

void FIELD::Draw() {
  drawn = 1;
  if (!the_display || !scheme) return;
  if (flags & WF_BORDER_LINE) {
    the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
    the_display->FrameRect(rect, int16_t(scheme->light), 0);
  } else if (flags & WF_BORDER_SUNKEN) {
    the_display->DrawBevel(rect, scheme, 1, 1);
  } else if (flags & WF_BORDER_RAISED) {
    the_display->DrawGroove(rect, scheme, 1);
  }
  DrawCaption();
}

void FIELD::DrawCaption() {
  if (!the_display) return;
  if (has_caret && the_kernel) the_kernel->HideCaret();
  // A transparent field takes on its parent's background.
  const SCHEME* s = ((flags & WF_OPAQUE) || !parent) ? scheme : parent->scheme;
  if (s) the_display->FillRect(inner, s);
  the_display->SetColor(0);
  if (text) {
    const size_t shown = ByteOf(text, first_shown);
    the_display->DrawText(int16_t(rect.left + margin_x), int16_t(rect.top + margin_y), text + shown,
                          font, -1);
  }
  PlaceCaretAtColumn();
}

// ---- values ----

void FIELD::FormatNumber() {
  char* t = Buffer();
  if (!t || !value) return;
  FormatFieldValue(kind, value, length > 0 ? length : FIELD_DOUBLE_DEFAULT_WIDTH, decimals, t);
}

void FIELD::SetValue(void* source, SCHEME* new_scheme) {
  if (new_scheme) scheme = new_scheme;
  if (kind == FIELD_TEXT) {
    if (source) AdoptBuffer(static_cast<char*>(source));
  } else {
    if (source) value = source;
    if (!value) return;
    FormatNumber();
  }
  text_length = Chars(text);
  if (source) column = text_length;
  column = std::clamp<int16_t>(column, 0, text_length);
  // Before the field is on the screen there is nowhere to draw.
  if (drawn == 1) DrawCaption();
}

void FIELD::SetText(const char* source, SCHEME* new_scheme) {
  char* t = Buffer();
  if (!source || !t || (kind != FIELD_TEXT && !value)) return SetValue(nullptr, new_scheme);
  if (new_scheme) scheme = new_scheme;
  // At most the field's characters, in the bytes its buffer holds, never a character split.
  const size_t source_bytes = std::strlen(source);
  size_t n = std::min<size_t>(Length(source), size_t(length));
  if (kind == FIELD_TEXT) {
    n = Utf8Skip(source, source_bytes, size_t(EffectiveLength()));
    n = Utf8Fit(source, n, size_t(ByteRoom()));
  }
  std::memmove(t, source, n);
  t[n] = 0;
  column = text_length = Chars(t);
  if (kind == FIELD_TEXT || !StoreNumber()) SetValue(nullptr, nullptr);
}

int16_t FIELD::StoreNumber() {
  char* t = Buffer();
  const int16_t lead = LeadingSpaces(t);
  if (!ParseFieldValue(kind, t + lead, value)) return 0;
  if (column < lead) column = Length(t);
  SetValue(nullptr, nullptr);
  return 1;
}

// ---- keys ----

void FIELD::HandleKey(int16_t key, int16_t scan, int16_t ascii, int16_t upper, int16_t shift) {
  if (the_display) the_display->SetFont(font);
  if (kind == FIELD_TEXT)
    TextKey(key, ascii);
  else
    NumericKey(key, ascii);
}

static bool Printable(int16_t ascii) {
  return ascii >= 32 && ascii <= 126;
}

static bool InsertMode() {
  return the_kernel && the_kernel->caret_style == 1;
}

// A character a text may hold: not a control character of either range.
static bool Typable(char32_t code) {
  return code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0);
}

// Left, Right, Home and End move the caret alike in both kinds of field; Left stops at `first`
// (a number's leading spaces are no place to type), Right and End at `last`. True for those four:
// the caller places the caret. Insert switches the program to overwrite mode.
bool FIELD::CaretKey(uint16_t word, int16_t first, int16_t last) {
  switch (word) {
    case KEY_LEFT:
      if (column > first) --column;
      return true;
    case KEY_RIGHT:
      if (column < last) ++column;
      return true;
    case KEY_HOME:
      column = 0;
      return true;
    case KEY_END:
      column = last;
      return true;
    case KEY_INSERT:
      if (the_kernel) the_kernel->SetCaretStyle(0);
      return false;
    default:
      return false;
  }
}

// Text fields edit by character: the caret, the limit and every change count characters, and a
// change that would not fit the buffer's bytes is refused whole.
void FIELD::TextKey(int16_t key, int16_t ascii) {
  char* t = Buffer();
  if (!t) return;
  text_length = Chars(t);
  column = std::clamp<int16_t>(column, 0, text_length);
  const char32_t code = Typable(typed) ? typed : Printable(ascii) ? char32_t(ascii) : 0;
  if (code) return TypeIntoText(t, code);
  if (ascii == 8) return EraseFromText(t, true);
  // Extended keys carry no character and are told apart by the whole key word.
  if (ascii != 0) return;
  if (uint16_t(key) == KEY_DELETE) return EraseFromText(t, false);
  if (CaretKey(uint16_t(key), 0, text_length)) PlaceCaretAtColumn();
}

void FIELD::TypeIntoText(char* t, char32_t code) {
  const int16_t limit = EffectiveLength(), n = text_length;
  const size_t room = size_t(std::max<int16_t>(ByteRoom(), 0));
  const size_t bytes = std::strlen(t), at = ByteOf(t, column);
  char put[UTF8_MAX_BYTES];
  const size_t k = Utf8Encode(code, put);
  // The character under the caret, replaced in overwrite mode.
  const size_t under = column < n ? Utf8Skip(t + at, bytes - at, 1) : 0;
  if (InsertMode() && n < limit) {
    if (bytes + k > room) return;
    Splice(t, at, 0, put, k);
  } else if (n < limit || column < n) {
    // Overwrite, or append; a full field at its end ignores typing.
    if (bytes - under + k > room) return;
    Splice(t, at, under, put, k);
  } else {
    return;
  }
  ++column;
  text_length = Chars(t);
  DrawCaption();
}

// Backspace takes the character before the caret, Delete the one under it.
void FIELD::EraseFromText(char* t, bool before_caret) {
  const size_t at = ByteOf(t, column);
  if (before_caret) {
    if (column == 0) return;
    const size_t before = Utf8Previous(t, at);
    Splice(t, before, at - before, "", 0);
    --column;
  } else {
    if (column >= text_length) return;
    Splice(t, at, Utf8Skip(t + at, std::strlen(t) - at, 1), "", 0);
  }
  text_length = Chars(t);
  DrawCaption();
}

// Numbers edit calculator-style, one byte a cell. Every change is tried on the text, then stored
// in the variable; a text the variable cannot hold is taken back.
void FIELD::NumericKey(int16_t key, int16_t ascii) {
  char* t = Buffer();
  if (!t || !value) return;
  const uint16_t word = uint16_t(key);
  const bool digit = ascii >= '0' && ascii <= '9';
  const bool point = ascii == '.' && kind == FIELD_DOUBLE && decimals < 0;
  const bool backspace = ascii == 8;
  const bool del = ascii == 0 && word == KEY_DELETE;
  if ((digit || point || backspace || del) && std::strchr(t, FIELD_OVERFLOW_CHAR)) RestartNumber();

  char before[FIELD_TEXT_SIZE];
  std::memcpy(before, t, size_t(Length(t)) + 1);
  const int16_t before_column = column;
  const int16_t n = Length(t);
  text_length = n;
  column = std::clamp<int16_t>(column, 0, n);
  point_pos = decimals >= 0 ? int16_t(length - decimals - 1) : IndexOf(t, '.');
  const int16_t lead = LeadingSpaces(t);
  // The fixed point keeps its column: it is only ever swapped with the digit before it.
  const bool fixed_point = decimals >= 0 && point_pos > 0 && point_pos < n && t[point_pos] == '.';

  if (digit || point)
    TypeIntoNumber(t, char(ascii), lead, fixed_point);
  else if (backspace)
    BackspaceNumber(t, fixed_point);
  else if (del)
    DeleteFromNumber(t, lead, fixed_point);
  else if (ascii != 0 || !CaretKey(word, lead, n))
    return;
  KeepNumberEdit(before, before_column);
}

// A number too wide to show cannot be edited digit by digit: editing starts again from zero.
void FIELD::RestartNumber() {
  ClearFieldValue(kind, value);
  Buffer()[0] = 0;  // no decimals carried over from the overflow text
  SetValue(nullptr, nullptr);
  column = text_length;
}

void FIELD::TypeIntoNumber(char* t, char c, int16_t lead, bool fixed_point) {
  const bool point = c == '.';
  const bool insert = InsertMode();
  const int16_t n = Length(t);
  const int16_t used = int16_t(n - lead);
  // A caret in the leading spaces types at the front of the number, not into the spaces where
  // the digit would be cut off from it.
  if (column < lead) column = lead;
  const bool calculator = insert ? used < length : column == length;
  if (calculator) {
    if (point && point_pos >= 0) {
      const int16_t old = point_pos;
      RemoveAt(t, old);
      if (old >= column) RemoveAt(t, 0);
    } else {
      RemoveAt(t, 0);
    }
    InsertAt(t, int16_t(column > 0 ? column - 1 : 0), c, FIELD_TEXT_SIZE);
    if (fixed_point && column > point_pos && t[point_pos - 1] == '.')
      std::swap(t[point_pos], t[point_pos - 1]);
  } else if (column < length && column < n && column != point_pos) {
    t[column] = c;
    if (point && point_pos >= 0) RemoveAt(t, point_pos);
  }
  if (!insert && column < length) ++column;
}

// The number closes up from the left: a space comes in at the front for the cell taken out.
void FIELD::BackspaceNumber(char* t, bool fixed_point) {
  if (column == 0) return;
  if (fixed_point && column > point_pos) std::swap(t[point_pos], t[point_pos - 1]);
  RemoveAt(t, int16_t(column - 1));
  InsertAt(t, 0, ' ', FIELD_TEXT_SIZE);
}

void FIELD::DeleteFromNumber(char* t, int16_t lead, bool fixed_point) {
  if (column >= text_length) return;
  const bool swapped = fixed_point && column >= point_pos;
  if (swapped) std::swap(t[point_pos], t[point_pos - 1]);
  RemoveAt(t, column);
  InsertAt(t, 0, ' ', FIELD_TEXT_SIZE);
  // The caret stays in front of the character that followed the deleted one.
  if (column >= lead && !(swapped && column == point_pos) && column < text_length) ++column;
}

// A changed text is stored, formatted again and redrawn with the caret; one the variable's type
// cannot hold is refused, the text and caret as they were before the key.
void FIELD::KeepNumberEdit(const char* before, int16_t before_column) {
  char* t = Buffer();
  if (std::strcmp(before, t) != 0) {
    if (StoreNumber()) return;
    std::memcpy(t, before, size_t(Length(before)) + 1);
    column = before_column;
    text_length = Length(t);
  }
  PlaceCaretAtColumn();
}

}  // namespace qor

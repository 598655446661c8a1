#pragma once
// A numeric FIELD's text and its variable, each way: the text a value shows as, right-justified
// in the field's width, and the value a typed text stands for. The field's editing works on the
// text alone and comes here to store it and to show it again.
//
// Texts are written into a field's own buffer of FIELD_TEXT_SIZE bytes; a width is at most
// FIELD_MAX_LENGTH. A value that does not fit the width shows as a row of FIELD_OVERFLOW_CHAR.

#include <cstdint>

namespace qor {

// Writes the value of `kind` (FIELD_INT, FIELD_LONG, FIELD_DOUBLE) at `value` into `text`,
// `width` characters. A double keeps `decimals` fixed decimals (-1: floating); a floating one
// shows as many decimals as `text` shows now, so that "1." keeps its point while the user goes
// on typing.
void FormatFieldValue(int16_t kind, const void* value, int16_t width, int16_t decimals, char* text);
// Stores the number `text` holds (no leading spaces) in the variable of `kind`. 0 when it does
// not fit the variable's type; nothing is stored then.
int16_t ParseFieldValue(int16_t kind, const char* text, void* value);
// Sets the variable of `kind` to zero.
void ClearFieldValue(int16_t kind, void* value);

}  // namespace qor

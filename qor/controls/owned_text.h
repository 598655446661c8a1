#pragma once
// The text a control shows is either the caller's, kept by pointer, or a copy the control owns
// (OF_OWN_TEXT, TB_OWN_TEXT) and frees with delete[]. Every control makes, replaces and frees
// that copy here, so that all of them agree on what a copy is and who frees it.
//
// Copies are made without exceptions: when memory runs out the control holds no text (null),
// which every control draws as no caption.

#include <cstddef>

namespace qor {

// A new array with `source` and its terminator; null for a null source or without memory.
char* CopyText(const char* source);
// A new array of `capacity` bytes (at least 1), zeroed, holding as much of `source` as fits in
// whole UTF-8 characters with the terminator: an edit buffer with room to grow. Null without
// memory.
char* CopyText(const char* source, size_t capacity);
// `source` itself, or with `own` a copy of it.
const char* KeepText(const char* source, bool own);
// Frees a text kept with `own`; a text kept by pointer stays the caller's.
void ReleaseText(const char* text, bool own);
// Puts `source` (with `own` a copy of it) in place of `text`, freeing the old copy. The copy is
// made before the old text goes, so a control may be given its own text again.
void ReplaceText(const char*& text, const char* source, bool own);

}  // namespace qor

/*
 * Copies control text onto the heap with nothrow allocation, so running out of memory yields a
 * null pointer rather than an exception, and frees those copies with delete[].
 */
#include "qor/controls/owned_text.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "qor/kit/utf8.h"

namespace qor {

char* CopyText(const char* source) {
  if (!source) return nullptr;
  const size_t n = std::strlen(source);
  char* copy = new (std::nothrow) char[n + 1];
  // n + 1 bytes carry the terminator along.
  if (copy) std::memcpy(copy, source, n + 1);
  return copy;
}

char* CopyText(const char* source, size_t capacity) {
  // A capacity of 0 becomes 1, so the result is at least an empty string.
  capacity = std::max<size_t>(capacity, 1);
  char* copy = new (std::nothrow) char[capacity]();
  // The zeroed array supplies the terminator. For example, with capacity 4 and source "héllo", at
  // most 3 bytes fit; "hé" takes exactly 3, so byte 3 stays zero.
  if (copy && source) std::memcpy(copy, source, Utf8Fit(source, std::strlen(source), capacity - 1));
  return copy;
}

const char* KeepText(const char* source, bool own) {
  return own ? CopyText(source) : source;
}

void ReleaseText(const char* text, bool own) {
  // An owned text came from CopyText as a writable array.
  if (own) delete[] const_cast<char*>(text);
}

void ReplaceText(const char*& text, const char* source, bool own) {
  const char* kept = KeepText(source, own);
  ReleaseText(text, own);
  text = kept;
}

}  // namespace qor

#include "qor/window/dump.h"

#include <cstdio>
#include <cstring>

#include "qor/kernel/kernel.h"
#include "qor/kit/utf8.h"
#include "qor/window/window.h"

namespace qor {

// Texts are written as the UTF-8 they are, so that a test reads "Zażółć" in a dump. Quotes and
// backslashes are escaped, and control characters (C0, DEL, C1) and bytes that are not UTF-8
// written as \xHH, byte by byte, so that every object stays on one line whatever its text holds.
static void AppendQuoted(std::string& out, const char* text) {
  out += '"';
  const size_t size = std::strlen(text);
  for (size_t at = 0; at < size;) {
    char32_t code;
    const size_t n = Utf8Decode(text + at, size - at, code);
    const bool valid = Utf8IsValidAt(text + at, size - at);
    if (valid && (code == '"' || code == '\\')) {
      out += '\\';
      out += char(code);
    } else if (!valid || code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) {
      for (size_t i = 0; i < n; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[at + i]));
        out += hex;
      }
    } else {
      out.append(text + at, n);
    }
    at += n;
  }
  out += '"';
}

void DumpObject(std::string& out, WINDOW_OBJECT* object, int16_t depth, const char* marks) {
  if (!object) return;
  out.append(size_t(depth) * 2, ' ');
  char line[96];
  const gRECT& r = object->rect;
  std::snprintf(line, sizeof line, "%s %d,%d,%d,%d", object->ClassName(), r.left, r.top, r.right,
                r.bottom);
  out += line;
  if (const char* text = object->DumpText()) {
    out += ' ';
    AppendQuoted(out, text);
  }
  if (!(object->flags & WF_VISIBLE)) out += " hidden";
  if (marks) out += marks;
  out += '\n';
  object->DumpChildren(out, int16_t(depth + 1));
}

std::string DumpWindowStack() {
  std::string out;
  if (!the_kernel) return out;
  K_DLLIST<WINDOW*>& windows = the_kernel->windows;
  for (int16_t i = 0; i < windows.Count(); ++i) DumpObject(out, windows.At(i), 0);
  return out;
}

}  // namespace qor

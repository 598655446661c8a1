#include "qor/window/dump.h"

#include <cstdio>

#include "qor/core/kernel.h"
#include "qor/window/window.h"

namespace qor {

// Quotes and backslashes are escaped and control characters written as \xHH, so that every
// object stays on one line whatever its text holds.
static void AppendQuoted(std::string& out, const char* text) {
  out += '"';
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += char(c);
    }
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

#pragma once
// Reading the window stack that the program dumps (a `dump` script line, -dump, DumpWindowStack):
// one object a line, `CLASS left,top,right,bottom "text" marks`, indented two spaces per depth,
// the windows bottom first.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "qor/core/rect.h"

using namespace qor;

// One line of a dump.
struct DUMP_LINE {
  int depth = 0;
  std::string cls;
  gRECT rect{0, 0, 0, 0};
  std::string text;  // unquoted; "" when there is none
  bool has_text = false;
  bool hidden = false;
  std::string line;  // the line as written, for its marks (" selected", " off-screen")
};

// Undoes the dump's quoting of `quoted` (with its quotes): \" \\ and \xHH.
inline std::string DumpUnquote(const std::string& quoted) {
  std::string out;
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      out += quoted[i];
    } else if (quoted[i + 1] == 'x') {
      out += char(std::stoi(quoted.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += quoted[++i];
    }
  }
  return out;
}

inline DUMP_LINE ParseDumpLine(const std::string& s, size_t indent) {
  DUMP_LINE d;
  d.line = s;
  d.depth = int(indent / 2);
  const size_t space = s.find(' ', indent);
  d.cls = s.substr(indent, space - indent);
  int l = 0, t = 0, r = 0, b = 0;
  if (space != std::string::npos) std::sscanf(s.c_str() + space + 1, "%d,%d,%d,%d", &l, &t, &r, &b);
  d.rect = {int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
  const size_t quote = s.find('"');
  const size_t end = s.rfind('"');
  if (quote != std::string::npos && end > quote) {
    d.text = DumpUnquote(s.substr(quote, end - quote + 1));
    d.has_text = true;
  }
  d.hidden = s.size() >= 7 && s.compare(s.size() - 7, 7, " hidden") == 0;
  return d;
}

// Every object of a dump, in the order written; blank lines are skipped.
inline std::vector<DUMP_LINE> ParseDump(const std::string& dump) {
  std::vector<DUMP_LINE> lines;
  std::istringstream in(dump);
  std::string s;
  while (std::getline(in, s)) {
    const size_t indent = s.find_first_not_of(' ');
    if (indent != std::string::npos) lines.push_back(ParseDumpLine(s, indent));
  }
  return lines;
}

// The lines of the top-level windows of a class, each with everything it holds.
inline std::vector<std::vector<DUMP_LINE>> DumpWindows(const std::vector<DUMP_LINE>& lines,
                                                       const std::string& cls) {
  std::vector<std::vector<DUMP_LINE>> found;
  bool inside = false;
  for (const DUMP_LINE& d : lines) {
    if (d.depth == 0) {
      inside = d.cls == cls;
      if (inside) found.emplace_back();
    }
    if (inside) found.back().push_back(d);
  }
  return found;
}

// The class names of the top-level windows, bottom first.
inline std::vector<std::string> DumpWindowClasses(const std::vector<DUMP_LINE>& lines) {
  std::vector<std::string> classes;
  for (const DUMP_LINE& d : lines)
    if (d.depth == 0) classes.push_back(d.cls);
  return classes;
}

// The first object whose line holds `text`; null when there is none.
inline const DUMP_LINE* FindDumpLine(const std::vector<DUMP_LINE>& lines, const std::string& text) {
  for (const DUMP_LINE& d : lines)
    if (d.line.find(text) != std::string::npos) return &d;
  return nullptr;
}

// The rectangle of the first object whose line holds `text`; false when there is none.
inline bool FindDumpRect(const std::string& dump, const std::string& text, int& l, int& t, int& r,
                         int& b) {
  const std::vector<DUMP_LINE> lines = ParseDump(dump);
  const DUMP_LINE* found = FindDumpLine(lines, text);
  if (!found) return false;
  l = found->rect.left;
  t = found->rect.top;
  r = found->rect.right;
  b = found->rect.bottom;
  return true;
}

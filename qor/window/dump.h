#pragma once
// The window stack as text, bottom window first: one line per window, child, canvas, frame and
// list item, `CLASS left,top,right,bottom "text"`, indented two spaces per depth, with a trailing
// ` hidden` for objects without WF_VISIBLE.

#include <cstdint>
#include <string>

namespace qor {

class WINDOW_OBJECT;

std::string DumpWindowStack();
// Appends the object's line at `depth`, then what it holds one depth further in.
void DumpObject(std::string& out, WINDOW_OBJECT* object, int16_t depth);

}  // namespace qor

#pragma once
// The window stack as text, bottom window first: one line per window, child, canvas, frame and
// list item, `CLASS left,top,right,bottom "text"`, indented two spaces per depth, with a trailing
// ` hidden` for objects without WF_VISIBLE. A list's rows end in ` selected` for the selection
// and ` off-screen` for rows scrolled out of the list's view.

#include <cstdint>
#include <string>

namespace qor {

class WINDOW_OBJECT;

std::string DumpWindowStack();
// Appends the object's line at `depth`, then what it holds one depth further in. `marks` (such
// as a list row's " selected") is written at the end of the line.
void DumpObject(std::string& out, WINDOW_OBJECT* object, int16_t depth,
                const char* marks = nullptr);

}  // namespace qor

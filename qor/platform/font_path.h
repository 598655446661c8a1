#pragma once
// Where font files are looked for, so that a program finds its fonts from any working directory,
// in its build tree and once installed.

#include <string>
#include <vector>

namespace qor {

// The folders searched, in order: each folder of QOR_FONT_PATH (separated by ':'), the running
// program's own folder, the font folder of the build the library came from, the installed
// share/qor/fonts (where the library was configured to go, and beside the program's bin/), and
// the working directory (""). Folders that do not exist are left out, except the last.
std::vector<std::string> FontSearchPath();

// The file to open for a font name: a name with a '/' as it stands; otherwise the first folder
// of the search path that holds it. Empty when it is found nowhere, with `searched` (when given)
// listing the folders tried.
std::string FindFontFile(const std::string& name, std::vector<std::string>* searched = nullptr);

}  // namespace qor

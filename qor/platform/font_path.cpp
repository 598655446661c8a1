/*
 * Builds an ordered list of existing font folders without duplicates, and looks a font name up in
 * it. FontSearchPath builds the list again on each call, and FindFontFile walks it, stopping at
 * the first regular file it finds.
 */
#include "qor/platform/font_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace qor {

namespace {

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The folder of the running program, from the kernel's link to it; empty when unknown.
std::string ProgramFolder() {
  char buffer[4096];
  // readlink does not end the text with a null, so the returned length is used; a failure or an
  // empty result gives an empty folder.
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  const std::string path(buffer, size_t(length));
  const size_t slash = path.rfind('/');
  // For a program in the root folder the slash is at 0, which keeps "/" rather than an empty
  // string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash ? slash : 1);
}

void AddFolder(std::vector<std::string>& path, const std::string& folder) {
  if (folder.empty() || !IsFolder(folder)) return;
  for (const std::string& known : path)
    if (known == folder) return;
  path.push_back(folder);
}

}  // namespace

std::vector<std::string> FontSearchPath() {
  std::vector<std::string> path;
  if (const char* list = std::getenv("QOR_FONT_PATH")) {
    const std::string folders(list);
    size_t start = 0;
    // The `<=` lets an empty piece through, from "a::b", a trailing ':' or an empty variable, and
    // AddFolder drops it.
    while (start <= folders.size()) {
      size_t end = folders.find(':', start);
      if (end == std::string::npos) end = folders.size();
      AddFolder(path, folders.substr(start, end - start));
      start = end + 1;
    }
  }
  const std::string program = ProgramFolder();
  AddFolder(path, program);
#ifdef QOR_BUILD_FONT_DIR
  AddFolder(path, QOR_BUILD_FONT_DIR);
#endif
#ifdef QOR_INSTALL_FONT_DIR
  AddFolder(path, QOR_INSTALL_FONT_DIR);
#endif
  if (!program.empty()) AddFolder(path, program + "/../share/qor/fonts");
  // Pushed directly rather than through AddFolder, so that it is never dropped.
  path.push_back("");  // the working directory
  return path;
}

std::string FindFontFile(const std::string& name, std::vector<std::string>* searched) {
  // A name with a slash is checked only as it stands, and `searched` is left untouched.
  if (name.find('/') != std::string::npos) return IsFile(name) ? name : std::string();
  for (const std::string& folder : FontSearchPath()) {
    const std::string file = folder.empty() ? name : folder + "/" + name;
    if (IsFile(file)) return file;
    if (searched) searched->push_back(folder.empty() ? "." : folder);
  }
  return {};
}

}  // namespace qor

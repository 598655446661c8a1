#pragma once
// Scratch folders for tests: each made by mkdtemp under the system's temporary folder, so that
// test processes running side by side (two checkouts tested on one machine) never share one.

#include <stdlib.h>

#include <filesystem>
#include <string>

// A new, empty folder named PREFIX_XXXXXX (the X's unique) in `parent`, the system's temporary
// folder unless given; empty when none could be made.
inline std::filesystem::path MakeScratchFolder(
    const std::string& prefix,
    const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
  std::string pattern = (parent / (prefix + "_XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// A scratch folder that is removed with everything in it when the object goes.
class SCRATCH_FOLDER {
 public:
  explicit SCRATCH_FOLDER(const std::string& prefix) : dir(MakeScratchFolder(prefix)) {}
  // The folder's own permissions, if a test took them away, are given back first, so that
  // everything in it can be removed.
  ~SCRATCH_FOLDER() {
    std::error_code error;
    if (dir.empty()) return;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(dir, error);
  }
  SCRATCH_FOLDER(const SCRATCH_FOLDER&) = delete;
  SCRATCH_FOLDER& operator=(const SCRATCH_FOLDER&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return dir / name; }
  std::filesystem::path dir;
};

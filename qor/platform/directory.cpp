#include "qor/platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "qor/platform/host_state.h"

namespace qor {

namespace {

using DRIVE = HOST_DRIVE;

HOST_DRIVES& State() {
  return Host().drives;
}

unsigned char Fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

int16_t DriveFromLetter(char letter) {
  unsigned char c = Fold(static_cast<unsigned char>(letter));
  return (c >= 'a' && c <= 'z') ? int16_t(c - 'a' + 1) : 0;
}

// A host name a DOS path can carry: no backslash (it would split the name into two
// components) and no control characters.
bool UsableName(const char* name) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    if (*p == '\\' || *p < 0x20 || *p == 0x7F) return false;
  }
  return true;
}

std::string NormaliseHostDir(const char* dir) {
  std::string host;
  if (dir[0] != '/') {
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer)) return {};
    host = buffer;
    if (host.back() != '/') host += '/';
  }
  host += dir;
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return host;
}

std::string HostOf(const DRIVE& d, const std::vector<std::string>& parts) {
  std::string host = d.host;
  for (const std::string& part : parts) {
    if (host.back() != '/') host += '/';
    host += part;
  }
  return host;
}

bool IsHostDirectory(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True when a resolved path is the root or lies below it.
bool Within(const std::string& root, const char* real) {
  if (root == "/") return true;
  const size_t n = root.size();
  return std::strncmp(real, root.c_str(), n) == 0 && (real[n] == '\0' || real[n] == '/');
}

// True when a host path, with its links resolved, lies inside a confined drive's folder; always
// for a drive that is not confined. A path that does not exist yet is judged by the nearest
// folder above it that does; a dangling link on the way is refused, since creating through it
// would land wherever it points.
bool Inside(const DRIVE& d, const std::string& host) {
  if (!d.confined) return true;
  std::string probe = host;
  char real[PATH_MAX];
  while (!realpath(probe.c_str(), real)) {
    struct stat st;
    if (errno != ENOENT || lstat(probe.c_str(), &st) == 0) return false;
    const size_t slash = probe.rfind('/');
    if (slash == std::string::npos || slash == 0) return false;
    probe.erase(slash);
  }
  return Within(d.real_root, real);
}

// "C:\" for the root, else "C:\WORK\SRC".
std::string DosOf(int16_t drive, const std::vector<std::string>& parts) {
  std::string dos;
  dos += char('A' + drive - 1);
  dos += ":\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) dos += '\\';
    dos += parts[i];
  }
  return dos;
}

// A directory the picker can hold: its path with a closing backslash fits.
bool FitsAsDirectory(int16_t drive, const std::vector<std::string>& parts) {
  size_t length = 3;
  for (const std::string& part : parts) length += part.size() + 1;
  return length <= size_t(DOS_PATH_MAX);
}

// The current directory of a drive holding the process's working directory is that directory,
// as DOS starts in it; any other drive starts at its root.
void StartingDirectory(DRIVE& d, int16_t drive) {
  d.cwd.clear();
  d.cwd_known = true;
  char buffer[PATH_MAX];
  char root[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer) || !realpath(d.host.c_str(), root)) return;
  std::string cwd = buffer, base = root;
  if (base != "/") {
    if (cwd.compare(0, base.size(), base) != 0) return;
    if (cwd.size() > base.size() && cwd[base.size()] != '/') return;
    cwd.erase(0, base.size());
  }
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < cwd.size()) {
    size_t end = cwd.find('/', start);
    if (end == std::string::npos) end = cwd.size();
    if (end > start) {
      std::string part = cwd.substr(start, end - start);
      if (!UsableName(part.c_str())) return;
      parts.push_back(part);
    }
    start = end + 1;
  }
  if (FitsAsDirectory(drive, parts)) d.cwd = parts;
}

DRIVE* Mapped(int16_t drive) {
  if (drive < 1 || drive > DOS_DRIVE_COUNT) return nullptr;
  DRIVE& d = State().drive[drive - 1];
  if (d.host.empty()) return nullptr;
  if (!d.cwd_known) StartingDirectory(d, drive);
  return &d;
}

// Splits a DOS path into its drive and the components below the root, resolving "." and "..".
bool Resolve(const char* path, int16_t& drive, std::vector<std::string>& parts) {
  if (!path) return false;
  const char* rest = path;
  drive = State().current;
  if (path[0] && path[1] == ':') {
    drive = DriveFromLetter(path[0]);
    if (!drive) return false;
    rest = path + 2;
  }
  DRIVE* d = Mapped(drive);
  if (!d) return false;
  parts.clear();
  if (!IsSeparator(*rest)) parts = d->cwd;
  while (*rest) {
    while (IsSeparator(*rest)) ++rest;
    const char* end = rest;
    while (*end && !IsSeparator(*end)) ++end;
    std::string part(rest, end);
    rest = end;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  return true;
}

bool CopyOut(const std::string& text, char* dest, size_t dest_size) {
  if (!dest || dest_size == 0) return false;
  if (text.size() >= dest_size) {
    dest[0] = '\0';
    return false;
  }
  memcpy(dest, text.c_str(), text.size() + 1);
  return true;
}

bool Glob(const unsigned char* p, const unsigned char* n) {
  const unsigned char* star = nullptr;
  const unsigned char* resume = nullptr;
  while (*n) {
    if (*p == '*') {
      star = p++;
      resume = n;
    } else if (*p && (*p == '?' || Fold(*p) == Fold(*n))) {
      ++p;
      ++n;
    } else if (star) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  // The name is used up: what is left of the pattern must match nothing, which stars do, and so
  // does a "." before them (the extension of "*.*" may be empty).
  while (*p == '*') ++p;
  if (*p == '.') ++p;
  while (*p == '*') ++p;
  return *p == '\0';
}

std::string LabelOf(const DRIVE& d) {
  if (d.label_set) return d.label;
  size_t slash = d.host.rfind('/');
  std::string label = d.host.substr(slash + 1);
  if (label.size() > size_t(DOS_LABEL_MAX)) label.resize(DOS_LABEL_MAX);
  for (char& c : label) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
      c = char(u - ('a' - 'A'));
    else if (u < 0x20 || u >= 0x7F || c == '\\')
      c = '_';
  }
  return label;
}

}  // namespace

int16_t SetDriveMapping(char letter, const char* host_dir) {
  int16_t drive = DriveFromLetter(letter);
  if (!drive) return 0;
  DRIVE& d = State().drive[drive - 1];
  d.host = (host_dir && *host_dir) ? NormaliseHostDir(host_dir) : std::string();
  d.cwd.clear();
  d.cwd_known = false;
  d.confined = false;
  d.real_root.clear();
  return 1;
}

int16_t SetConfinedDrive(char letter, const char* host_dir) {
  if (!DriveFromLetter(letter) || !host_dir || !*host_dir) {
    errno = EINVAL;
    return 0;
  }
  struct stat st;
  if (stat(host_dir, &st) != 0) return 0;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return 0;
  }
  char real[PATH_MAX];
  if (!realpath(host_dir, real)) return 0;
  SetDriveMapping(letter, host_dir);
  DRIVE& d = State().drive[DriveFromLetter(letter) - 1];
  d.confined = true;
  d.real_root = real;
  return 1;
}

const char* DriveMapping(int16_t drive) {
  if (drive < 1 || drive > DOS_DRIVE_COUNT) return nullptr;
  const DRIVE& d = State().drive[drive - 1];
  return d.host.empty() ? nullptr : d.host.c_str();
}

int16_t SetDriveLabel(char letter, const char* label) {
  int16_t drive = DriveFromLetter(letter);
  if (!drive) return 0;
  DRIVE& d = State().drive[drive - 1];
  d.label_set = label != nullptr;
  d.label = label ? std::string(label).substr(0, DOS_LABEL_MAX) : std::string();
  return 1;
}

void ResetDrives() {
  State() = HOST_DRIVES();
}

int16_t DosCurrentDrive() {
  return State().current;
}

int16_t DosSetCurrentDrive(int16_t drive) {
  if (!Mapped(drive)) return 0;
  State().current = drive;
  return 1;
}

int16_t DosCurrentDirectory(int16_t drive, char* dest, size_t dest_size) {
  if (drive == 0) drive = State().current;
  if (drive < 1 || drive > DOS_DRIVE_COUNT) {
    CopyOut("", dest, dest_size);
    return 0;
  }
  DRIVE* d = Mapped(drive);
  std::vector<std::string> root;
  if (!d || !IsHostDirectory(d->host)) {
    CopyOut(DosOf(drive, root), dest, dest_size);
    return 0;
  }
  // A current directory that has vanished (or been turned into a way out of a confined drive)
  // gives way to its nearest ancestor still there.
  while (!d->cwd.empty() &&
         (!IsHostDirectory(HostOf(*d, d->cwd)) || !Inside(*d, HostOf(*d, d->cwd))))
    d->cwd.pop_back();
  return CopyOut(DosOf(drive, d->cwd), dest, dest_size) ? 1 : 0;
}

int16_t DosSetCurrentDirectory(const char* path) {
  int16_t drive;
  std::vector<std::string> parts;
  if (!Resolve(path, drive, parts)) return 0;
  DRIVE& d = State().drive[drive - 1];
  if (!FitsAsDirectory(drive, parts)) return 0;
  for (const std::string& part : parts) {
    if (!UsableName(part.c_str())) return 0;
  }
  if (!IsHostDirectory(HostOf(d, parts)) || !Inside(d, HostOf(d, parts))) return 0;
  d.cwd = parts;
  return 1;
}

int16_t DosFreeSpace(int16_t drive, uint64_t* bytes) {
  if (drive == 0) drive = State().current;
  DRIVE* d = Mapped(drive);
  if (!d || !IsHostDirectory(d->host)) return 0;
  struct statvfs vfs;
  if (statvfs(d->host.c_str(), &vfs) != 0) return 0;
  if (bytes) *bytes = uint64_t(vfs.f_bavail) * uint64_t(vfs.f_frsize);
  return 1;
}

int16_t DosHostPath(const char* dos_path, std::string& host_path) {
  int16_t drive;
  std::vector<std::string> parts;
  if (!Resolve(dos_path, drive, parts)) return 0;
  const DRIVE& d = State().drive[drive - 1];
  if (!Inside(d, HostOf(d, parts))) return 0;
  host_path = HostOf(d, parts);
  return 1;
}

int16_t DosFullPath(const char* dos_path, char* dest, size_t dest_size) {
  int16_t drive;
  std::vector<std::string> parts;
  if (!Resolve(dos_path, drive, parts)) {
    CopyOut("", dest, dest_size);
    return 0;
  }
  return CopyOut(DosOf(drive, parts), dest, dest_size) ? 1 : 0;
}

int16_t DosMatchWildcard(const char* pattern, const char* name) {
  if (!pattern || !name || !*pattern || !*name) return 0;
  size_t length = strlen(pattern);
  auto p = reinterpret_cast<const unsigned char*>(pattern);
  auto n = reinterpret_cast<const unsigned char*>(name);
  if (pattern[length - 1] == '.' && strspn(pattern, ".") != length) {
    // A closing dot asks for a name without an extension.
    if (strchr(name, '.')) return 0;
    std::string stem(pattern, length);
    while (!stem.empty() && stem.back() == '.') stem.pop_back();
    return Glob(reinterpret_cast<const unsigned char*>(stem.c_str()), n) ? 1 : 0;
  }
  return Glob(p, n) ? 1 : 0;
}

int16_t DosSplitPath(const char* path, DOS_PATH_PARTS* parts) {
  if (!parts) return 0;
  parts->drive[0] = parts->dir[0] = parts->name[0] = parts->ext[0] = '\0';
  if (!path || strlen(path) > size_t(DOS_PATH_MAX)) return 0;
  if (path[0] && path[1] == ':') {
    parts->drive[0] = path[0];
    parts->drive[1] = ':';
    parts->drive[2] = '\0';
    path += 2;
  }
  const char* last = nullptr;
  for (const char* p = path; *p; ++p) {
    if (IsSeparator(*p)) last = p;
  }
  const char* file = path;
  if (last) {
    size_t length = size_t(last - path) + 1;
    memcpy(parts->dir, path, length);
    parts->dir[length] = '\0';
    file = last + 1;
  }
  const char* dot = strrchr(file, '.');
  size_t name_length = dot ? size_t(dot - file) : strlen(file);
  memcpy(parts->name, file, name_length);
  parts->name[name_length] = '\0';
  if (dot) strcpy(parts->ext, dot);
  return 1;
}

namespace {

// A directory stream that is closed however the search that reads it ends, an exception
// included.
struct DIR_CLOSER {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DIR_HANDLE = std::unique_ptr<DIR, DIR_CLOSER>;

// Where a search looks: the directory part of its path, resolved, and the wildcard after it.
struct SEARCH_PLACE {
  int16_t drive = 0;
  std::vector<std::string> parts;  // the directory's components below the drive's root
  const char* pattern = nullptr;   // inside the search path
  size_t room = 0;                 // longest name whose full DOS path fits
};

// Splits "C:\WORK\*.TXT" into its place. False when there is no pattern, the directory cannot be
// resolved or carries a name a DOS path cannot, or no name would fit below it.
bool PlaceOf(const char* search_path, SEARCH_PLACE& place) {
  // The directory part ends at the last separator, or after the drive's colon.
  const char* last = nullptr;
  for (const char* p = search_path; *p; ++p) {
    if (IsSeparator(*p)) last = p;
  }
  place.pattern =
      last ? last + 1 : (search_path[0] && search_path[1] == ':' ? search_path + 2 : search_path);
  if (!*place.pattern) return false;
  std::string dir(search_path, size_t(place.pattern - search_path));
  if (dir.empty()) dir = ".";
  if (!Resolve(dir.c_str(), place.drive, place.parts)) return false;
  for (const std::string& part : place.parts) {
    if (!UsableName(part.c_str())) return false;
  }
  std::string dos_dir = DosOf(place.drive, place.parts);
  if (!place.parts.empty()) dos_dir += '\\';
  if (dos_dir.size() >= size_t(DOS_PATH_MAX)) return false;
  place.room = size_t(DOS_PATH_MAX) - dos_dir.size();
  return true;
}

// Whether a name read from the place's directory can be offered at all, before it is examined.
bool Offered(const SEARCH_PLACE& place, const char* name) {
  if (!strcmp(name, ".") || !strcmp(name, "..")) return false;
  if (strlen(name) > place.room || !UsableName(name)) return false;
  return DosMatchWildcard(place.pattern, name) != 0;
}

// The DOS attribute of an entry from what it points to: a folder, a file (read-only when no one
// may write it) or a system entry; hidden when its name begins with a dot.
uint8_t AttributeOf(const struct stat& st, const char* name) {
  uint8_t attribute;
  if (S_ISDIR(st.st_mode)) {
    attribute = DOS_ATTR_DIRECTORY;
  } else if (S_ISREG(st.st_mode)) {
    attribute = DOS_ATTR_ARCHIVE;
    if ((st.st_mode & 0222) == 0) attribute |= DOS_ATTR_READ_ONLY;
  } else {
    attribute = DOS_ATTR_SYSTEM;
  }
  if (name[0] == '.') attribute |= DOS_ATTR_HIDDEN;
  return attribute;
}

// Looks at an entry of the open directory `fd` (the drive's `host_path`). False when it has
// nothing to offer: links count as what they point to, so a dangling link or an entry that
// vanished since the directory was read is left out, and on a confined drive so is a link that
// leads out of its folder.
bool Examine(const DRIVE& d, int fd, const std::string& host_path, const char* name,
             struct stat& st) {
  if (fstatat(fd, name, &st, 0) != 0) return false;
  struct stat link;
  return !(d.confined && fstatat(fd, name, &link, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(link.st_mode) && !Inside(d, host_path + "/" + name));
}

// Case-insensitive name order; names that differ only in case keep a fixed order too.
bool NameBefore(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = Fold(static_cast<unsigned char>(a[i]));
    unsigned char y = Fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

int16_t DOS_SEARCH::FindFirst(const char* search_path, uint8_t attributes, DOS_ENTRY* entry) {
  found.clear();
  next = 0;
  if (!search_path) return 0;
  try {
    if (attributes & DOS_ATTR_VOLUME)
      FindLabel(search_path);
    else
      FindEntries(search_path, attributes);
  } catch (const std::bad_alloc&) {
    found.clear();
    return 0;
  }
  std::sort(found.begin(), found.end(),
            [](const FOUND& a, const FOUND& b) { return NameBefore(a.name, b.name); });
  return FindNext(entry);
}

void DOS_SEARCH::FindLabel(const char* search_path) {
  int16_t drive = State().current;
  if (search_path[0] && search_path[1] == ':') drive = DriveFromLetter(search_path[0]);
  DRIVE* d = Mapped(drive);
  if (!d || !IsHostDirectory(d->host)) return;
  std::string label = LabelOf(*d);
  if (label.empty()) return;
  // DOS keeps a label as an 8.3 name.
  if (label.size() > 8) label.insert(8, ".");
  found.push_back({label, DOS_ATTR_VOLUME, 0});
}

void DOS_SEARCH::FindEntries(const char* search_path, uint8_t attributes) {
  SEARCH_PLACE place;
  if (!PlaceOf(search_path, place)) return;
  const DRIVE& d = State().drive[place.drive - 1];
  const std::string host_path = HostOf(d, place.parts);
  if (!Inside(d, host_path)) return;
  const DIR_HANDLE host_dir(opendir(host_path.c_str()));
  if (!host_dir) return;
  const int fd = dirfd(host_dir.get());
  const uint8_t asked = attributes & (DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY);
  for (;;) {
    errno = 0;
    const struct dirent* de = readdir(host_dir.get());
    if (!de) break;  // the end, or a directory that went away under us: keep what was read
    const char* name = de->d_name;
    struct stat st;
    if (!Offered(place, name) || !Examine(d, fd, host_path, name, st)) continue;
    const uint8_t attribute = AttributeOf(st, name);
    if (attribute & ~asked & (DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY)) continue;
    const uint32_t size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(st.st_size);
    found.push_back({name, attribute, size});
  }
}

int16_t DOS_SEARCH::FindNext(DOS_ENTRY* entry) {
  if (next >= found.size()) return 0;
  const FOUND& f = found[next++];
  if (entry) {
    entry->attribute = f.attribute;
    entry->size = f.size;
    // Names were limited to what fits a DOS path when they were found.
    size_t length = std::min(f.name.size(), size_t(DOS_PATH_MAX));
    memcpy(entry->name, f.name.data(), length);
    entry->name[length] = '\0';
  }
  return 1;
}

}  // namespace qor

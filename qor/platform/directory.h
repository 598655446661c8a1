#pragma once
// Directory and drive services of the file picker: DOS-style drives, paths and directory
// searches over the host's file system.
//
// Drive letters map to host directories: C: is "/" unless the start-up code maps it elsewhere,
// and a `-drive=D:DIR` switch maps another letter, confined to that folder (SetConfinedDrive). Each
// drive keeps its own current directory; one drive is the current drive. Paths are written
// DOS-style, "C:\WORK\SRC", and never longer than DOS_PATH_MAX characters: a host name whose full
// DOS path would be longer is left out of every search, since no caller could hold it without
// cutting it into a different path.
//
// A search reads the whole directory at once and hands out its entries in a stable,
// case-insensitive name order, so a directory that changes or vanishes while it is listed still
// gives a consistent listing. Wildcards are DOS-style and case-insensitive. Names beginning with
// a dot are hidden; entries that are neither directories nor regular files (sockets, devices,
// pipes) count as system entries, so an ordinary search never offers them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// Longest full DOS path, drive letter included; buffers hold one character more.
constexpr int16_t DOS_PATH_MAX = 79;
// Longest volume label (DOS allows 11 characters).
constexpr int16_t DOS_LABEL_MAX = 11;
constexpr int16_t DOS_DRIVE_COUNT = 26;  // A: .. Z:

// DOS attribute bits of a directory entry, and of a search.
constexpr uint8_t DOS_ATTR_READ_ONLY = 0x01;
constexpr uint8_t DOS_ATTR_HIDDEN = 0x02;
constexpr uint8_t DOS_ATTR_SYSTEM = 0x04;
constexpr uint8_t DOS_ATTR_VOLUME = 0x08;
constexpr uint8_t DOS_ATTR_DIRECTORY = 0x10;
constexpr uint8_t DOS_ATTR_ARCHIVE = 0x20;

// Drive numbers are 1 = A .. 26 = Z; 0 means the current drive where a function takes it.

// Maps a drive letter (either case) to a host directory. A relative directory is taken from the
// process's working directory now. A null or empty directory unmaps the drive. The drive's
// current directory starts again at its root (for a drive holding the process's working
// directory, at that directory). Returns 1, or 0 for a letter outside A..Z.
int16_t SetDriveMapping(char letter, const char* host_dir);
// Maps a drive as the -drive switch does, confined to its folder: an entry whose path with its
// links resolved leaves the folder (a link to "/", or to "..") is left out of every search, and
// DosSetCurrentDirectory and DosHostPath refuse a path that resolves outside it. The folder must
// exist and be a folder. Returns 1, or 0 with errno set (EINVAL for a bad letter or an empty
// folder, ENOENT, ENOTDIR...) and the drive left as it was. SetDriveMapping maps a drive
// without confining it, as C: is by default.
int16_t SetConfinedDrive(char letter, const char* host_dir);
// The host directory of a drive, or null when it is not mapped.
const char* DriveMapping(int16_t drive);
// Sets the volume label of a drive (at most DOS_LABEL_MAX characters kept); null goes back to
// the default, the last component of the mapped directory in capitals (none for "/"); "" gives
// the drive no label. Returns 1, or 0 for a letter outside A..Z.
int16_t SetDriveLabel(char letter, const char* label);
// Back to the start: C: is "/", no other drive is mapped, C: is current, no label is set.
void ResetDrives();

// The current drive, 1 = A.
int16_t DosCurrentDrive();
// Makes a mapped drive current. Returns 1, or 0 when the drive is not mapped.
int16_t DosSetCurrentDrive(int16_t drive);
// Writes the current directory of a drive as a full path, "C:\WORK" or "C:\" for the root, into
// dest (dest_size characters including the terminator). Returns 1. A current directory that has
// vanished gives way to its nearest ancestor still there. When the drive is not mapped or its
// mapped directory cannot be reached, writes the drive's root ("D:\") and returns 0. Writes ""
// and returns 0 when even that does not fit or the drive number is out of range.
int16_t DosCurrentDirectory(int16_t drive, char* dest, size_t dest_size);
// Makes a directory the current directory of its drive (full, or relative to the drive's current
// directory). The directory must exist, and its path with a closing backslash must fit in
// DOS_PATH_MAX. Returns 1, or 0 and changes nothing.
int16_t DosSetCurrentDirectory(const char* path);
// Free space of a drive in bytes. Returns 1, or 0 when the drive is not mapped or its directory
// cannot be queried.
int16_t DosFreeSpace(int16_t drive, uint64_t* bytes);

// Turns a DOS path (full, or relative to the current drive and directory) into the host path it
// stands for. "." and ".." are resolved; ".." at the root fails. Returns 1, or 0 for a drive that
// is not mapped, a bad drive or a path leaving the root.
int16_t DosHostPath(const char* dos_path, std::string& host_path);
// Turns a DOS path into its full form with drive letter, "C:\WORK\SRC" ("." and ".." resolved,
// no closing backslash except for the root). Returns 1, or 0 as DosHostPath and when the result
// would not fit in dest.
int16_t DosFullPath(const char* dos_path, char* dest, size_t dest_size);

// 1 when a name matches a DOS wildcard pattern, else 0. Case-insensitive for ASCII letters; "*"
// stands for any run of characters, "?" for one; a closing ".*" also matches a name without an
// extension, so "*.*" matches every name, and a closing "." asks for a name without one
// ("*." matches README but not README.TXT).
int16_t DosMatchWildcard(const char* pattern, const char* name);

// The parts of a DOS path: "C:", then "\DATA\", then "README", then ".TXT". Each part is at most
// DOS_PATH_MAX characters long, since the path is.
struct DOS_PATH_PARTS {
  char drive[3];
  char dir[DOS_PATH_MAX + 1];
  char name[DOS_PATH_MAX + 1];
  char ext[DOS_PATH_MAX + 1];
};
// Splits a path: the drive when the second character is ":", the directory up to its last
// backslash (or slash), the extension from the last "." of the rest, the name before it.
// Returns 1, or 0 with every part empty for a null path or one longer than DOS_PATH_MAX.
int16_t DosSplitPath(const char* path, DOS_PATH_PARTS* parts);

// One entry found by a search.
struct DOS_ENTRY {
  uint8_t attribute;            // DOS_ATTR_ bits
  uint32_t size;                // bytes, up to 0xFFFFFFFF
  char name[DOS_PATH_MAX + 1];  // the host name, unchanged
};

// A directory search, DOS find-first and find-next style. The search attribute works as DOS's:
// normal entries (read-only and archive bits aside) are always found; hidden, system and
// directory entries only when the attribute asks for them; DOS_ATTR_VOLUME alone finds only the
// drive's volume label, as an 8.3 name ("DATADISK.01" for DATADISK01).
class DOS_SEARCH {
 public:
  // Reads the directory of `search_path` ("C:\WORK\*.TXT") and gives its first matching entry.
  // Returns 1, or 0 when nothing matches or the directory cannot be read.
  int16_t FindFirst(const char* search_path, uint8_t attributes, DOS_ENTRY* entry);
  // The next entry of the search. Returns 1, or 0 after the last one.
  int16_t FindNext(DOS_ENTRY* entry);
  // Number of entries the last FindFirst found.
  size_t Count() const { return found.size(); }

 private:
  struct FOUND {
    std::string name;
    uint8_t attribute;
    uint32_t size;
  };
  // The two kinds of search FindFirst starts; each adds what it finds to `found`, unsorted.
  void FindLabel(const char* search_path);
  void FindEntries(const char* search_path, uint8_t attributes);

  std::vector<FOUND> found;
  size_t next = 0;
};

}  // namespace qor

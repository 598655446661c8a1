#pragma once
// Files at the program's edges: scripts read with a size limit, screenshots and dumps written so
// that no reader ever sees half a file, and a check that two switches do not name one file.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace qor {

// Reads a whole file of at most `limit` bytes into `text`. A regular file is measured before it
// is read; anything else (a FIFO, /dev/stdin, a device) is read as a stream until it ends or
// passes the limit, so an endless source costs at most `limit` bytes. Returns 0, EFBIG when the
// file is larger than the limit (`text` is then empty), or the errno of the failure.
int HostReadFile(const std::string& path, size_t limit, std::string& text);

// Puts a file's bytes into the stream it is given; false when it could not.
using HOST_FILE_WRITER = std::function<bool(FILE* file)>;

// Writes an output file. A path that does not exist yet or names a regular file is written
// through a temporary file in the same folder, flushed to disk and renamed over the path once
// complete: a reader sees the old file or the new one, never half of one, and a failed write
// leaves the old file as it was. A symbolic link to a regular file is followed: the file it names
// is replaced so, in its own folder, and the link stays. Anything else that exists (a device, a
// FIFO, /dev/stdout) is written directly: opened without being created, cut to nothing first
// only when it leads to a regular file, and never removed. A new file gets the usual mode (0666
// less the umask); a replaced one keeps its mode and owner (a file whose owner cannot be kept
// is written where it is instead). Stop signals wait while a temporary file exists, so none is
// left behind. Returns true, or false with errno telling why.
bool HostWriteFile(const std::string& path, const HOST_FILE_WRITER& write);

// True when two paths name the same file: the same device and inode when both exist, the same
// name in the same resolved folder when neither does. A character device (/dev/null, a
// terminal) takes any number of writers without one undoing another, so it never counts.
bool HostSameFile(const std::string& a, const std::string& b);

// Removes the temporary file of a write in progress, if any. Safe inside a signal handler: a
// program that ends at once from a signal taken on another thread calls it on its way out.
void HostRemoveUnfinishedFile();

}  // namespace qor

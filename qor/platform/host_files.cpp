#include "qor/platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace qor {

namespace {

// Closes a stream the writer filled; false when the writer, the flush or the close failed, with
// errno kept from the first failure.
bool Complete(FILE* file, bool written) {
  int error = errno;
  if (written && (std::fflush(file) != 0 || std::ferror(file))) {
    written = false;
    error = errno;
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) errno = error ? error : EIO;
  return written;
}

// A device, a FIFO or a link: written where it is, never created or removed.
bool WriteInPlace(const std::string& path, const HOST_FILE_WRITER& write) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;  // a dangling link leads nowhere
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (S_ISREG(st.st_mode) ? O_TRUNC : 0);
  const int fd = open(path.c_str(), flags);
  if (fd < 0) return false;
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int error = errno;
    close(fd);
    errno = error;
    return false;
  }
  errno = 0;
  return Complete(file, write(file));
}

// A new or regular file: a temporary file beside it, renamed over it once complete.
bool WriteReplacing(const std::string& path, const struct stat* old,
                    const HOST_FILE_WRITER& write) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  // The temporary name starts with the target's, cut so that it stays a legal name.
  const std::string name = path.substr(folder.size()).substr(0, NAME_MAX - 16);
  std::string temp = folder + "." + name + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  mode_t mode = 0;
  if (old) {
    mode = old->st_mode & 07777;
    // Run by root over someone else's file, the file stays theirs; elsewhere this fails quietly.
    if (old->st_uid != geteuid() || old->st_gid != getegid())
      (void)!fchown(fd, old->st_uid, old->st_gid);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  FILE* file = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
  bool ok = false;
  if (file) {
    errno = 0;
    ok = Complete(file, write(file));
  } else {
    const int error = errno;
    close(fd);
    errno = error;
  }
  if (ok && rename(temp.c_str(), path.c_str()) == 0) return true;
  const int error = errno;
  unlink(temp.c_str());
  errno = error;
  return false;
}

}  // namespace

int HostReadFile(const std::string& path, size_t limit, std::string& text) {
  text.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  auto fail = [&](int error) {
    close(fd);
    text.clear();
    text.shrink_to_fit();
    return error;
  };
  struct stat st {};
  if (fstat(fd, &st) != 0) return fail(errno);
  if (S_ISDIR(st.st_mode)) return fail(EISDIR);
  if (S_ISREG(st.st_mode)) {
    if (static_cast<unsigned long long>(st.st_size) > limit) return fail(EFBIG);
    text.reserve(static_cast<size_t>(st.st_size));
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) break;
    // A file that grows while it is read, or a stream, stops at the limit too.
    if (static_cast<size_t>(n) > limit - text.size()) return fail(EFBIG);
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return 0;
}

bool HostWriteFile(const std::string& path, const HOST_FILE_WRITER& write) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0)
    return S_ISREG(st.st_mode) ? WriteReplacing(path, &st, write) : WriteInPlace(path, write);
  if (errno != ENOENT) return false;
  return WriteReplacing(path, nullptr, write);
}

bool HostSameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  const bool a_exists = stat(a.c_str(), &sa) == 0, b_exists = stat(b.c_str(), &sb) == 0;
  if (a_exists && b_exists)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && !S_ISCHR(sa.st_mode);
  if (a_exists || b_exists) return false;
  // Neither exists yet: the same name in the same folder, however the folder is spelt.
  namespace fs = std::filesystem;
  auto resolved = [](const std::string& p) {
    std::error_code error;
    const fs::path path = fs::absolute(p, error).lexically_normal();
    const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
    return error ? path : folder / path.filename();
  };
  return resolved(a) == resolved(b);
}

}  // namespace qor

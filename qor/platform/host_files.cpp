#include "qor/platform/host_files.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace qor {

namespace {

// The stop signals a program may catch (stop_signals.h) or die of: held back while a temporary
// file exists, so that it is renamed or removed before the signal acts.
constexpr int HELD_SIGNALS[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};

// The temporary file being written, for HostRemoveUnfinishedFile: a signal taken by another
// thread may end the program while it exists.
char unfinished[PATH_MAX];
volatile sig_atomic_t unfinished_set = 0;

// Holds the stop signals back from this thread while it lives, and names the temporary file.
class UNFINISHED_FILE {
 public:
  UNFINISHED_FILE() {
    sigset_t held;
    sigemptyset(&held);
    for (const int number : HELD_SIGNALS) sigaddset(&held, number);
    pthread_sigmask(SIG_BLOCK, &held, &previous);
  }
  ~UNFINISHED_FILE() {
    Forget();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  void Name(const std::string& temp) {
    if (temp.size() >= sizeof unfinished) return;
    std::memcpy(unfinished, temp.c_str(), temp.size() + 1);
    unfinished_set = 1;
  }
  void Forget() { unfinished_set = 0; }

 private:
  sigset_t previous;
};

// Closes a stream the writer filled; false when the writer, the flush, the sync to disk (when
// asked) or the close failed, with errno kept from the first failure.
bool Complete(FILE* file, bool written, bool sync) {
  int error = errno;
  if (written && (std::fflush(file) != 0 || std::ferror(file) || (sync && fsync(fileno(file))))) {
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

// A device, a FIFO, or a file whose owner a replacement could not keep: written where it is,
// never created or removed.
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
  return Complete(file, write(file), false);
}

// Makes a rename in `folder` last: without it a power cut may bring back the old name.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

// A new or regular file: a temporary file beside it, on disk before it is renamed over it.
bool WriteReplacing(const std::string& path, const struct stat* old,
                    const HOST_FILE_WRITER& write) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  // The temporary name starts with the target's, cut so that it stays a legal name.
  const std::string name = path.substr(folder.size()).substr(0, NAME_MAX - 16);
  std::string temp = folder + "." + name + ".XXXXXX";
  UNFINISHED_FILE unfinished_file;
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  unfinished_file.Name(temp);
  auto discard = [&] {
    const int error = errno;
    unlink(temp.c_str());
    unfinished_file.Forget();
    errno = error;
  };
  mode_t mode = 0;
  if (old) {
    mode = old->st_mode & 07777;
    // Run by root over someone else's file, the file stays theirs. Anyone else can keep the
    // owner only by writing the file where it is, which its own permissions then decide.
    if ((old->st_uid != geteuid() || old->st_gid != getegid()) &&
        fchown(fd, old->st_uid, old->st_gid) != 0) {
      close(fd);
      discard();
      return WriteInPlace(path, write);
    }
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  FILE* file = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
  bool ok = false;
  if (file) {
    errno = 0;
    ok = Complete(file, write(file), true);
  } else {
    const int error = errno;
    close(fd);
    errno = error;
  }
  if (ok && rename(temp.c_str(), path.c_str()) == 0) {
    unfinished_file.Forget();
    SyncFolder(folder);
    return true;
  }
  discard();
  return false;
}

// The file at the end of a chain of symbolic links, or "" for a chain that leads nowhere or
// passes a link the system makes up: /dev/stdout leads through /proc/self/fd/1 to whatever the
// standard output is, which is written where it is and never replaced (it may be a log that a
// shell opened for appending).
std::string LinkedFile(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return "";
    if (!S_ISLNK(st.st_mode)) return path;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    char* real = realpath(folder.c_str(), nullptr);
    if (!real) return "";
    const bool made_up = std::strncmp(real, "/proc/", 6) == 0 || std::strcmp(real, "/proc") == 0;
    std::free(real);
    if (made_up) return "";
    std::string next(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), next.data(), next.size());
    if (n <= 0 || size_t(n) >= next.size()) return "";
    next.resize(size_t(n));
    path = next[0] == '/' || slash == std::string::npos ? next : folder + next;
  }
  return "";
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
  if (lstat(path.c_str(), &st) != 0)
    return errno == ENOENT ? WriteReplacing(path, nullptr, write) : false;
  if (S_ISREG(st.st_mode)) return WriteReplacing(path, &st, write);
  if (S_ISLNK(st.st_mode)) {
    // A link to a regular file: that file is replaced, in its own folder, and the link stays.
    const std::string target = LinkedFile(path);
    if (!target.empty() && lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      return WriteReplacing(target, &st, write);
  }
  return WriteInPlace(path, write);
}

void HostRemoveUnfinishedFile() {
  if (unfinished_set) unlink(unfinished);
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

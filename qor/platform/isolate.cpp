/*
 * Forks a child that writes into an anonymous shared mapping. The parent waits for it and copies
 * the mapping out only after a normal zero exit.
 */
#include "qor/platform/isolate.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qor {

bool HostRunInCopy(const std::function<void(uint8_t* out)>& work, uint8_t* out, size_t size) {
  if (!out || size == 0) return false;
  void* shared = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    work(static_cast<uint8_t*>(shared));
    // No exit handlers, no flushing of buffers the program itself still holds.
    _exit(0);
  }
  bool ok = false;
  if (pid > 0) {
    int status = 0;
    pid_t done = -1;
    // Retried on EINTR, since a signal arriving during the wait would otherwise report a good copy
    // as failed.
    do done = waitpid(pid, &status, 0);
    while (done < 0 && errno == EINTR);
    // A child killed by a signal, or one that exits nonzero, leaves `out` untouched.
    ok = done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (ok) std::memcpy(out, shared, size);
  }
  munmap(shared, size);
  return ok;
}

}  // namespace qor

#include "qor/platform/host_state.h"

namespace qor {

namespace {

// At namespace scope rather than inside Host(): the stop-signal handler reaches it, and a
// function's static would be made on first use, which a handler must not do.
HOST_STATE host;

}  // namespace

HOST_STATE& Host() {
  return host;
}

HOST_HOOKS& HostHooks() {
  return host.hooks;
}

void HostReset() {
  HostReleaseStopSignals();
  host.stop.caught = 0;
  host.stop.pending = 0;
  host.stop.cleanup = nullptr;
  host.clock = HOST_CLOCK{};
  host.keys = HOST_KEYS{};
  host.touch = HOST_TOUCH{};
  host.drives = HOST_DRIVES{};
  host.hooks = HOST_HOOKS{};
}

}  // namespace qor

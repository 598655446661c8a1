#include "qor/platform/stop_signals.h"

#include <signal.h>

#include <cstdio>

#include "qor/platform/host_files.h"
#include "qor/platform/host_state.h"

namespace qor {

namespace {

struct STOP_SIGNAL {
  int number;
  const char* name;
};
constexpr STOP_SIGNAL STOP_SIGNALS[] = {
    {SIGTERM, "SIGTERM"},
    {SIGHUP, "SIGHUP"},
    {SIGQUIT, "SIGQUIT"},
    {SIGINT, "SIGINT"},
};
constexpr int STOP_SIGNAL_COUNT = sizeof STOP_SIGNALS / sizeof STOP_SIGNALS[0];
static_assert(STOP_SIGNAL_COUNT == HOST_STOP_SIGNAL_COUNT);

// Only flags are set here; the loop does the work on its next pass. signal(), raise() and the
// unlink of an unfinished file are safe inside a handler.
void OnStopSignal(int number) {
  HOST_STOP& stop = Host().stop;
  if (stop.caught) {
    HostRemoveUnfinishedFile();
    if (const HOST_STOP_CLEANUP cleanup = stop.cleanup) cleanup();
    signal(number, SIG_DFL);
    raise(number);
    return;
  }
  stop.caught = number;
  stop.pending = 1;
}

}  // namespace

void HostCatchStopSignals() {
  HOST_STOP& stop = Host().stop;
  stop.caught = 0;
  stop.pending = 0;
  if (stop.installed) return;
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes in progress go on; the loop sees the flag within a tick.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < STOP_SIGNAL_COUNT; ++i)
    sigaction(STOP_SIGNALS[i].number, &action, &stop.previous[i]);
  stop.installed = true;
}

void HostReleaseStopSignals() {
  HOST_STOP& stop = Host().stop;
  if (!stop.installed) return;
  for (int i = 0; i < STOP_SIGNAL_COUNT; ++i)
    sigaction(STOP_SIGNALS[i].number, &stop.previous[i], nullptr);
  stop.installed = false;
  stop.pending = 0;
}

void HostSetStopCleanup(HOST_STOP_CLEANUP cleanup) {
  HOST_STOP& stop = Host().stop;
  stop.cleanup = cleanup;
}

int HostStopSignal() {
  HOST_STOP& stop = Host().stop;
  return stop.caught;
}

bool HostTakeStopRequest() {
  HOST_STOP& stop = Host().stop;
  if (!stop.pending) return false;
  stop.pending = 0;
  return true;
}

const char* HostSignalName(int number) {
  for (const STOP_SIGNAL& s : STOP_SIGNALS)
    if (s.number == number) return s.name;
  static char other[24];
  std::snprintf(other, sizeof other, "signal %d", number);
  return other;
}

}  // namespace qor

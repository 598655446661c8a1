#include "qor/platform/stop_signals.h"

#include <signal.h>

#include <cstdio>

#include "qor/platform/host_files.h"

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

volatile sig_atomic_t caught = 0;
volatile sig_atomic_t pending = 0;
struct sigaction previous[STOP_SIGNAL_COUNT];
bool installed = false;
volatile HOST_STOP_CLEANUP stop_cleanup = nullptr;

// Only flags are set here; the loop does the work on its next pass. signal(), raise() and the
// unlink of an unfinished file are safe inside a handler.
void OnStopSignal(int number) {
  if (caught) {
    HostRemoveUnfinishedFile();
    if (const HOST_STOP_CLEANUP cleanup = stop_cleanup) cleanup();
    signal(number, SIG_DFL);
    raise(number);
    return;
  }
  caught = number;
  pending = 1;
}

}  // namespace

void HostCatchStopSignals() {
  caught = 0;
  pending = 0;
  if (installed) return;
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes in progress go on; the loop sees the flag within a tick.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < STOP_SIGNAL_COUNT; ++i)
    sigaction(STOP_SIGNALS[i].number, &action, &previous[i]);
  installed = true;
}

void HostReleaseStopSignals() {
  if (!installed) return;
  for (int i = 0; i < STOP_SIGNAL_COUNT; ++i)
    sigaction(STOP_SIGNALS[i].number, &previous[i], nullptr);
  installed = false;
  pending = 0;
}

void HostSetStopCleanup(HOST_STOP_CLEANUP cleanup) {
  stop_cleanup = cleanup;
}

int HostStopSignal() {
  return caught;
}

bool HostTakeStopRequest() {
  if (!pending) return false;
  pending = 0;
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

#pragma once
// Signals that ask a running program to end: SIGTERM, SIGHUP (its terminal went away), SIGQUIT
// and SIGINT (Ctrl+C). Caught, each ends the run in order, as a closed window does: HostPump
// reports it through the quit hook on the loop's next pass, the loop quits, the end-of-run
// files are written and the recording is closed. A second one while the program is ending ends
// it at once, as the signal would have without a handler.

namespace qor {

// Installs the handlers (and forgets any signal caught before).
void HostCatchStopSignals();
// Puts the handlers back as they were; the signal caught stays known.
void HostReleaseStopSignals();
// The signal caught since HostCatchStopSignals, or 0.
int HostStopSignal();
// True once for each signal caught: the loop has not been told of it yet.
bool HostTakeStopRequest();
// A function the handler calls before a second stop signal ends the program at once: a backend
// that changed the machine's state (the console's mode) puts it back there. It must use only
// async-signal-safe calls. Null removes it.
using HOST_STOP_CLEANUP = void (*)();
void HostSetStopCleanup(HOST_STOP_CLEANUP cleanup);
// "SIGTERM", "SIGHUP", "SIGQUIT", "SIGINT", or "signal N" for any other.
const char* HostSignalName(int signal);

}  // namespace qor

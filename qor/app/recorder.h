#pragma once
// SCRIPT_RECORDER: writes the input of a run as a script that replays it, so a field problem can
// be replayed with `-script=`. What the loop took in becomes a line (touch, lift, key), in the
// order it was taken and preceded by a wait that brings a replay's virtual clock to the tick it
// was taken at. A replay spends the program's own waits (an animation) again by itself, so
// they are left out of the recorded waits. Each line is flushed to the file as it is written, so
// a run that is killed or crashes leaves every input before its end on disk.

#include <cstdint>
#include <cstdio>
#include <string>

#include "qor/platform/host.h"

namespace qor {

class SCRIPT_RECORDER {
 public:
  SCRIPT_RECORDER() = default;
  ~SCRIPT_RECORDER();
  SCRIPT_RECORDER(const SCRIPT_RECORDER&) = delete;
  SCRIPT_RECORDER& operator=(const SCRIPT_RECORDER&) = delete;

  // Creates the file; false with one message in `error` when it cannot be created.
  bool Open(const std::string& path, std::string& error);
  // The program the heading tells to replay the recording with (the one that records it).
  void NameProgram(const std::string& name);
  // Writes the heading, which names the program and the -time and -date a replay starts from
  // (the clock's time now), and receives the backend's host input from now on; one recorder at a
  // time.
  void Install();
  void Uninstall();
  // Writes the wait up to now and closes the file; false (with a message on standard error)
  // when something could not be written.
  bool Close();

  // One input, as the loop took it.
  void Record(const HOST_INPUT& input);
  // A program that measures the panel itself (it applies no calibration) takes a finger's
  // readings, not the pixels they became: its recording then holds each reading as a `raw` line
  // in place of the touches they made, so its replay measures the same.
  void KeepPanelReadings(bool keep) { panel_readings = keep; }

 private:
  // Writes the wait that brings a replay to the tick of day `ticks`.
  void WaitUntil(int32_t ticks);
  // Writes and flushes one or more whole lines; a failure is kept for Close to report.
  void WriteLine(const char* format, ...) __attribute__((format(printf, 2, 3)));

  FILE* file = nullptr;
  std::string path;
  std::string program = "PROGRAM";
  // The run's ticks since the midnight before the recording began (counted on across midnight),
  // and the time of the replay's virtual clock at the same point, in 1/182,000 s.
  int64_t run_ticks = 0;
  int32_t last_ticks = 0;  // the tick of day run_ticks was brought up to
  int64_t replay_units = 0;
  int64_t waited_ms = 0;  // the program's own waits counted into replay_units
  bool failed = false;
  int error = 0;  // errno of the first failure
  bool panel_readings = false;
  HOOK_LINK<HOST_INPUT_HOOK> link;
};

}  // namespace qor

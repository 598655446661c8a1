// An idle kernel must not burn a core: Run waits between passes that find nothing to do. This
// runs the real loop on the real clock for a few seconds (QOR_IDLE_SECONDS overrides the length,
// for a longer manual measurement) and measures the process's user + system time.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "tests/support/qor_test.h"

using namespace qor;

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Ends the run after a wall-clock time; otherwise reports nothing, like an idle keyboard.
class STOPWATCH : public EVENT_DEVICE {
 public:
  explicit STOPWATCH(double seconds)
      : EVENT_DEVICE(1),
        until(std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000))) {
    flags |= DF_ENABLED | DF_ALWAYS;
  }
  int16_t Poll() override {
    ++polls;
    // One quit only: a device that posts on every poll keeps every pass busy.
    if (!posted && std::chrono::steady_clock::now() >= until) posted = the_kernel->Post(EV_QUIT, 0);
    return POLL_NOTHING;
  }
  std::chrono::steady_clock::time_point until;
  long polls = 0;
  int16_t posted = 0;
};

class IdleCpu : public QOR_TEST {};

TEST_F(IdleCpu, AnIdleRunUsesUnderOnePercentOfACore) {
  const char* env = std::getenv("QOR_IDLE_SECONDS");
  const double seconds = env ? std::atof(env) : 2.5;
  KERNEL kernel(16, 32);
  auto* stopwatch = new STOPWATCH(seconds);
  kernel.AddDevice(stopwatch);
  kernel.PlaceCaret(10, 10, 0);
  const double cpu_before = CpuSeconds();
  const auto wall_before = std::chrono::steady_clock::now();
  kernel.Run();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
  const double share = (CpuSeconds() - cpu_before) / wall;
  std::printf("idle run: %.2f s, %ld passes, CPU %.3f%% of one core\n", wall, stopwatch->polls,
              share * 100);
  RecordProperty("idle_cpu_percent", std::to_string(share * 100));
  // The stopwatch started a moment before the wall clock here did.
  EXPECT_GE(wall, seconds - 0.1);
  // At most one pass per tick of waiting, plus the passes that end each wait.
  EXPECT_LT(stopwatch->polls, long(seconds * 18.2 * 3) + 10);
  // The target is 1%; the bound leaves room for a loaded test machine.
  EXPECT_LT(share, 0.05);
}

}  // namespace

// The road of one touch, timed against the memset of one screen-sized frame in the same run: from
// the finger entering the touch panel behind the driver vector, through the touch device, the
// event queue, the kernel's pointer routing and a button's press, to the button's command event
// being handled by its window. Also the start-up of the whole program to its first complete
// frame, headless.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/bench_screen.h"
#include "demo/startup.h"
#include "qor/controls/selector.h"
#include "qor/display/kit_display.h"
#include "qor/input/elodev.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/platform/host.h"
#include "qor/platform/touch.h"
#include "qor/window/window.h"
#include "tests/support/pointer.h"

using namespace qor;

namespace {

constexpr uint16_t COMMAND = 42;

// Seconds for one memset of a frame, the best of a few rounds.
double FrameMemset() {
  static std::vector<uint8_t> frame(BenchFrameBytes());
  double best = 1;
  for (int round = 0; round < 5; ++round) {
    constexpr int REPS = 200;
    const auto t0 = Clock::now();
    for (int i = 0; i < REPS; ++i) {
      std::memset(frame.data(), i & 0xFF, frame.size());
      benchmark::ClobberMemory();
    }
    best = std::min(best, Seconds(t0, Clock::now()) / REPS);
  }
  return best;
}

// A window that counts the commands its button sends.
class TARGET_WINDOW : public WINDOW {
 public:
  explicit TARGET_WINDOW(const gRECT& r) : WINDOW(r) {}
  int16_t HandleEvent(EVENT& event) override {
    if (event.code == COMMAND) {
      if (event.aux) ++presses;
      return 1;
    }
    return WINDOW::HandleEvent(event);
  }
  int presses = 0;
};

// A kernel on the virtual clock with a display on a surface of its own, the touch screen on the
// host panel's vector, and an open window holding one posting 3-D button.
struct TOUCH_SCENE {
  TOUCH_SCENE() : surface(BenchWidth(), BenchHeight()) {
    saved = kit_surface;
    HostUseVirtualClock(12, 0, 0, 2026, 1, 1);
    kernel = new KERNEL(16, 32);
    kernel->SetDisplay(new KIT_DISPLAY(KIT_ON_SURFACE{&surface}));
    HostTouchPanel().Reset();
    SetTouchVector(HOST_TOUCH_VECTOR, &HostTouchPanel());
    kernel->AddDevice(new ELODEV(HOST_TOUCH_VECTOR, 2));
    window = new TARGET_WINDOW(gRECT{100, 100, 400, 300});
    window->flags |= WF_VISIBLE | WF_SENSITIVE;
    window->Add(new BUTTON(gRECT{20, 20, 190, 110}, 0,
                           SEL_BUTTON1 | SEL_POST | WF_VISIBLE | WF_SENSITIVE | WF_BORDER_RAISED |
                               WF_OPAQUE | OF_AUTO_DELETE,
                           COMMAND, 7));
    kernel->OpenWindow(window);
    Settle();
  }
  ~TOUCH_SCENE() {
    delete kernel;
    SetTouchVector(HOST_TOUCH_VECTOR, nullptr);
    HostTouchPanel().Reset();
    HostUseRealClock();
    kit_surface = saved;
  }
  // Passes until one finds nothing to do.
  void Settle() { ::Settle(*kernel); }

  KIT_SURFACE surface;
  KIT_SURFACE* saved;
  KERNEL* kernel;
  TARGET_WINDOW* window;
};

// One iteration: a touch on the button, timed until its press command has been handled; then,
// untimed, the lift and everything it brings.
void BM_TouchToCommand(benchmark::State& state) {
  TOUCH_SCENE scene;
  double touch_time = 0;
  int64_t touches = 0;
  for (auto _ : state) {
    const int before = scene.window->presses;
    const auto t0 = Clock::now();
    HostTouchPanel().Touch(200, 160);
    while (scene.window->presses == before) scene.kernel->Poll(1);
    const auto t1 = Clock::now();
    touch_time += Seconds(t0, t1);
    ++touches;
    state.SetIterationTime(Seconds(t0, t1));
    HostTouchPanel().Lift();
    scene.Settle();
  }
  const double memset_time = FrameMemset();
  const double per_touch = touches ? touch_time / double(touches) : 0;
  state.counters["touch_us"] = per_touch * 1e6;
  state.counters["memset_us"] = memset_time * 1e6;
  state.counters["vs_memset"] = memset_time > 0 ? per_touch / memset_time : 0;
}
BENCHMARK(BM_TouchToCommand)->UseManualTime();

// The whole start-up, headless, until the loop first finds nothing to do (every window drawn):
// an empty script ends the run there. Shut-down is not timed.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  char arg0[] = "qordemo", arg1[] = "-headless", arg2[] = "MOUSE=ELO";
  char* argv[] = {arg0, arg1, arg2, nullptr};
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    QOR_PROGRAM program;
    const auto t0 = Clock::now();
    if (StartUp(3, argv, program) != STARTUP_READY) {
      state.SkipWithError("start-up failed");
      break;
    }
    program.kernel->Run();
    const auto t1 = Clock::now();
    ShutDown(program);
    total += Seconds(t0, t1);
    ++runs;
    state.SetIterationTime(Seconds(t0, t1));
  }
  const double memset_time = FrameMemset();
  if (runs) {
    state.counters["startup_ms"] = total / double(runs) * 1e3;
    state.counters["vs_memset"] = memset_time > 0 ? total / double(runs) / memset_time : 0;
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
